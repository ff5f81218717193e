// The game thread's frame loop on the headless host: fades, the actions they leave pending, the
// delay timer, the end scenes and the frame rate.
#include <gtest/gtest.h>

#include "graphics.h"
#include "platform/clock.h"
#include "platform/headless_host.h"
#include "platform/keys.h"
#include "program_harness.h"
#include "transitions.h"

namespace telvo {
namespace {

using testing::ProgramRun;

// One snapshot per frame, taken in the callback, with the virtual clock time used to measure
// delays.
struct FrameRecord {
    std::int32_t scene;
    std::int32_t fade_state;
    std::int32_t pending;
    std::int32_t lock;
    std::int32_t running;
    std::uint32_t time;
};

// scene_id and transition_lock are read with load, so they are atomics.
FrameRecord Record(RunState& s) {
    return {s.scene_id.load(),        s.transition.fade_state, s.transition.pending_action,
            s.transition_lock.load(), s.tables.player.running, platform::GetTime()};
}

// A confirmed choice as the select scenes make it.
void Confirm(RunState& s, std::int32_t action) {
    // The lock keeps the key poll from acting during the fade, and the pending action runs once
    // the darkening ends.
    s.transition_lock = 1;
    s.transition.fade_state = kFadeStartOut;
    s.transition.pending_action = action;
}

// The callback waits for the device, confirms action 7 once, and records every later frame.
TEST(FrameLoop, StageChosenDarkensThenRevealsCharacterSelect) {
    ProgramRun run;
    std::vector<FrameRecord> frames;
    std::uint64_t start = 0;
    run.Run(
        [&](ProgramRun&, RunState& s, std::uint64_t frame) {
            if (start == 0 && s.graphics.DeviceExists()) {
                start = frame;
                Confirm(s, 7);
            } else if (start != 0) {
                frames.push_back(Record(s));
            }
        },
        80);
    ASSERT_GE(frames.size(), 40u);
    // Confirmed at the end of a frame: 16 darkening frames follow, then action 7 with the first
    // brightening window in the same frame.
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(frames[i].scene, kSceneStageSelect) << i;
        EXPECT_EQ(frames[i].fade_state, kFading) << i;
    }
    EXPECT_EQ(frames[15].fade_state, kFadeDone);  // the 16th darkening frame
    EXPECT_EQ(frames[16].scene, kSceneCharacterSelect);
    EXPECT_EQ(frames[16].pending, 2);
    EXPECT_EQ(frames[16].fade_state, kFading);
    EXPECT_EQ(frames[16].lock, 1);
    EXPECT_EQ(frames[31].fade_state, kFadeDone);  // 16 brightening frames
    EXPECT_EQ(frames[31].lock, 1);
    EXPECT_EQ(frames[32].lock, 0);  // action 2 frees the key poll
    EXPECT_EQ(frames[32].pending, 0);
}

// Action 8 from character select takes 16 darkening frames to reach Play, leaving action 10
// pending with the fade done. Action 10 starts the fade-in with action 9 pending, and action 9
// runs 17 records after action 8.
TEST(FrameLoop, CharacterChosenCoversTwoFramesThenPlayStartsAfterTheDelays) {
    ProgramRun run;
    std::vector<FrameRecord> frames;
    bool confirmed = false;
    run.Run(
        [&](ProgramRun&, RunState& s, std::uint64_t) {
            if (!confirmed && s.graphics.DeviceExists()) {
                confirmed = true;
                s.scene_id = kSceneCharacterSelect;
                s.tables.player.character = 5;
                Confirm(s, 8);
            } else if (confirmed) {
                frames.push_back(Record(s));
            }
        },
        260);
    // Returns the first matching record's index, or frames.size() when none matches.
    const auto find = [&](auto predicate) {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (predicate(frames[i])) {
                return i;
            }
        }
        return frames.size();
    };
    const std::size_t action8 = find([](const FrameRecord& f) { return f.scene == kScenePlay; });
    ASSERT_EQ(action8, 16u);
    EXPECT_EQ(frames[action8].pending, 10);
    EXPECT_EQ(frames[action8].fade_state, kFadeDone);
    EXPECT_EQ(frames[action8].lock, 1);
    EXPECT_EQ(frames[action8 + 1].pending, 9);  // action 10: the fade-in starts at once
    EXPECT_EQ(frames[action8 + 1].fade_state, kFading);
    EXPECT_EQ(frames[action8 + 1].lock, 0);
    const std::size_t action9 =
        find([](const FrameRecord& f) { return f.pending == 0 && f.scene == kScenePlay; });
    EXPECT_EQ(action9, action8 + 17);
    const std::size_t running = find([](const FrameRecord& f) { return f.running == 1; });
    ASSERT_LT(running, frames.size());
    // The time from action 9 to running must be 2500 to 2540 ms of virtual time.
    const std::uint32_t delay = frames[running].time - frames[action9].time;
    EXPECT_GE(delay, 2500u);
    EXPECT_LE(delay, 2540u);
    EXPECT_EQ(CurrentRun().tables.player.lives, 2);  // Rez
}

