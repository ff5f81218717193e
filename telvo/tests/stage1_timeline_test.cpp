// Stage 1 frame by frame: the script's slots, the first enemy's path, the banner, and the boss
// through both forms, its emitter, its lasers and its countdown. The boss's hp is lowered by the
// test where a step needs it.
#include <gtest/gtest.h>

#include "stage_harness.h"

namespace telvo {
namespace {

using testing::StageRun;

constexpr int kBoss = 27;  // the script's 28th spawn

TEST(Stage1Timeline, ScriptSpawnsAtItsFramesInSlotOrder) {
    StageRun run(1);
    struct Expect {
        std::int32_t frame;
        std::int32_t next_spawn;  // after the frame
        int slot;
        std::int32_t type, hp, x, y;
    };
    const Expect table[] = {
        {59, 0, -1, 0, 0, 0, 0},         {60, 2, 1, 1, 25, 260, -20},
        {400, 4, 2, 1, 25, 120, -40},    {850, 12, 11, 2, 60, 270, -10},
        {1250, 21, 19, 3, 75, 240, 10},  {1440, 25, 24, 4, 40, 240, -45},
        {1500, 27, 26, 4, 40, 310, -45}, {2140, 28, kBoss, 5, 1500, 240, 60},
    };
    for (const Expect& e : table) {
        run.StepTo(e.frame);
        EXPECT_EQ(run.Stage().next_spawn, e.next_spawn) << e.frame;
        if (e.slot >= 0) {
            EXPECT_EQ(run.Enemies().type[e.slot], e.type) << e.frame;
            EXPECT_EQ(run.Enemies().hp[e.slot], e.hp) << e.frame;
            EXPECT_EQ(run.Enemies().x[e.slot], e.x) << e.frame;
            EXPECT_EQ(run.Enemies().y[e.slot], e.y) << e.frame;
            EXPECT_EQ(run.Enemies().age[e.slot], 0) << "first updated in the next frame";
        }
    }
}

TEST(Stage1Timeline, FirstEnemyDescendsHoldsLeavesAndIsRemovedAtAge440) {
    StageRun run(1);
    run.StepTo(61);
    EXPECT_EQ(run.Enemies().age[0], 1);
    EXPECT_EQ(run.Enemies().y[0], -16);
    EXPECT_EQ(run.Enemies().bullet_next[0], 1) << "its periodic volley at age 0";
    run.StepTo(60 + 61);  // the update at age 60
    EXPECT_EQ(run.Enemies().y[0], 224);
    run.StepTo(60 + 320);
    EXPECT_EQ(run.Enemies().y[0], 224);
    run.StepTo(60 + 321);  // age 320: leaving begins, with patterns 1 and 4
    EXPECT_EQ(run.Enemies().y[0], 228);
    run.StepTo(60 + 440);
    EXPECT_EQ(run.Enemies().type[0], 1);
    EXPECT_EQ(run.Enemies().age[0], 440);
    EXPECT_EQ(run.Enemies().y[0], 704);
    const std::int32_t fired = run.Enemies().bullet_next[0];
    run.StepTo(60 + 441);  // age 440: removed, moved, fired and drawn once more
    EXPECT_EQ(run.Enemies().type[0], 0);
    EXPECT_EQ(run.Enemies().y[0], 708);
    EXPECT_EQ(run.Enemies().bullet_next[0], fired + 1);
    EXPECT_EQ(run.Enemies().hp[0], 0);
}

TEST(Stage1Timeline, BannerAndBossSound) {
    StageRun run(1);
    auto band = [&] { return run.State().graphics.SpriteRects()[112].top / 32; };
    run.StepTo(1959);
    EXPECT_EQ(run.Sounds(SoundId::Boss), 0);
    EXPECT_EQ(run.State().graphics.SpriteRects()[112].bottom, 31);
    run.StepTo(1960);
    EXPECT_EQ(band(), 0);
    EXPECT_EQ(run.Sounds(SoundId::Boss), 1);
    for (std::int32_t f = 1976; f <= 2100; ++f) {
        run.StepTo(f);
        ASSERT_EQ(band(), 8) << f;
    }
    run.StepTo(2110);
    EXPECT_EQ(band(), 13);
    EXPECT_EQ(run.State().graphics.SpriteRects()[112].bottom, 13 * 32 + 31);
    run.StepTo(2400);
    EXPECT_EQ(run.Sounds(SoundId::Boss), 1);
}

TEST(Stage1Timeline, BossFormsEmitterLasersCountdownAndStageClear) {
    StageRun run(1);
    EnemyTable& e = run.Enemies();
    StageState& s = run.Stage();
    run.StepTo(2141);
    EXPECT_EQ(e.age[kBoss], 1);
    EXPECT_EQ(s.boss_volley_period, 300);
    // First volley (patterns 9, 10, 11: 48 bullets) at counter 60.
    run.StepTo(2141 + 60);
    EXPECT_EQ(e.bullet_next[kBoss], 48);
    EXPECT_EQ(s.boss_volley_period, 299);
    // Below 1250 hp the laser goes to the player's x at counter 299 div 10.
    run.State().tables.player.x = 123.75f;
    e.hp[kBoss] = 1250;
    run.StepTo(2141 + 60 + 29);
    EXPECT_EQ(run.State().tables.patterns.laser_column12, 123);
    EXPECT_EQ(e.bullet_next[kBoss], 49);
    run.StepTo(2141 + 60 + 29 + 8);
    EXPECT_EQ(e.bullet_next[kBoss], 53) << "four more at +2, +4, +6, +8";

    e.hp[kBoss] = 1000;
    run.Step();
    EXPECT_EQ(e.type[kBoss], 6);
    EXPECT_EQ(e.type[kBoss + 1], kExplosionMarker);
    EXPECT_EQ(e.age[kBoss], 1);

    e.hp[kBoss] = 2601;
    run.Step();
    EXPECT_EQ(s.next_spawn, kBoss + 2);
    e.hp[kBoss] = 2600;
    run.Step();
    EXPECT_EQ(e.type[kBoss + 2], 5);
    EXPECT_EQ(e.hp[kBoss + 2], 5);
    EXPECT_EQ(s.boss_emitter_spawned, 1);
    run.Step();
    EXPECT_EQ(s.next_spawn, kBoss + 3) << "placed only once";

    // Lasers from 2200 hp: column aimed at cycle 0.
    run.State().tables.player.x = 300.5f;
    e.hp[kBoss] = 2200;
    run.Step();
    EXPECT_EQ(run.State().tables.patterns.laser_column12, 300);
    EXPECT_EQ(s.boss_laser_cycle, 1);

    // Countdown from 1900: markers 16 frames apart, then the stage is won.
    e.hp[kBoss] = 1900;
    std::vector<std::int32_t> markers;
    std::int32_t won = -1;
    for (int f = 0; f < 100 && won < 0; ++f) {
        const std::int32_t before = s.next_spawn;
        run.Step();
        if (s.next_spawn > before) {
            markers.push_back(run.Frame());
        }
        if (s.stage_won == kStageWonEnding) {
            won = run.Frame();
        }
    }
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_EQ(markers[1] - markers[0], 16);
    EXPECT_EQ(markers[2] - markers[1], 16);
    EXPECT_EQ(won - markers[2], 16);
    EXPECT_EQ(run.LiveBullets(kBoss + 2), 0) << "the emitter's ring is cleared too";
    EXPECT_EQ(s.next_spawn, 33);
    // The emitter stops once the stage is won.
    const std::int32_t emitter_fired = e.bullet_next[kBoss + 2];
    run.StepTo(won + 58);
    EXPECT_EQ(run.State().transition.pending_action, 0);
    run.StepTo(won + 59);
    EXPECT_EQ(run.State().transition.pending_action, 100);
    EXPECT_EQ(e.bullet_next[kBoss + 2], emitter_fired);
    EXPECT_EQ(e.type[kBoss], 0) << "exploded and freed";
}

}  // namespace
}  // namespace telvo
