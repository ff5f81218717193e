// The program entry on the headless host: the full-screen question, the title, EXIT; and a start
// that fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "game_result.h"
#include "platform/gfx/device.h"
#include "platform/headless_host.h"
#include "platform/keys.h"
#include "platform/message_box.h"
#include "private_run_dir.h"
#include "win_main.h"

namespace tirowan {
namespace {

class ProgramEntry : public ::testing::Test {
  protected:
    void SetUp() override {
        run_dir_ = std::make_unique<PrivateRunDir>(
            testing::UnitTest::GetInstance()->current_test_info()->name());
        platform::SetCurrentHost(&host_);
    }
    void TearDown() override {
        platform::gfx::SetDeviceFaults({});
        platform::SetCurrentHost(nullptr);
        run_dir_.reset();
    }
    platform::HeadlessHost host_;
    std::unique_ptr<PrivateRunDir> run_dir_;
};

TEST_F(ProgramEntry, AsksForFullScreenThenExitOnTheTitleEndsTheProgram) {
    const std::uint32_t t0 = host_.Time();
    host_.QueueMessageBoxAnswer(platform::kIdNo);
    // A second on the title, then a press on EXIT.
    host_.PushMouseMove(300, 380, t0 + 1000);
    host_.PushMouseButton(platform::kVkLButton, true, t0 + 1100);
    host_.PushKey(platform::kVkEscape, true, t0 + 20000);  // ends a run that went astray

    EXPECT_EQ(WinMain(platform::ProgramInstance()), 0);

    const auto boxes = host_.MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "フルスクリーンで起動しますか？");
    EXPECT_EQ(boxes[0].caption, "質問");
    EXPECT_EQ(boxes[0].type & platform::kMbButtonMask, platform::kMbYesNo);
    EXPECT_EQ(boxes[0].answer, platform::kIdNo);
    EXPECT_FALSE(host_.CursorVisible());
    // The title was drawn in its pale yellow; the program ended on the EXIT press, not later.
    const auto frame = host_.LastFrame();
    ASSERT_EQ(frame.width, 640);
    EXPECT_EQ(frame.Pixel(2, 470) & 0xFFFFFF, 0xFFFF80u);
    EXPECT_LT(host_.Time() - t0, 1400u);
}

TEST_F(ProgramEntry, RankingFromTheTitleOnlyShowsTheFile) {
    // A table with a line the reader skips: rewriting would drop it, so the bytes must stay.
    const std::string table = "BESTNAME,9000\nno comma here\nSECOND  ,120\n";
    std::ofstream("data/score.txt", std::ios::binary) << table;
    // A round's hand-over still pending from earlier must not be added.
    GameResult pending;
    pending.SetScore(777);
    pending.SetName("PENDING");
    pending.SetNewEntry(1);

    const std::uint32_t t0 = host_.Time();
    host_.PushMouseMove(300, 320, t0 + 1000);  // RANKING
    host_.PushMouseButton(platform::kVkLButton, true, t0 + 1100);
    host_.PushMouseButton(platform::kVkLButton, false, t0 + 1200);
    host_.PushMouseButton(platform::kVkLButton, true, t0 + 3600);  // back to the title
    host_.PushMouseButton(platform::kVkLButton, false, t0 + 3700);
    host_.PushMouseMove(300, 380, t0 + 6500);  // EXIT
    host_.PushMouseButton(platform::kVkLButton, true, t0 + 6600);
    host_.PushKey(platform::kVkEscape, true, t0 + 20000);  // ends a run that went astray

    EXPECT_EQ(WinMain(platform::ProgramInstance()), 0);

    EXPECT_EQ(pending.GetNewEntry(), 0);
    std::ifstream in("data/score.txt", std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(after, table);
    // The round trip took the ranking's fade-in and fade-out, then ended on EXIT.
    EXPECT_GT(host_.Time() - t0, 6600u);
    EXPECT_LT(host_.Time() - t0, 7000u);
}

TEST_F(ProgramEntry, AFailedStartReportsOneLineAndAFailureStatus) {
    platform::gfx::DeviceFaults faults;
    faults.fail_hal_hardware = true;
    faults.fail_hal_software = true;
    faults.fail_ref = true;
    platform::gfx::SetDeviceFaults(faults);

    testing::internal::CaptureStderr();
    const int status = WinMain(platform::ProgramInstance());
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_NE(status, 0);
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;  // exactly one line
    EXPECT_TRUE(host_.MessageBoxesShown().empty());    // no question without a device
    EXPECT_EQ(host_.FrameCount(), 0u);
}

}  // namespace
}  // namespace tirowan
