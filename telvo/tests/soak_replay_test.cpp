// Random keys through every scene for a long stretch of virtual time, both threads running: every
// frame the run's tables must stay inside their ranges. In some runs the autopilot flies the stage
// (with the bosses' hp lowered; always the first stage), so the stage-clear scene comes round too.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "autopilot.h"
#include "platform/keys.h"

namespace telvo {
namespace {

using testing::Autopilot;
using testing::ProgramRun;

// An hour in all, in four runs of a quarter each with their own seeds; two minutes in all under
// the sanitizers, which run some twenty times slower and are too short to be sure of reaching
// both end scenes.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr std::uint64_t kFrames = 60 * 30;
constexpr bool kEveryScene = false;
#else
constexpr std::uint64_t kFrames = 60 * 60 * 60 / 4;
constexpr bool kEveryScene = true;
#endif

// Escape is left out: it ends the program.
constexpr int kKeys[] = {platform::kVkLeft,
                         platform::kVkRight,
                         platform::kVkUp,
                         platform::kVkDown,
                         platform::kVkShift,
                         platform::kVkReturn,
                         'Z',
                         'X',
                         'C'};

// The first broken range of the run's tables, or empty.
std::string BrokenRange(const RunState& s) {
    const RunTables& t = s.tables;
    const StageState& st = s.stage;
    if (st.next_spawn < 0 || st.next_spawn > kEnemySlots) {
        return "next spawn " + std::to_string(st.next_spawn);
    }
    if (st.banner_band < 0 || st.banner_band > 13) {
        return "banner band " + std::to_string(st.banner_band);
    }
    for (int i = 0; i < kEnemySlots; ++i) {
        if (t.enemies.bullet_next[i] < 0 || t.enemies.bullet_next[i] >= kBulletsPerEnemy) {
            return "bullet next of slot " + std::to_string(i);
        }
        const std::int32_t hp = t.enemies.hp[i];
        if (hp < -5016 || hp > 100000) {
            return "hp " + std::to_string(hp) + " of slot " + std::to_string(i);
        }
    }
    if (t.shots.write_index < 0 || t.shots.write_index >= kShotSlots) {
        return "shot write index";
    }
    if (t.player.x < 0.0f || t.player.x > 480.0f || t.player.y < 0.0f || t.player.y > 480.0f) {
        return "player position";
    }
    if (t.background_scroll % 6 != 0 || t.background_scroll < 0 || t.background_scroll > 18) {
        return "background scroll";
    }
    return {};
}

class Soak : public ::testing::TestWithParam<unsigned> {};

TEST_P(Soak, RandomKeysThroughEveryScene) {
    ProgramRun program;
    std::mt19937 random(GetParam());
    Autopilot pilot;
    bool piloted = false;
    std::array<bool, std::size(kKeys)> held{};
    std::map<std::int32_t, int> entered;
    std::int32_t last_scene = -1;
    std::string broken;
    std::uint64_t broken_frame = 0;
    program.Run(
        [&](ProgramRun& r, RunState& s, std::uint64_t frame) {
            const std::int32_t scene = s.scene_id;
            if (scene != last_scene) {
                ++entered[scene];
                last_scene = scene;
                if (scene == kScenePlay) {
                    // The first stage of a run is always flown, so even a short run clears one.
                    piloted = entered[kScenePlay] == 1 || random() % 2 == 0;
                } else if (piloted) {
                    pilot.ReleaseAll(r);
                    piloted = false;
                }
            }
            if (broken.empty()) {
                broken = BrokenRange(s);
                broken_frame = frame;
            }
            if (piloted && s.tables.player.running == 1) {
                pilot.Drive(r, s);
                testing::LowerBossHp(s);
                return;
            }
            if (random() % 4 == 0) {
                const std::size_t k = random() % std::size(kKeys);
                held[k] = !held[k];
                if (held[k]) {
                    r.Press(kKeys[k]);
                } else {
                    r.Release(kKeys[k]);
                }
            }
        },
        kFrames);
    EXPECT_GE(program.Frames(), kFrames) << "the program ended early";
    EXPECT_TRUE(broken.empty()) << broken << " at frame " << broken_frame;
    for (const std::int32_t scene :
         {kSceneStageSelect, kSceneCharacterSelect, kScenePlay, kSceneStageClear, kSceneGameOver}) {
        if (kEveryScene || scene == kScenePlay) {
            EXPECT_GT(entered[scene], 0) << "scene " << scene << " never entered";
        }
    }
    for (const auto& [scene, times] : entered) {
        std::printf("scene %d entered %d times\n", scene, times);
    }
}

INSTANTIATE_TEST_SUITE_P(Quarters, Soak, ::testing::Values(1u, 2u, 3u, 4u),
                         [](const auto& param_info) {
                             return "Seed" + std::to_string(param_info.param);
                         });

}  // namespace
}  // namespace telvo
