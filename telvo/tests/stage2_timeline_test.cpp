// Stage 2 frame by frame: the pairs, type 7's descent, rise and last volley, type 8's hit points
// by frame, type 9 holding its row, and the win at frame 2500 with enemies still on the field.
#include <gtest/gtest.h>

#include "stage_harness.h"

namespace telvo {
namespace {

using testing::StageRun;

TEST(Stage2Timeline, TypeSevenComesDownRisesAndFiresItsLastVolleyAtYEight) {
    StageRun run(2);
    EnemyTable& e = run.Enemies();
    const int slot = 2;  // (40, 0) at frame 360
    run.StepTo(360);
    ASSERT_EQ(e.x[slot], 40);
    ASSERT_EQ(e.type[slot], 7);
    run.StepTo(360 + 61);
    EXPECT_EQ(e.y[slot], 244);
    run.StepTo(360 + 500);
    EXPECT_EQ(e.y[slot], 244);
    run.StepTo(360 + 501);  // age 500: patterns 3 and 1, then it rises
    EXPECT_EQ(e.y[slot], 240);
    run.StepTo(360 + 560);
    EXPECT_EQ(e.y[slot], 4);
    const std::int32_t next = e.bullet_next[slot];
    run.StepTo(360 + 561);
    EXPECT_EQ(e.type[slot], 0);
    EXPECT_EQ(e.y[slot], 8);
    ASSERT_EQ(e.bullet_next[slot], next + 1);
    EXPECT_EQ(run.State().tables.enemy_bullets->y[slot][next], 8);
    EXPECT_EQ(run.State().tables.enemy_bullets->x[slot][next], 40);
}

TEST(Stage2Timeline, PairsHitPointsAndRows) {
    StageRun run(2);
    EnemyTable& e = run.Enemies();
    struct Expect {
        std::int32_t frame;
        int slot;
        std::int32_t type, hp, x;
    };
    // Unmirrored pairs at 440 and 450, the right enemy first at 2230, type 8 by frame.
    const Expect table[] = {
        {440, 8, 7, 38, 160},   {440, 9, 7, 38, 380},   {450, 10, 7, 38, 100},
        {450, 11, 7, 38, 280},  {650, 12, 8, 82, 40},   {720, 15, 8, 82, 300},
        {1500, 27, 8, 46, 440}, {1750, 35, 8, 46, 280}, {2230, 40, 10, 46, 390},
        {2230, 41, 10, 46, 90},
    };
    for (const Expect& x : table) {
        run.StepTo(x.frame);
        EXPECT_EQ(e.type[x.slot], x.type) << x.frame << " slot " << x.slot;
        EXPECT_EQ(e.hp[x.slot], x.hp) << x.frame << " slot " << x.slot;
        EXPECT_EQ(e.x[x.slot], x.x) << x.frame << " slot " << x.slot;
    }
}

TEST(Stage2Timeline, TypeNineHoldsItsRowUntilItVanishes) {
    StageRun run(2);
    EnemyTable& e = run.Enemies();
    // Type 9 from y -20 holds y 163 from age 60 until it vanishes at age 440.
    const int nine = 22;  // frame 1190
    run.StepTo(1190 + 61);
    EXPECT_EQ(e.y[nine], 163);
    run.StepTo(1190 + 440);
    EXPECT_EQ(e.y[nine], 163);
    EXPECT_EQ(e.type[nine], 9);
    run.StepTo(1190 + 441);
    EXPECT_EQ(e.type[nine], 0);
}

TEST(Stage2Timeline, WonAtFrame2500WithEnemiesAliveThatKeepActing) {
    StageRun run(2);
    EnemyTable& e = run.Enemies();
    run.StepTo(2499);
    EXPECT_EQ(run.Stage().stage_won, kStagePlaying);
    run.StepTo(2500);
    EXPECT_EQ(run.Stage().stage_won, kStageWonEnding);
    EXPECT_EQ(run.Stage().next_spawn, 42);
    const int last = 40;  // type 10 from frame 2230
    ASSERT_EQ(e.type[last], 10);
    const std::int32_t fired = e.bullet_next[last];
    EXPECT_GT(fired, 0);
    EXPECT_EQ(run.LiveBullets(last), 0) << "the stage end's clearing";
    run.StepTo(2559);
    EXPECT_EQ(run.State().transition.pending_action, 100);
    EXPECT_GT(e.bullet_next[last], fired) << "it went on firing through the stage end";
    EXPECT_GT(run.LiveBullets(last), 0);
    EXPECT_EQ(run.Stage().next_spawn, 42);
}

}  // namespace
}  // namespace telvo
