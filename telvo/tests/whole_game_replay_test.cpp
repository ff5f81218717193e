// Whole runs with both threads on the headless host: keys chosen at the selects, the autopilot
// flying the stages, the end scenes and Z back to the stage select.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "autopilot.h"
#include "platform/keys.h"
#include "stage_harness.h"

namespace telvo {
namespace {

using testing::Autopilot;
using testing::LowerBossHp;
using testing::ProgramRun;

// Taps keys one after another: held 4 frames, then 6 frames up.
class Tapper {
  public:
    // Keys are appended behind any still waiting, so taps from several Queue calls run in call
    // order.
    void Queue(std::initializer_list<int> keys) { keys_.insert(keys_.end(), keys); }
    // Idle turns true only after the last key's 6-frame gap has run out, not at its release, so a
    // caller waiting on Idle never presses into the tail of a previous tap.
    bool Idle() const { return keys_.empty() && phase_ == 0; }
    void Tick(ProgramRun& run) {
        if (phase_ == 0 && !keys_.empty()) {
            run.Press(keys_.front());
        } else if (phase_ == 4) {
            run.Release(keys_.front());
            keys_.pop_front();
        }
        // The phase moves on while a tap is under way or keys wait; at phase 0 with an empty queue
        // it stays put. Example: Queue({Down, Z}) presses Down on tick 0 and releases it on tick
        // 4, then presses Z on tick 10 and releases it on tick 14, and the Tick of tick 19 wraps
        // the phase to 0, so Idle holds again.
        if (phase_ != 0 || !keys_.empty() || phase_ == 4) {
            phase_ = (phase_ + 1) % 10;
        }
    }

