// The frame loop on the headless host's virtual clock.
#include "framework/main_loop.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "framework/app_window.h"
#include "host_fixture.h"
#include "platform/clock.h"
#include "platform/crt.h"
#include "platform/keys.h"

namespace framework {
namespace {

// One call seen by the client, stamped with the virtual clock.
struct Event {
    char kind;  // 'U' update, 'D' draw
    std::uint32_t time;
};

// A loop client that logs each call, spends work_per_update ms of virtual time in each Update, and
// asks to quit on update number quit_at_update.
class RecordingClient : public LoopClient {
  public:
    std::vector<Event> events;
    int updates = 0;
    std::uint32_t work_per_update = 0;
    int quit_at_update = 0;  // 1-based; 0 never
    std::function<void()> on_first_update;
    platform::HeadlessHost* host = nullptr;

    int Update() override {
        ++updates;
        // Runs before the time is logged, so a test can act right after the loop's set-up, for
        // instance by reading rand.
        if (updates == 1 && on_first_update) {
            on_first_update();
        }
        events.push_back({'U', platform::GetTime()});
        host->AdvanceTime(work_per_update);
        return updates == quit_at_update ? 1 : 0;
    }
    int Draw() override {
        events.push_back({'D', platform::GetTime()});
        return 0;
    }
    // Updates between consecutive draws, and after the last one.
    std::vector<int> UpdatesPerPass() const {
        // Each draw closes a pass: U U D U gives {2, 1}.
        std::vector<int> passes(1, 0);
        for (const Event& e : events) {
            if (e.kind == 'U') {
                ++passes.back();
            } else {
                passes.push_back(0);
            }
        }
        return passes;
    }
};

class FrameworkMainLoop : public testing::HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        InitGraphics();
        client_.host = host_.get();
    }
    RecordingClient client_;
};

TEST_F(FrameworkMainLoop, FirstPassRunsFiveUpdatesThenStepsEverySixteenMilliseconds) {
    client_.quit_at_update = 9;
    MainLoop(client_);
    // The 9 updates split into a capped first pass of five, then four single-step passes; the run
    // ends on the quitting update.
    EXPECT_EQ(client_.UpdatesPerPass(), (std::vector<int>{5, 1, 1, 1, 1}));
    // After the first pass every update falls on a 16 ms mark.
    std::vector<std::uint32_t> times;
    for (const Event& e : client_.events) {
        if (e.kind == 'U') {
            times.push_back(e.time);
        }
    }
    // The first five updates share one time, so the gaps are checked only between single-step
    // updates.
    for (std::size_t i = 6; i < times.size(); ++i) {
        EXPECT_EQ(times[i] - times[i - 1], 16u);
    }
    EXPECT_EQ(client_.events.back().kind, 'U');  // the quitting pass draws nothing
}

TEST_F(FrameworkMainLoop, SlowUpdatesRunFiveAPassAndDropTheRest) {
    client_.work_per_update = 40;  // 200 ms of work per five steps
    // Each pass's 200 ms is more than five steps, so every pass is capped: 23 = 5 * 4 + 3.
    client_.quit_at_update = 23;
    MainLoop(client_);
    EXPECT_EQ(client_.UpdatesPerPass(), (std::vector<int>{5, 5, 5, 5, 3}));
}

TEST_F(FrameworkMainLoop, QuitDuringCatchUpSkipsTheRestAndTheDraw) {
    // Quitting on update 3 of the first pass of five skips updates 4 and 5 and that pass's draw.
    client_.quit_at_update = 3;
    MainLoop(client_);
    ASSERT_EQ(client_.events.size(), 3u);
    for (const Event& e : client_.events) {
        EXPECT_EQ(e.kind, 'U');
    }
}

TEST_F(FrameworkMainLoop, EscapeEndsTheLoopAfterThePassThatReadIt) {
    const std::uint32_t start = host_->Time();
    // Escape arrives 100 ms into the run.
    host_->PushKey(platform::kVkEscape, true, start + 100);
    client_.quit_at_update = 1000;
    MainLoop(client_);
    ASSERT_FALSE(client_.events.empty());
    // The key is read at the first peek after 100 ms, at most one step later.
    EXPECT_LE(client_.events.back().time, start + 100 + 16);
    EXPECT_GE(client_.events.back().time, start + 100 - 16);
    // This is far fewer than the 1000 updates that would otherwise end the loop.
    EXPECT_LT(client_.updates, 20);
}

TEST_F(FrameworkMainLoop, ClosingTheWindowEndsTheLoop) {
    const std::uint32_t start = host_->Time();
    // A close message arrives 50 ms in.
    host_->PushClose(start + 50);
    client_.quit_at_update = 1000;
    MainLoop(client_);
    // The close went through MainWindowProc, which set the quit flag and destroyed the window.
    EXPECT_TRUE(IsQuitFlagSet());
    EXPECT_FALSE(platform::IsWindow(window_));
    EXPECT_LE(client_.events.back().time, start + 50 + 16);
}

TEST_F(FrameworkMainLoop, SeedsFromTheClockUnlessToldNotTo) {
    int first_value = -1;
    client_.on_first_update = [&] { first_value = platform::crt::rand(); };
    client_.quit_at_update = 1;

    const std::uint32_t start = host_->Time();
    MainLoop(client_);
    // Reseeding with the start time reproduces the first value, so the loop seeded itself from the
    // clock.
    platform::crt::srand(start);
    EXPECT_EQ(first_value, platform::crt::rand());

    // Reset so that update 1 quits again.
    client_.updates = 0;
    platform::crt::srand(12345);
    MainLoop(client_, LoopOptions{.seed_random = false});
    platform::crt::srand(12345);
    // The value matches a 12345 seed, so the loop skipped seeding.
    EXPECT_EQ(first_value, platform::crt::rand());
}

}  // namespace
}  // namespace framework
