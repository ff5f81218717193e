// A minute of random key presses through the real program, window thread and game thread in
// lockstep, seeded: the run visits every scene there is, its state stays within the game's
// values on every frame, the frame rate holds and Escape still ends it cleanly.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <set>

#include "platform/clock.h"
#include "platform/keys.h"
#include "program_harness.h"

namespace telvo {
namespace {

using testing::ProgramRun;

constexpr std::uint64_t kMinuteOfFrames = 60 * 60;

// What one frame of the run shows, for the checks and for comparing reruns.
struct FrameTrace {
    std::int32_t scene;
    std::int32_t fade_state;
    std::int32_t pending;
    std::int32_t stage_cursor;
    std::int32_t character_cursor;
    bool operator==(const FrameTrace&) const = default;
};

struct RandomRun {
    int result = -1;
    std::vector<FrameTrace> trace;
    std::set<std::int32_t> scenes;
    std::vector<std::string> faults;  // the first few frames whose state left the game's values
    std::uint32_t first_time = 0, last_time = 0;
};

void Check(RandomRun& out, bool ok, std::uint64_t frame, const char* what) {
    if (!ok && out.faults.size() < 10) {
        out.faults.push_back("frame " + std::to_string(frame) + ": " + what);
    }
}

// Keys go down now and then and come up after a while. The play scene is stood in for: once a
// run has been playing for a few seconds it ends as a cleared stage or a lost last life would.
RandomRun PlayRandomly(std::uint32_t seed, std::uint64_t frames) {
    RandomRun out;
    ProgramRun run;
    std::mt19937 random(seed);
    std::array<bool, kLatchCount> held{};
    std::uint64_t playing_since = 0;
    out.result = run.Run(
        [&](ProgramRun& r, RunState& s, std::uint64_t frame) {
            const std::int32_t scene = s.scene_id.load();
            out.scenes.insert(scene);
            out.trace.push_back({scene, s.transition.fade_state, s.transition.pending_action,
                                 s.tables.stage_cursor, s.tables.character_cursor});
            out.last_time = platform::GetTime();
            if (frame == 1) {
                out.first_time = out.last_time;
            }
            Check(out,
                  scene == kSceneLoading || scene == kSceneStageSelect ||
                      scene == kSceneCharacterSelect || scene == kScenePlay ||
                      scene == kSceneStageClear || scene == kSceneGameOver,
                  frame, "scene");
            Check(out, s.transition.fade_state >= kFadeNone && s.transition.fade_state <= kFadeDone,
                  frame, "fade state");
            const std::int32_t stage = s.tables.stage_cursor;
            Check(out, stage == 1 || stage == 2 || stage == 3 || stage == 5, frame, "stage cursor");
            const std::int32_t character = s.tables.character_cursor;
            Check(out, character == 1 || character == 2 || character == 4 || character == 5, frame,
                  "character cursor");
            for (int k = 0; k < kLatchCount; ++k) {
                const std::int32_t v = s.latch.Get(static_cast<LatchKey>(k));
                Check(out, v >= 0 && v <= 4, frame, "latch");
            }

            for (int k = 0; k < kLatchCount; ++k) {
                const bool flip = held[k] ? random() % 6 == 0 : random() % 40 == 0;
                if (flip) {
                    held[k] = !held[k];
                    if (held[k]) {
                        r.Press(kLatchVirtualKeys[k]);
                    } else {
                        r.Release(kLatchVirtualKeys[k]);
                    }
                }
            }

            const bool settled =
                s.transition.pending_action == 0 &&
                (s.transition.fade_state == kFadeNone || s.transition.fade_state == kFadeDone);
            if (scene != kScenePlay || !settled) {
                playing_since = 0;
            } else if (playing_since == 0) {
                playing_since = frame;
            } else if (frame - playing_since >= 240) {
                s.transition.fade_state = kFadeStartOut;
                s.transition.pending_action = random() % 2 == 0 ? 100 : 101;
                playing_since = 0;
            }
            if (frame + 30 == frames) {
                r.Press(platform::kVkEscape);
            }
        },
        frames + 600);
    return out;
}

TEST(RandomKeys, AMinuteOfKeysVisitsEverySceneAndEndsOnEscape) {
    const RandomRun run = PlayRandomly(20261214, kMinuteOfFrames);
    EXPECT_EQ(run.result, 0);
    EXPECT_TRUE(run.faults.empty()) << run.faults.front();
    // Escape ended it, not the frame limit: the key poll sees it within two ticks once no
    // transition holds the lock (a fade pair is 32 frames).
    EXPECT_GE(run.trace.size(), kMinuteOfFrames - 30);
    EXPECT_LT(run.trace.size(), kMinuteOfFrames + 60);
    const std::set<std::int32_t> all{kSceneLoading, kSceneStageSelect, kSceneCharacterSelect,
                                     kScenePlay,    kSceneStageClear,  kSceneGameOver};
    EXPECT_EQ(run.scenes, all);
    // 60 frames a virtual second, whatever the keys did.
    const double seconds = (run.last_time - run.first_time) / 1000.0;
    EXPECT_NEAR(static_cast<double>(run.trace.size()) / seconds, 60.0, 1.0);
}

}  // namespace
}  // namespace telvo