  private:
    std::deque<int> keys_;
    int phase_ = 0;
};

// Fly queues keys only in this state: no transition lock, no fade running, no pending action and a
// graphics device present.
bool Settled(const RunState& s) {
    const std::int32_t fade = s.transition.fade_state;
    return s.transition_lock == 0 && (fade == kFadeNone || fade == kFadeDone) &&
           s.transition.pending_action == 0 && s.graphics.DeviceExists();
}

// Down taps from the stage select's first row to the stage's row.
int DownsTo(std::int32_t stage) {
    // Example: stage 2 gives 1 tap and stage 4 gives 3; stage 5 also gives 3.
    return stage == 5 ? 3 : stage - 1;
}

// A whole journey: the stages in order, each started from the stage select with Zadu, flown
// by the autopilot or left standing, and the end scene left with Z.
struct Leg {
    std::int32_t stage;
    bool autopilot;
    bool boss_fixture;  // bosses' hp lowered to each threshold by the test
    // The scene the leg must end in, checked when Fly leaves that scene with Z.
    std::int32_t end_scene;
};

struct Journey {
    std::vector<std::int32_t> scenes;  // each scene entered, in order
    std::vector<std::int32_t> stages_won;
    // The player's lives on the last frame of each leg with the player running.
    std::vector<std::int32_t> lives_at_end;
    std::vector<std::int32_t> next_spawn_at_end;
    // Per leg, by stage frame: NextSpawn and the banner's band (row 112's top / 32).
    std::vector<std::map<std::int32_t, std::int32_t>> spawns;
    std::vector<std::map<std::int32_t, std::int32_t>> bands;
    // Boss sound starts during each leg, counted from the leg's character select.
    std::vector<int> boss_sounds;
    std::uint64_t frames = 0;
};

// Runs the program with a per-frame hook that keeps a small state machine on the scene id. The
// selects get their taps queued once per leg, play is driven and recorded, and each end scene
// advances the leg. After the last leg the hook closes the run back at the stage select. The loop
// stops there or at max_frames.
Journey Fly(const std::vector<Leg>& legs, std::uint64_t max_frames) {
    ProgramRun program;
    Journey j;
    Tapper tapper;
    Autopilot pilot;
    std::size_t leg = 0;
    // chosen and character_chosen make each select queue its keys once per leg; both are cleared
    // when an end scene is left.
    bool chosen = false;
    bool character_chosen = false;
    int boss_sounds_before = 0;
    program.Run(
        [&](ProgramRun& r, RunState& s, std::uint64_t) {
            const std::int32_t scene = s.scene_id;
            // Only changes of scene are recorded, so a scene held for many frames appears once.
            if (j.scenes.empty() || j.scenes.back() != scene) {
                j.scenes.push_back(scene);
            }
            // The tapper ticks before the leg check, so the Z that leaves the last end scene is
            // still pressed and released after leg has run past the end.
            tapper.Tick(r);
            // Closing waits for an idle tapper, so the final Z tap has finished before the run
            // ends.
            if (leg >= legs.size()) {
                if (scene == kSceneStageSelect && tapper.Idle()) {
                    r.Close();
                }
                return;
            }
            const Leg& l = legs[leg];
            switch (scene) {
                case kSceneStageSelect:
                    // Example for stage 5: three Down taps and then Z are queued, and chosen stops
                    // any second queueing while the taps play.
                    if (!chosen && Settled(s) && tapper.Idle()) {
                        for (int d = 0; d < DownsTo(l.stage); ++d) {
                            tapper.Queue({platform::kVkDown});
                        }
                        tapper.Queue({'Z'});
                        chosen = true;
                    }
                    break;
                case kSceneCharacterSelect:
                    // Taken every frame of the character select, so the baseline is the count just
                    // before play begins.
                    boss_sounds_before = s.sounds.Starts(SoundId::Boss);
                    if (!character_chosen && Settled(s) && tapper.Idle()) {
                        tapper.Queue({platform::kVkRight, 'Z'});  // Zadu
                        character_chosen = true;
                    }
                    break;
                case kScenePlay:
                    // The autopilot only drives while the player runs, which keeps it from
                    // pressing keys before the stage starts or after the player stops.
                    if (l.autopilot && s.tables.player.running == 1) {
                        pilot.Drive(r, s);
                    }
                    if (l.boss_fixture) {
                        LowerBossHp(s);
                    }
                    // stage_won stays requested over several frames; the size check lets each leg
                    // push at most once.
                    if (s.stage.stage_won == kStageFadeRequested && j.stages_won.size() == leg) {
                        j.stages_won.push_back(l.stage);
                    }
                    // The per-leg vectors grow on a leg's first running frame; later frames
                    // overwrite by stage frame, so each map keeps the last value seen for that
                    // frame.
                    if (s.tables.player.running == 1) {
                        j.spawns.resize(leg + 1);
                        j.bands.resize(leg + 1);
                        j.boss_sounds.resize(leg + 1);
                        const std::int32_t f = s.tables.player.stage_frame;
                        j.spawns[leg][f] = s.stage.next_spawn;
                        // Example: a top of 256 at sprite rect 112 gives band 8.
                        j.bands[leg][f] = s.graphics.SpriteRects()[112].top / 32;
                        j.boss_sounds[leg] = s.sounds.Starts(SoundId::Boss) - boss_sounds_before;
                        j.lives_at_end.resize(leg + 1);
                        j.next_spawn_at_end.resize(leg + 1);
                        j.lives_at_end[leg] = s.tables.player.lives;
                        j.next_spawn_at_end[leg] = s.stage.next_spawn;
                    }
                    break;
                case kSceneStageClear:
                case kSceneGameOver:
                    // Keys the autopilot holds are let go on reaching an end scene, before Z is
                    // tapped there.
                    pilot.ReleaseAll(r);
                    // chosen is required, so an end scene is handled only once per leg; the flags
                    // are cleared and the leg advanced in the same step.
                    if (chosen && Settled(s) && tapper.Idle()) {
                        EXPECT_EQ(scene, l.end_scene) << "stage " << l.stage;
                        tapper.Queue({'Z'});
                        chosen = false;
                        character_chosen = false;
                        ++leg;
                    }
                    break;
                default:
                    break;
            }
        },
        max_frames);
    j.frames = program.Frames();
    return j;
}

TEST(WholeGame, StageTwoByAutopilotThenStageFiveToGameOver) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "minutes under the thread checker; the soak and the random keys stand for it";
#endif
    const Journey j =
        Fly({{2, true, false, kSceneStageClear}, {5, false, false, kSceneGameOver}}, 12000);
    const std::vector<std::int32_t> want = {
        kSceneLoading,    kSceneStageSelect, kSceneCharacterSelect, kScenePlay,
        kSceneStageClear, kSceneStageSelect, kSceneCharacterSelect, kScenePlay,
        kSceneGameOver,   kSceneStageSelect};
    EXPECT_EQ(j.scenes, want);
    EXPECT_EQ(j.stages_won, std::vector<std::int32_t>{2});
    ASSERT_EQ(j.lives_at_end.size(), 2u);
    EXPECT_GE(j.lives_at_end[0], 0) << "the autopilot came through stage 2";
    EXPECT_EQ(j.lives_at_end[1], -1) << "standing still in stage 5 ends the run";
    EXPECT_EQ(j.next_spawn_at_end[0], 42);
    // The run closed itself at the stage select before the frame cap.
    EXPECT_LT(j.frames, 12000u);
}

class ClearedStage : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(ClearedStage, ByAutopilotWithBossHpLowered) {
    const std::int32_t stage = GetParam();
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    if (stage != 5) {
        GTEST_SKIP() << "a minute each under the sanitizers; stage 5 and the soak stand for them";
    }
#endif
    const Journey j = Fly({{stage, true, true, kSceneStageClear}}, 9000);
    const std::vector<std::int32_t> want = {kSceneLoading, kSceneStageSelect, kSceneCharacterSelect,
                                            kScenePlay,    kSceneStageClear,  kSceneStageSelect};
    EXPECT_EQ(j.scenes, want);
    EXPECT_EQ(j.stages_won, std::vector<std::int32_t>{stage});
    ASSERT_EQ(j.lives_at_end.size(), 1u);
    EXPECT_GE(j.lives_at_end[0], 0);
    // Expected next_spawn on the last running frame: stage 1 gives 33, stage 3 gives 53 and stage
    // 5 gives 11.
    const std::int32_t slots = stage == 1 ? 33 : (stage == 3 ? 53 : 11);
    EXPECT_EQ(j.next_spawn_at_end[0], slots);
    // The script ran on the game thread's frames as it runs stepped alone: the same slots taken
    // by the same frames, up to the boss (whose fight the test shortens).
    ASSERT_EQ(j.spawns.size(), 1u);
    const std::int32_t boss_frame = stage == 1 ? 2140 : (stage == 3 ? 2300 : 240);
    testing::StageRun alone(stage);
    // Each frame from 1 to the boss frame must have been recorded, and its next_spawn must match a
    // StageRun of the same stage stepped to that frame.
    for (std::int32_t f = 1; f <= boss_frame; ++f) {
        alone.StepTo(f);
        const auto seen = j.spawns[0].find(f);
        ASSERT_NE(seen, j.spawns[0].end()) << "frame " << f << " not run";
        ASSERT_EQ(seen->second, alone.Stage().next_spawn) << "frame " << f;
    }
    EXPECT_EQ(j.boss_sounds[0], 1);
    if (stage == 1) {
        // For stage 1 the banner is in band 0 at frame 1960, in band 8 from frame 1976 through
        // 2100, and in band 13 at frame 2110.
        EXPECT_EQ(j.bands[0].at(1960), 0);
        for (std::int32_t f = 1976; f <= 2100; ++f) {
            ASSERT_EQ(j.bands[0].at(f), 8) << f;
        }
        EXPECT_EQ(j.bands[0].at(2110), 13);
    }
}

// Tests are named Stage1, Stage3 and Stage5.
INSTANTIATE_TEST_SUITE_P(Stages, ClearedStage, ::testing::Values(1, 3, 5),
                         [](const auto& param_info) {
                             return "Stage" + std::to_string(param_info.param);
                         });

}  // namespace
}  // namespace telvo
