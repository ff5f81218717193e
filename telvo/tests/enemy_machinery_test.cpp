// The rules all enemy kinds share: spawning, removal by age, explosions and markers, the form
// change, the death countdown, the banner, the stage end and the background.
#include <gtest/gtest.h>

#include "enemy_rules.h"
#include "enemy_step.h"
#include "stage_harness.h"

namespace telvo {
namespace {

using testing::StageRun;

// SpawnEnemy(state, hp, x, y, type) takes the slot at next_spawn and returns its index, so the
// loop's slot i gets hp 10+i. Once every slot is used, it returns -1 and leaves next_spawn at
// kEnemySlots.
TEST(EnemyMachinery, SpawnsTakeSlotsInOrderAndAFullTableDropsTheSpawn) {
    StageRun run(1);
    for (int i = 0; i < kEnemySlots; ++i) {
        ASSERT_EQ(SpawnEnemy(run.State(), 10 + i, i, 2 * i, 1), i);
    }
    EXPECT_EQ(SpawnEnemy(run.State(), 99, 7, 7, 2), -1);
    EXPECT_EQ(run.Stage().next_spawn, kEnemySlots);
    // The dropped spawn wrote nothing: slot 99 keeps hp 109 and type 1 from its own spawn.
    EXPECT_EQ(run.Enemies().hp[99], 109);
    EXPECT_EQ(run.Enemies().type[99], 1);
    // age and bulletNext are not written by a spawn
    EXPECT_EQ(run.Enemies().age[5], 0);
    EXPECT_EQ(run.Enemies().bullet_next[5], 0);
}

// Once age reaches the removal age, the step clears type and hp but still runs the enemy's
// behaviour once at age 0. In that one run it descends 700 to 704, fires pattern 1 with one Bullet
// sound and ends at age 1.
TEST(EnemyMachinery, RemovalAgeMovesFiresAndDrawsOnceMoreThenTheSlotIsEmpty) {
    StageRun run(1);
    const int slot = SpawnEnemy(run.State(), 25, 200, 700, 1);  // stage 1 type 1: removed at 440
    run.Enemies().age[slot] = 440;
    const int bullets_before = run.Sounds(SoundId::Bullet);
    run.Step();
    EXPECT_EQ(run.Enemies().type[slot], 0);
    EXPECT_EQ(run.Enemies().hp[slot], 0);
    EXPECT_EQ(run.Enemies().age[slot], 1);
    EXPECT_EQ(run.Enemies().y[slot], 704);          // moved by its age-0 descent
    EXPECT_EQ(run.Enemies().bullet_next[slot], 1);  // its age-0 volley: pattern 1
    EXPECT_EQ(run.Sounds(SoundId::Bullet), bullets_before + 1);
    // The second step shows that an empty slot no longer moves or fires.
    run.Step();
    EXPECT_EQ(run.Enemies().y[slot], 704);
    EXPECT_EQ(run.Enemies().bullet_next[slot], 1);
    EXPECT_EQ(run.Enemies().hp[slot], 0) << "removed enemies do not explode";
}

// Every killed hp (0, just below 0, far below 0) must give the same 16-frame explosion. During it,
// the type stays 1, so the enemy keeps its own descent until it is freed.
TEST(EnemyMachinery, KilledEnemyExplodesForSixteenFramesUnderItsOwnBehaviour) {
    for (const std::int32_t killed_hp : {0, -6, -4000}) {
        StageRun run(1);
        const int slot = SpawnEnemy(run.State(), 25, 200, 100, 1);
        run.Step();
        // The hp is set after a first step, so the kill is seen in the following pass.
        run.Enemies().hp[slot] = killed_hp;
        std::vector<std::int32_t> hp;
        std::vector<std::int32_t> y;
        std::vector<std::int32_t> type;
        for (int f = 0; f < 17; ++f) {
            run.Step();
            hp.push_back(run.Enemies().hp[slot]);
            y.push_back(run.Enemies().y[slot]);
            type.push_back(run.Enemies().type[slot]);
        }
        // -5000 in the kill frame's pass, drawn, then one less a frame; freed at -5016.
        for (int f = 0; f < 15; ++f) {
            EXPECT_EQ(hp[f], -5001 - f) << killed_hp << " frame " << f;
            EXPECT_EQ(type[f], 1) << killed_hp << " frame " << f;
        }
        EXPECT_EQ(hp[15], 0) << killed_hp;
        EXPECT_EQ(type[15], 0) << killed_hp;
        EXPECT_EQ(hp[16], 0) << killed_hp;
        EXPECT_GT(y[14], y[0]) << "it keeps descending while it explodes";
        EXPECT_EQ(y[16], y[15]) << "and stops once freed";
    }
}

// While running is 0, an enemy at hp 0 does not start exploding (hp stays 0 rather than -5000),
// and neither the frame nor the enemy's age advances.
TEST(EnemyMachinery, ExplosionsWaitWhileTheRunIsNotRunning) {
    StageRun run(1);
    const int slot = SpawnEnemy(run.State(), 0, 200, 100, 1);
    run.State().tables.player.running = 0;
    for (int f = 0; f < 20; ++f) {
        run.Step();
    }
    EXPECT_EQ(run.Enemies().hp[slot], 0);
    EXPECT_EQ(run.Enemies().type[slot], 1);
    EXPECT_EQ(run.Frame(), 0);
    EXPECT_EQ(run.Enemies().age[slot], 0);
}

TEST(EnemyMachinery, FormChangeMarkerSoundsInTheSameFrameAndTheNewFormStartsAtAgeZero) {
    StageRun run(1);
    // The boss takes a slot, and a bullet is placed in the boss's own row so the test can check
    // the clearing at the form change.
    const int boss = SpawnEnemy(run.State(), 1000, 240, 60, 5);
    run.State().tables.enemy_bullets->type[boss][3] = 1;
    // In one step, type 5 becomes type 6 with hp 3000, and its bullet row is emptied. An explosion
    // marker appears in the next slot at the boss's x, with one Explosion sound.
    run.Step();
    EXPECT_EQ(run.Enemies().type[boss], 6);
    EXPECT_EQ(run.Enemies().hp[boss], 3000);
    // the form change set age -1, the first form's increment made it 0, the second form's 1
    EXPECT_EQ(run.Enemies().age[boss], 1);
    EXPECT_EQ(run.LiveBullets(boss), 0);
    EXPECT_EQ(run.Enemies().type[boss + 1], kExplosionMarker);
    EXPECT_EQ(run.Enemies().x[boss + 1], 240);
    EXPECT_EQ(run.Sounds(SoundId::Explosion), 1);
    // The marker is a 16-frame explosion with one sound.
    for (int f = 0; f < 16; ++f) {
        run.Step();
    }
    // The marker frees itself after 16 steps without a second Explosion sound.
    EXPECT_EQ(run.Enemies().type[boss + 1], 0);
    EXPECT_EQ(run.Sounds(SoundId::Explosion), 1);
}

TEST(EnemyMachinery, DeathCountdownBurstsThreeMarkersThenWinsAndClearsTwoRings) {
    StageRun run(1);
    // A stage frame of 3000 keeps script spawns from taking slots, so a rise in next_spawn during
    // the loop can only be a death marker.
    run.State().tables.player.stage_frame = 3000;  // past the script
    const int boss = SpawnEnemy(run.State(), 3000, 240, 60, 6);
    SpawnEnemy(run.State(), 5, 240, 60, 1);
    const int two_after = SpawnEnemy(run.State(), 5, 100, 60, 1);  // where the emitter would be
    run.Stage().boss_emitter_spawned = 1;
    run.Step();
    // The hp is set after a first step, so the countdown starts in a later frame than the spawn.
    run.Enemies().hp[boss] = 1900;
    auto& pool = *run.State().tables.enemy_bullets;
    std::vector<std::int32_t> marker_frames;
    int won_frame = -1;
    for (int f = 0; f < 80 && won_frame < 0; ++f) {
        const std::int32_t before = run.Stage().next_spawn;
        // The slot two after the boss gets a fresh bullet every frame, so the check at the end
        // shows the win's clearing, not an earlier one.
        pool.type[two_after][500] = 3;
        run.Step();
        if (run.Stage().next_spawn > before) {
            marker_frames.push_back(run.Frame());
            EXPECT_EQ(run.Enemies().type[before], kExplosionMarker);
        }
        if (run.Stage().stage_won == kStageWonEnding) {
            won_frame = run.Frame();
        }
    }
    ASSERT_EQ(marker_frames.size(), 3u);
    // stage_frame started at 3000, and the first loop step is frame 3002, so the first marker must
    // come within 16 frames of it.
    EXPECT_LE(marker_frames[0], 3002 + 16) << "within 16 frames of the trigger";
    EXPECT_EQ(marker_frames[1] - marker_frames[0], 16);
    EXPECT_EQ(marker_frames[2] - marker_frames[1], 16);
    // The three markers are 16 frames apart, and the win comes 16 frames after the third.
    EXPECT_EQ(won_frame - marker_frames[2], 16);
    EXPECT_EQ(run.Enemies().age[boss] % 16, 0) << "tested on the age after the increment";
    EXPECT_EQ(pool.type[two_after][500], 0);
    EXPECT_LE(run.Enemies().hp[boss], -5000) << "its own explosion starts in the same frame";
}

// The offset is stepped one at a time from -5 through each case, carrying band forward. For
// example, band is 7 at offset 15, reaches 8 at offset 16 (with two draws), holds at 8 through
// 141, climbs to 13 by 150 and stops drawing after that.
TEST(EnemyMachinery, BannerBandsWipeInHoldAndWipeOut) {
    struct Case {
        std::int32_t offset;
        std::int32_t band;
        int draws;
    };
    const Case cases[] = {{0, 0, 1},    {1, 0, 1},    {2, 1, 1},   {15, 7, 1},  {16, 8, 2},
                          {17, 8, 1},   {140, 8, 1},  {141, 8, 1}, {142, 9, 1}, {149, 12, 1},
                          {150, 13, 1}, {151, 13, 0}, {500, 13, 0}};
    std::int32_t band = 99;
    std::int32_t offset = -5;
    for (const Case& c : cases) {
        int draws = 0;
        for (; offset <= c.offset; ++offset) {
            draws = StepBannerBand(offset, band);
        }
        EXPECT_EQ(band, c.band) << "offset " << c.offset;
        EXPECT_EQ(draws, c.draws) << "offset " << c.offset;
    }
    std::int32_t untouched = 4;
    // A negative offset returns 0 draws and leaves the band value unchanged.
    EXPECT_EQ(StepBannerBand(-1, untouched), 0);
    EXPECT_EQ(untouched, 4);
}

TEST(EnemyMachinery, StageEndClearsOnItsFirstStepAndFadesOnItsSixtieth) {
    // Stage 5 has no enemies before frame 240, so the bullets placed here are the only ones in the
    // pool.
    StageRun run(5);  // no enemies before frame 240
    auto& pool = *run.State().tables.enemy_bullets;
    run.Enemies().x[3] = 1;
    run.Enemies().x[4] = 0;  // a slot at x 0 keeps its bullets
    pool.type[3][10] = 1;
    pool.type[4][10] = 1;
    run.Stage().stage_won = kStageWonEnding;
    // The first ending step clears the bullets of slots with a nonzero x and sets stage_end_timer
    // to 1.
    run.Step();
    EXPECT_EQ(pool.type[3][10], 0);
    EXPECT_EQ(pool.type[4][10], 1);
    EXPECT_EQ(run.Stage().stage_end_timer, 1);
    pool.type[3][11] = 1;  // fired after the first step: stays
    // Steps 2 to 59 must leave no pending action; the 60th requests the fade and leaves action 100
    // pending.
    for (int f = 2; f < 60; ++f) {
        run.Step();
        ASSERT_EQ(run.State().transition.pending_action, 0) << f;
    }
    run.Step();
    EXPECT_EQ(run.Stage().stage_won, kStageFadeRequested);
    EXPECT_EQ(run.State().transition.fade_state, kFadeStartOut);
    EXPECT_EQ(run.State().transition.pending_action, 100);
    // A bullet added after the first step survives to the end, so the clearing happens only once.
    EXPECT_EQ(pool.type[3][11], 1);
}

// The scroll grows by 6 per step and wraps to 0 after 18, so it repeats every four frames. In
// stage 4, six steps leave the frame at 0 and spawn nothing.
TEST(EnemyMachinery, BackgroundScrollsInFourFramesAndStageFourHasNoEnemies) {
    StageRun run(4);
    std::vector<std::int32_t> scroll;
    for (int f = 0; f < 6; ++f) {
        run.Step();
        scroll.push_back(run.State().tables.background_scroll);
    }
    EXPECT_EQ(scroll, (std::vector<std::int32_t>{6, 12, 18, 0, 6, 12}));
    EXPECT_EQ(run.Frame(), 0);
    EXPECT_EQ(run.Stage().next_spawn, 0);
}

// Bosses near the end of the table: spawns they derive are dropped and the slots they name from
// their own (two after, the next part, the noted emitters) stay inside the table.
TEST(EnemyMachinery, BossesAtTheEndOfTheTableStayInside) {
    // Each case names a stage, a boss type and a starting hp to put into the last slot.
    struct Case {
        const char* name;
        std::int32_t stage;
        std::int32_t type;
        std::int32_t hp;
    };
    const Case cases[] = {
        {"stage1_second_form", 1, 6, 1900},        {"stage3_first_form", 3, 22, 2000},
        {"stage3_mid_boss_second_part", 3, 20, 0}, {"stage3_second_form", 3, 23, 1900},
        {"stage5_third_form", 5, 49, 999},
    };
    for (const Case& c : cases) {
        StageRun run(c.stage);
        // next_spawn 99 puts the boss in the last slot, so any slot it derives from its own lies
        // past the table.
        run.State().tables.player.stage_frame = 3000;  // past every script entry but stage 3's
        run.Stage().next_spawn = 99;
        const int boss = SpawnEnemy(run.State(), c.hp, 240, 60, c.type);
        ASSERT_EQ(boss, 99) << c.name;
        for (int f = 0; f < 200; ++f) {
            run.Step();
        }
        // Every derived spawn must be dropped, leaving next_spawn at kEnemySlots and any further
        // spawn refused.
        EXPECT_EQ(run.Stage().next_spawn, kEnemySlots) << c.name;
        EXPECT_EQ(SpawnEnemy(run.State(), 1, 1, 1, 1), -1) << c.name;
        // A write past slot 99 of one column would land in slot 0 of the next.
        const EnemyTable& e = run.Enemies();
        for (int slot = 0; slot < 99; ++slot) {
            // The OR is 0 only if all five fields of the slot are 0.
            ASSERT_EQ(e.type[slot] | e.hp[slot] | e.age[slot] | e.x[slot] | e.y[slot], 0)
                << c.name << " slot " << slot;
        }
    }
}

}  // namespace
}  // namespace telvo