// Action 100 leads to the stage-clear scene and 101 to game over. In both, Z pressed during the
// fade-in returns to stage select with the fade stopped. Return, held throughout, is left pressed
// for the stage select, and Z is marked handled.
TEST(FrameLoop, EndScenesGoBackToStageSelectOnZ) {
    for (const std::int32_t action : {100, 101}) {
        ProgramRun run;
        std::vector<FrameRecord> frames;
        std::int32_t enter_latch = -1;
        int phase = 0;
        run.Run(
            [&](ProgramRun& r, RunState& s, std::uint64_t) {
                if (phase == 0 && s.graphics.DeviceExists()) {
                    phase = 1;
                    s.scene_id = kScenePlay;
                    s.transition.fade_state = kFadeDone;
                    s.transition.pending_action = action;
                } else if (phase == 1) {
                    phase = 2;
                    EXPECT_EQ(s.scene_id, action == 100 ? kSceneStageClear : kSceneGameOver);
                    r.Press(platform::kVkReturn);  // held through the end scene
                    r.Press('Z');                  // during the fade-in
                } else if (phase == 2 && s.scene_id == kSceneStageSelect) {
                    phase = 3;
                    frames.push_back(Record(s));
                    enter_latch = s.latch.Get(kLatchEnter);
                }
            },
            60);
        ASSERT_EQ(frames.size(), 1u) << action;
        EXPECT_EQ(frames[0].fade_state, kFadeNone) << action;  // the fade stopped
        EXPECT_EQ(enter_latch, kLatchPressed) << action;       // left for the stage select
        EXPECT_EQ(CurrentRun().latch.Get(kLatchZ), kLatchHandled) << action;
    }
}

// Counts presents in the first full virtual second after the device exists, allowing one either
// side of 60.
TEST(FrameLoop, SixtyPresentsPerVirtualSecond) {
    ProgramRun run;
    std::uint64_t presents_at_start = 0;
    std::uint32_t start = 0;
    std::uint64_t presents_in_second = 0;
    run.Run(
        [&](ProgramRun& r, RunState& s, std::uint64_t) {
            if (!s.graphics.DeviceExists()) {
                return;
            }
            const std::uint32_t now = platform::GetTime();
            if (start == 0) {
                start = now;
                presents_at_start = r.Host().FrameCount();
            } else if (presents_in_second == 0 && now - start >= 1000) {
                presents_in_second = r.Host().FrameCount() - presents_at_start;
            }
        },
        100);
    EXPECT_GE(presents_in_second, 59u);
    EXPECT_LE(presents_in_second, 61u);
}

TEST(FrameLoop, NoDeviceAtAllClosesTheProgram) {
    // With all three devices failing, the run returns 0 in under 10 frames and shows two boxes in
    // order.
    gfx::SetDeviceFaults({.fail_hal_hardware = true, .fail_hal_software = true, .fail_ref = true});
    ProgramRun run;
    const int result = run.Run(nullptr, 600);
    // The faults are cleared straight away, so the later tests get working devices.
    gfx::SetDeviceFaults({});
    EXPECT_EQ(result, 0);
    EXPECT_LT(run.Frames(), 10u);  // ended by itself
    const auto boxes = run.Host().MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, kBothDevicesFailedText);
    EXPECT_EQ(boxes[1].text, kNoDeviceText);
}

}  // namespace
}  // namespace telvo
