// A whole scripted course of the real program, replayed several times on the headless host: the
// two threads take their turns in the same order every time, so every rerun ends the same.
#include <gtest/gtest.h>

#include <span>

#include "platform/clock.h"
#include "platform/keys.h"
#include "program_harness.h"

namespace telvo {
namespace {

using testing::MemoryPixel;
using testing::ProgramRun;

struct FrameTrace {
    std::int32_t scene;
    std::int32_t fade_state;
    std::int32_t pending;
    std::int32_t lock;
    std::int32_t stage_cursor;
    std::int32_t character_cursor;
    std::int32_t running;
    std::int32_t first_paint_done;
    std::uint32_t time;
    std::uint64_t presents;
    int menu_moves;
    int starts;
    bool operator==(const FrameTrace&) const = default;
};

struct Course {
    std::vector<FrameTrace> frames;
    std::uint64_t picture_hash = 0;
    std::uint64_t memory_hash = 0;
    int result = -1;
    std::int32_t stage = 0;  // as chosen when the run started
    std::int32_t character = 0;
};

std::uint64_t Fnv(std::uint64_t hash, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        hash = (hash ^ ((value >> (8 * i)) & 0xFF)) * 0x100000001B3ull;
    }
    return hash;
}

std::uint64_t HashPixels(std::span<const std::uint32_t> pixels) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const std::uint32_t p : pixels) {
        hash = Fnv(hash, p);
    }
    return hash;
}

// First paint to the stage select; Up on the first row, Down to stage 5; confirm; Right twice
// to Duded; confirm; the run starts; the stage is cleared; Z back to the stage select.
Course PlayCourse() {
    // Keys from the first stage-select frame, one tap each eight frames (held four).
    // clang-format off
    const int taps[] = {
        platform::kVkUp, platform::kVkDown, platform::kVkDown, platform::kVkDown, 'Z',  // stage
        0, 0, 0, 0,  // the fade to the character select
        platform::kVkRight, platform::kVkRight, 'Z',  // character
    };
    // clang-format on
    ProgramRun run;
    Course course;
    std::uint64_t first = 0;
    std::uint64_t cleared_at = 0;
    int phase = 0;  // 0 selects, 1 waiting for the run, 2 stage clear, 3 back in the stage select
    course.result = run.Run(
        [&](ProgramRun& r, RunState& s, std::uint64_t frame) {
            course.frames.push_back(
                {s.scene_id.load(), s.transition.fade_state, s.transition.pending_action,
                 s.transition_lock.load(), s.tables.stage_cursor, s.tables.character_cursor,
                 s.tables.player.running, s.first_paint_done, platform::GetTime(),
                 r.Host().FrameCount(), s.sounds.Starts(SoundId::MenuMove),
                 s.sounds.Starts(SoundId::Start)});
            if (first == 0 && s.scene_id == kSceneStageSelect && s.graphics.DeviceExists()) {
                first = frame;
            }
            if (first == 0) {
                return;
            }
            const std::uint64_t n = frame - first;
            if (phase == 0 && n / 8 < std::size(taps)) {
                const int key = taps[n / 8];
                if (key != 0 && n % 8 == 0) {
                    r.Press(key);
                } else if (key != 0 && n % 8 == 4) {
                    r.Release(key);
                }
            } else if (phase == 0) {
                phase = 1;
            } else if (phase == 1 && s.tables.player.running == 1 && cleared_at == 0) {
                cleared_at = frame + 30;
                course.stage = s.tables.player.stage;
                course.character = s.tables.player.character;
            } else if (phase == 1 && frame == cleared_at) {
                s.transition.fade_state = kFadeDone;  // as the stage script does at its end
                s.transition.pending_action = 100;
                phase = 2;
            } else if (phase == 2 && s.scene_id == kSceneStageClear &&
                       s.transition.fade_state == kFadeDone) {
                r.Press('Z');
            } else if (phase == 2 && s.scene_id == kSceneStageSelect) {
                r.Release('Z');
                phase = 3;
                cleared_at = frame + 20;
            } else if (phase == 3 && frame == cleared_at) {
                r.Close();
            }
        },
        3000);
    course.picture_hash = HashPixels(run.Host().LastFrame().pixels);
    std::vector<std::uint32_t> memory;
    for (int y = 0; y < 512; y += 4) {
        for (int x = 0; x < 646; x += 2) {
            memory.push_back(MemoryPixel(CurrentRun(), x, y));
        }
    }
    course.memory_hash = HashPixels(memory);
    return course;
}

bool Visited(const Course& c, auto predicate) {
    return std::any_of(c.frames.begin(), c.frames.end(), predicate);
}

TEST(Rerun, ScriptedCourseEndsTheSameEveryTime) {
    const Course once = PlayCourse();
    // The course went the whole way: stage 5 and Duded chosen, the run started, the stage
    // cleared, and Z led back to the stage select.
    ASSERT_FALSE(once.frames.empty());
    EXPECT_EQ(once.frames.front().scene, kSceneLoading);
    EXPECT_TRUE(Visited(once, [](const FrameTrace& f) { return f.running == 1; }));
    EXPECT_TRUE(Visited(once, [](const FrameTrace& f) { return f.scene == kSceneStageClear; }));
    EXPECT_EQ(once.frames.back().scene, kSceneStageSelect);
    EXPECT_EQ(once.frames.back().menu_moves, 6);  // Up on row 1 included
    EXPECT_EQ(once.frames.back().starts, 2);
    EXPECT_EQ(once.stage, 5);
    EXPECT_EQ(once.character, 4);
    EXPECT_EQ(once.result, 0);
    for (int rerun = 1; rerun <= 3; ++rerun) {
        const Course again = PlayCourse();
        ASSERT_EQ(again.frames.size(), once.frames.size()) << "rerun " << rerun;
        for (std::size_t i = 0; i < once.frames.size(); ++i) {
            ASSERT_EQ(again.frames[i], once.frames[i]) << "rerun " << rerun << ", frame " << i + 1;
        }
        EXPECT_EQ(again.picture_hash, once.picture_hash) << "rerun " << rerun;
        EXPECT_EQ(again.memory_hash, once.memory_hash) << "rerun " << rerun;
        EXPECT_EQ(again.result, once.result) << "rerun " << rerun;
    }
}

}  // namespace
}  // namespace telvo
