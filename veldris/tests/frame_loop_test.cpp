// The entry and frame loop on the headless host: pace, close, lost device, start-up failure
// and one queued message per pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "device_holder.h"
#include "platform/clock.h"
#include "platform/gfx/device.h"
#include "platform/headless_host.h"
#include "platform/keys.h"
#include "platform/window.h"
#include "win_main.h"

namespace {

using namespace veldris;
namespace gfx = platform::gfx;

// What the test state saw; one state object per run.
struct Record {
    std::uint32_t work_ms = 0;
    int lose_device_passes = 0;  // the first N draws make the device lost
    std::vector<std::uint32_t> update_times;
    std::vector<int> keys_down;  // of F1, F2, F3 at each update
    int draws = 0;
    int draws_after_close = 0;
    bool closed = false;
    bool destroyed_after_close_draw = false;
    int lost_presents_seen = 0;
    std::uint32_t cull_at_draw = 0;
    std::vector<std::uint32_t> cull_states;
};
Record* g_record = nullptr;

class RecordingState : public SceneState {
  public:
    int Destroy() override {
        g_record->destroyed_after_close_draw = g_record->draws_after_close == 1;
        delete this;
        return 0;
    }
    int Init() override { return 0; }
    int Update() override {
        g_record->update_times.push_back(platform::GetTime());
        int down = 0;
        for (int vk : {0x70, 0x71, 0x72}) {  // F1 to F3: no character messages
            down += (platform::GetKeyState(vk) & 0x8000) != 0 ? 1 : 0;
        }
        g_record->keys_down.push_back(down);
        if (g_record->closed) {
            ADD_FAILURE() << "an update after the closing pass";
        }
        platform::Sleep(g_record->work_ms);
        return 0;
    }
    int Draw() override {
        ++g_record->draws;
        std::uint32_t cull = 0;
        ActiveDevice->GetRenderState(gfx::RenderState::CullMode, &cull);
        g_record->cull_states.push_back(cull);
        // A state the device's reset would undo.
        ActiveDevice->SetRenderState(gfx::RenderState::CullMode,
                                     static_cast<std::uint32_t>(gfx::Cull::None));
        if (g_record->draws <= g_record->lose_device_passes) {
            ActiveDevice->InjectLost();
        }
        if (!platform::FindWindow("Veldris", "Veldris")) {
            g_record->closed = true;
            ++g_record->draws_after_close;
        }
        return 0;
    }
    int GetState() override { return 0; }
    SceneState* Next() override { return nullptr; }
};

SceneState* RecordingFactory(int type) {
    return type == 4 ? new RecordingState() : nullptr;
}

class FrameLoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetCurrentHost(&host_);
        g_record = &record_;
    }
    void TearDown() override {
        platform::SetCurrentHost(nullptr);
        g_record = nullptr;
    }
    int Run(std::uint32_t close_after_ms) {
        host_.PushClose(host_.Time() + close_after_ms);
        return RunVeldris(platform::ProgramInstance(), RecordingFactory);
    }
    platform::HeadlessHost host_;
    Record record_;
};

// 33 ms less the last lap: two passes per 33 ms plus the work of one, about 60 passes a second
// without work and 52 with 5 ms (the headless queue adds 1 ms to each empty peek).
TEST_F(FrameLoopTest, PassesPerSecondFollowTheSleepNotTheRetrace) {
    const struct {
        std::uint32_t work;
        double lo, hi;
    } cases[] = {{0, 57.5, 61.0}, {5, 50.0, 53.5}};
    for (const auto& c : cases) {
        record_ = Record{};
        record_.work_ms = c.work;
        ASSERT_EQ(Run(10'000), 0);
        const auto& t = record_.update_times;
        ASSERT_GT(t.size(), 100u);
        const double seconds = (t.back() - t.front()) / 1000.0;
        const double rate = (t.size() - 1) / seconds;
        EXPECT_GE(rate, c.lo) << "work " << c.work;
        EXPECT_LE(rate, c.hi) << "work " << c.work;
    }
}

TEST_F(FrameLoopTest, ClosingPassStillDrawsOnceThenTheStateIsDestroyed) {
    const std::uint64_t frames_before = host_.FrameCount();
    ASSERT_EQ(Run(500), 0);
    EXPECT_EQ(record_.draws_after_close, 1);
    EXPECT_TRUE(record_.destroyed_after_close_draw);
    EXPECT_EQ(host_.FrameCount() - frames_before, static_cast<std::uint64_t>(record_.draws - 1));
    EXPECT_EQ(ActiveDevice, nullptr);
}

// Each pass whose present fails resets the device: the state it set is back to its default
// at the next draw; after the last lost pass it stays as set.
TEST_F(FrameLoopTest, LostDeviceIsResetInEveryFailingFrame) {
    record_.lose_device_passes = 3;
    ASSERT_EQ(Run(300), 0);
    const auto ccw = static_cast<std::uint32_t>(gfx::Cull::Ccw);
    const auto none = static_cast<std::uint32_t>(gfx::Cull::None);
    ASSERT_GT(record_.cull_states.size(), 6u);
    EXPECT_EQ(record_.cull_states[0], ccw);
    EXPECT_EQ(record_.cull_states[1], ccw);
    EXPECT_EQ(record_.cull_states[2], ccw);
    EXPECT_EQ(record_.cull_states[3], ccw);
    EXPECT_EQ(record_.cull_states[4], none);
    EXPECT_EQ(record_.cull_states[5], none);
}

TEST_F(FrameLoopTest, NoDeviceShowsFailedInittingAndExitsWithFailure) {
    gfx::DeviceFaults faults;
    faults.fail_hal_hardware = faults.fail_hal_software = faults.fail_ref = true;
    gfx::SetDeviceFaults(faults);
    const int status = RunVeldris(platform::ProgramInstance(), RecordingFactory);
    gfx::SetDeviceFaults({});
    EXPECT_EQ(status, 1);
    const auto boxes = host_.MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Failed Initting");
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_TRUE(record_.update_times.empty());
}

TEST_F(FrameLoopTest, OneQueuedMessagePerPass) {
    const std::uint32_t at = host_.Time() + 100;
    for (int vk : {0x70, 0x71, 0x72}) {  // F1 to F3: no character messages
        host_.PushKey(vk, true, at);
    }
    ASSERT_EQ(Run(300), 0);
    const auto& k = record_.keys_down;
    const auto first = std::find_if(k.begin(), k.end(), [](int n) { return n != 0; });
    ASSERT_LE(std::distance(first, k.end()), static_cast<std::ptrdiff_t>(k.size()));
    ASSERT_GE(std::distance(first, k.end()), 4);
    EXPECT_EQ(first[0], 1);
    EXPECT_EQ(first[1], 2);
    EXPECT_EQ(first[2], 3);
    EXPECT_EQ(first[3], 3);
}

}  // namespace
