// Stage 5 frame by frame: the boss's sway and turns, its random patterns only between 2000 and
// 1200 hp, the corner volleys, the third form's emitters and its countdown. Hit points are
// lowered by the test where a step needs it.
#include <gtest/gtest.h>

#include "stage_harness.h"

namespace telvo {
namespace {

using testing::StageRun;

constexpr int kBoss = 0;

int RandomTypeBullets(StageRun& run) {
    int n = 0;
    for (const std::int32_t type : run.State().tables.enemy_bullets->type[kBoss]) {
        n += type >= 15 && type <= 19 ? 1 : 0;
    }
    return n;
}

// Steps until the boss's age (after its update) is `age`.
void StepToAge(StageRun& run, std::int32_t age) {
    for (int i = 0; i < 5000 && run.Enemies().age[kBoss] != age; ++i) {
        run.Step();
    }
}

TEST(Stage5Timeline, FirstFormSwaysTurnsWithPatternTwentyAndFiresRandomOnlyInItsBand) {
    StageRun run(5);
    EnemyTable& e = run.Enemies();
    run.StepTo(240);
    ASSERT_EQ(e.type[kBoss], 47);
    std::vector<std::int32_t> turns;  // ages at which the Bullet sound came
    for (int f = 0; f < 700; ++f) {
        const int before = run.Sounds(SoundId::Bullet);
        run.Step();
        if (run.Sounds(SoundId::Bullet) != before) {
            turns.push_back(e.age[kBoss] - 1);
        }
    }
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_EQ(turns[0], 199);  // x 40
    EXPECT_EQ(turns[1], 599);  // x 440
    EXPECT_EQ(run.State().tables.patterns.boss_sway_direction, 0);
    EXPECT_EQ(RandomTypeBullets(run), 0) << "3000 hp: no random patterns";

    struct Band {
        std::int32_t hp;
        bool random;
    };
    for (const Band b : {Band{2001, false}, Band{2000, true}, Band{1200, true}}) {
        const int before = RandomTypeBullets(run);
        e.hp[kBoss] = b.hp;
        for (int f = 0; f < 3; ++f) {
            run.Step();
        }
        EXPECT_EQ(RandomTypeBullets(run) - before, b.random ? 4 : 0) << b.hp;
    }
    e.hp[kBoss] = 1199;
    run.Step();
    EXPECT_EQ(e.type[kBoss], 48);
    EXPECT_EQ(e.age[kBoss], 0);
}

TEST(Stage5Timeline, SecondFormCornerVolleysAndThirdFormEmittersAndCountdown) {
    StageRun run(5);
    EnemyTable& e = run.Enemies();
    PatternParams& p = run.State().tables.patterns;
    run.StepTo(241);
    e.hp[kBoss] = 1199;
    run.Step();
    ASSERT_EQ(e.type[kBoss], 48);
    const std::int32_t x = e.x[kBoss];
    // Above 2000 hp only the corners fire: at age 7 twelve from (0, 0), at 10 one from the
    // opposite corner.
    const std::int32_t start = e.bullet_next[kBoss];
    StepToAge(run, 8);
    EXPECT_EQ(e.bullet_next[kBoss] - start, 12);
    EXPECT_EQ(p.origin_x, 0);
    EXPECT_EQ(p.origin_y, 0);
    StepToAge(run, 11);
    EXPECT_EQ(e.bullet_next[kBoss] - start, 13);
    EXPECT_EQ(p.origin_x, 480);
    EXPECT_EQ(p.origin_y, 480);
    StepToAge(run, 80);
    EXPECT_EQ(e.bullet_next[kBoss] - start, 52);
    EXPECT_EQ(p.origin_x, 480);
    EXPECT_EQ(p.origin_y, 0);
    EXPECT_EQ(e.x[kBoss], x) << "the second form stands";

    e.hp[kBoss] = 999;
    run.Step();
    ASSERT_EQ(e.type[kBoss], 49);
    EXPECT_EQ(e.x[kBoss], 240);
    EXPECT_EQ(e.y[kBoss], 40);
    EXPECT_EQ(e.x[2], x) << "the marker bursts where the second form stood";
    // Emitters at ages 15, 30, 45 and 60.
    for (const auto [age, slot, type] : {std::array{15, 3, 64}, std::array{30, 4, 65},
                                         std::array{45, 5, 66}, std::array{60, 6, 67}}) {
        StepToAge(run, age);
        EXPECT_EQ(run.Stage().next_spawn, slot) << age;
        run.Step();
        EXPECT_EQ(e.type[slot], type) << age;
        EXPECT_EQ(e.x[slot], 500);
    }
    // Below 1000 hp: a marker, then countdown markers every 20 frames and the win.
    e.hp[kBoss] = 999;
    std::vector<std::int32_t> spawn_ages;
    std::int32_t won_age = -1;
    for (int f = 0; f < 120 && won_age < 0; ++f) {
        const std::int32_t before = run.Stage().next_spawn;
        const std::int32_t age = e.age[kBoss];
        run.Step();
        if (run.Stage().next_spawn > before) {
            spawn_ages.push_back(age);
        }
        if (run.Stage().stage_won == kStageWonEnding) {
            won_age = age;
        }
    }
    ASSERT_EQ(spawn_ages.size(), 4u);
    EXPECT_EQ(spawn_ages[0], 61) << "the trigger's own marker";
    EXPECT_EQ(spawn_ages[1], 80);
    EXPECT_EQ(spawn_ages[2], 100);
    EXPECT_EQ(spawn_ages[3], 120);
    EXPECT_EQ(won_age, 140);
    EXPECT_EQ(run.Stage().next_spawn, 11);
    // The emitters stop at once; the boss fires pattern 26 on through its explosion.
    const std::int32_t emitter = e.bullet_next[3];
    const std::int32_t boss = e.bullet_next[kBoss];
    for (int f = 0; f < 16; ++f) {
        run.Step();
    }
    EXPECT_EQ(e.bullet_next[3], emitter);
    EXPECT_EQ(e.bullet_next[kBoss], boss + 16);
    EXPECT_EQ(e.type[kBoss], 0);
}

}  // namespace
}  // namespace telvo
