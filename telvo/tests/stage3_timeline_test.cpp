// Stage 3 frame by frame: mirrored pairs, the overlapping type 17s, the two-part mid-boss that
// holds the stage frame, the banner after the jump, and the boss's emitter swap. Hit points are
// lowered by the test where a step needs it.
#include <gtest/gtest.h>

#include "stage_harness.h"

namespace telvo {
namespace {

using testing::StageRun;

constexpr int kMidBoss = 42;  // 19 here, 20 in the next slot
constexpr int kBoss = 44;
constexpr std::int32_t kJump = 1000000;

TEST(Stage3Timeline, MirroredPairsCrossAndLeaveOppositeWays) {
    StageRun run(3);
    EnemyTable& e = run.Enemies();
    run.StepTo(60 + 121);  // slots 0 (15 from 500) and 1 (68 from -20), after age 120
    EXPECT_EQ(e.x[0], 137);
    EXPECT_EQ(e.x[1], 343);
    EXPECT_EQ(e.y[0], 20 + 121);
    run.StepTo(60 + 422);  // ages 420 and 421: leaving
    EXPECT_EQ(e.x[0], 145);
    EXPECT_EQ(e.x[1], 335);
    // 16 (slot 8) sinks from age 360, its mirror 69 (slot 9) rises.
    run.StepTo(600 + 361);
    EXPECT_EQ(e.x[8], 500 - 241);
    EXPECT_EQ(e.x[9], -20 + 241);
    EXPECT_EQ(e.y[8], 145);
    EXPECT_EQ(e.y[9], 135);
}

TEST(Stage3Timeline, OverlappingTypeSeventeensFireFromTheirOwnSpotsAndDieSeparately) {
    StageRun run(3);
    EnemyTable& e = run.Enemies();
    auto& pool = *run.State().tables.enemy_bullets;
    run.StepTo(1801);
    for (const int slot : {38, 39, 40, 41}) {
        const std::int32_t spot = slot % 2 == 0 ? 180 : 300;
        EXPECT_EQ(e.type[slot], 17) << slot;
        EXPECT_EQ(e.hp[slot], 40) << slot;
        // pattern 25 from its own origin, then pattern 9's ring
        EXPECT_EQ(pool.x[slot][0], spot) << slot;
        EXPECT_EQ(pool.y[slot][0], 5) << slot;
        EXPECT_EQ(e.bullet_next[slot], 17) << slot;
    }
    e.hp[38] = 0;
    run.StepTo(1801 + 20);
    EXPECT_EQ(e.type[38], 0);
    EXPECT_EQ(e.bullet_next[38], 17) << "gone before its second volley";
    EXPECT_EQ(e.hp[40], 40);
    EXPECT_EQ(e.bullet_next[40], 34) << "its partner on the same spot fires on";
}

TEST(Stage3Timeline, MidBossHoldsTheStageUntilBothPartsAreGoneThenBannerAndBoss) {
    StageRun run(3);
    EnemyTable& e = run.Enemies();
    run.StepTo(2300 + 50);
    EXPECT_EQ(e.y[kMidBoss], 226);
    EXPECT_EQ(e.y[kMidBoss + 1], 287);
    // One part dead changes nothing: the frame counts on and the other part fires.
    e.hp[kMidBoss] = 0;
    run.StepTo(2300 + 100);
    EXPECT_EQ(e.type[kMidBoss], 0);
    const std::int32_t fired = e.bullet_next[kMidBoss + 1];
    run.StepTo(2300 + 140);
    EXPECT_GT(e.bullet_next[kMidBoss + 1], fired);
    // The last part: the frame is held at the jump while it explodes.
    e.hp[kMidBoss + 1] = 0;
    std::vector<std::int32_t> frames;
    for (int f = 0; f < 18; ++f) {
        run.Step();
        frames.push_back(run.Frame());
    }
    for (int f = 0; f < 16; ++f) {
        EXPECT_EQ(frames[f], kJump) << f;
    }
    EXPECT_EQ(frames[16], kJump + 1);
    EXPECT_EQ(e.type[kMidBoss + 1], 0);
    // Banner 60 steps after the explosion ended; the boss 180 after that.
    run.StepTo(kJump + 59);
    EXPECT_EQ(run.Sounds(SoundId::Boss), 0);
    run.StepTo(kJump + 60);
    EXPECT_EQ(run.Sounds(SoundId::Boss), 1);
    run.StepTo(kJump + 240);
    EXPECT_EQ(e.type[kBoss], 22);
    EXPECT_EQ(e.hp[kBoss], 3000);
}

TEST(Stage3Timeline, BossSwapsEmittersAtItsSecondFormAndCountsDown) {
    StageRun run(3);
    EnemyTable& e = run.Enemies();
    StageState& s = run.Stage();
    run.StepTo(2301);
    e.hp[kMidBoss] = 0;
    e.hp[kMidBoss + 1] = 0;
    run.StepTo(kJump + 241);
    ASSERT_EQ(e.type[kBoss + 1], 64);
    ASSERT_EQ(e.type[kBoss + 2], 67);
    EXPECT_EQ(s.boss_emitter_slots[0], kBoss + 1);
    EXPECT_EQ(s.boss_emitter_slots[1], kBoss + 2);
    EXPECT_EQ(e.bullet_next[kBoss + 1], 16) << "pattern 34 in the pass that placed it";
    EXPECT_EQ(e.bullet_next[kBoss + 2], 1);

    e.hp[kBoss] = 2000;
    run.Step();
    EXPECT_EQ(e.type[kBoss], 23);
    EXPECT_EQ(e.type[kBoss + 3], kExplosionMarker);
    EXPECT_EQ(e.type[kBoss + 1], 0);
    EXPECT_EQ(e.type[kBoss + 2], 0);
    EXPECT_GT(run.LiveBullets(kBoss + 1), 0) << "their bullets fly on";
    EXPECT_EQ(e.type[kBoss + 4], 65);
    EXPECT_EQ(e.type[kBoss + 5], 66);
    EXPECT_EQ(e.bullet_next[kBoss + 4], 1);
    const std::int32_t old_emitter = e.bullet_next[kBoss + 1];

    e.hp[kBoss] = 1900;
    std::int32_t won = -1;
    for (int f = 0; f < 100 && won < 0; ++f) {
        run.Step();
        if (s.stage_won == kStageWonEnding) {
            won = run.Frame();
        }
    }
    ASSERT_GT(won, 0);
    EXPECT_EQ(s.next_spawn, 53);
    EXPECT_EQ(e.bullet_next[kBoss + 1], old_emitter) << "the first form's emitter is gone";
    const std::int32_t emitter = e.bullet_next[kBoss + 4];
    run.StepTo(won + 40);
    EXPECT_GT(e.bullet_next[kBoss + 4], emitter) << "emitters fire whatever StageWon is";
}

}  // namespace
}  // namespace telvo
