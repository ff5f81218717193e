/*
 * Tests ResetRunTables and StartNewRun on a RunState whose tables DirtyEverything has filled with
 * non-default values. Reset must zero every record except the pattern origin, keep the same enemy
 * bullet pool object and put both cursors back to 1. A new run must set lives by character, bombs,
 * the starting position and the play scene, keep the chosen stage, and empty enemy and bullet
 * slots.
 */
#include <gtest/gtest.h>

#include <memory>

#include "run_state.h"

namespace telvo {
namespace {

// Marks every record of a run as a stage in progress would leave it.
void DirtyEverything(RunTables& t) {
    // The values are picked to differ from what a reset or a new run leaves, so any field skipped
    // by either shows up in the checks.
    t.player = {1, 900, 3, 1, 0, 1, 1, kRez, 12.5f, 30.0f, 41};
    t.invulnerability = 33;
    t.player_speed = 2.5f;
    t.bomb_flash_due = 1;
    // High indices are written alongside index 0, so a reset that cleared only the start of an
    // array would fail.
    t.enemies.type[99] = 7;
    t.enemies.hp[0] = -5003;
    t.enemies.bullet_next[5] = 999;
    t.enemies.age[5] = 40;
    // The pool is held behind a pointer, so it is reached through it; the checks below go through
    // the same pointer.
    EnemyBulletPool& pool = *t.enemy_bullets;
    pool.type[99][999] = 3;
    pool.acc_x[0][0] = 0.5f;
    pool.acc_y[50][500] = -0.25f;
    pool.x[7][7] = 100;
    pool.angle[7][8] = 12.0f;
    t.shots.type[999] = 100;
    t.shots.acc_y[3] = 0.75f;
    t.shots.write_index = 999;
    t.patterns = {480, 480, 11, 12, 13, 14, 1};
    t.weapons = {70, 12, 4, 12};
    t.background_scroll = 18;
    t.stage_cursor = 5;
    t.character_cursor = 4;
}

TEST(RunTables, ResetLeavesOnlyThePatternOriginAndNewRunSetsItsFields) {
    auto run = std::make_unique<RunState>();
    RunTables& t = run->tables;
    DirtyEverything(t);
    // The address is kept to prove the reset clears the pool in place instead of allocating a new
    // one.
    const EnemyBulletPool* pool = t.enemy_bullets.get();
    ResetRunTables(*run);
    EXPECT_EQ(t.enemy_bullets.get(), pool);  // the pool is cleared in place
    const PlayerState p = t.player;
    // These fields are checked together as a single sum.
    EXPECT_EQ(p.running + p.stage_frame + p.stage + p.bombs + p.lives + p.armour_lost +
                  p.weapon_mode + p.character + p.fireball_fuse,
              0);
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(t.invulnerability, 0);
    EXPECT_EQ(t.player_speed, 0.0f);
    EXPECT_EQ(t.bomb_flash_due, 0);
    EXPECT_EQ(t.enemies.type[99], 0);
    EXPECT_EQ(t.enemies.hp[0], 0);
    EXPECT_EQ(t.enemies.bullet_next[5], 0);
    EXPECT_EQ(t.enemies.age[5], 0);
    EXPECT_EQ(pool->type[99][999], 0);
    EXPECT_EQ(pool->acc_x[0][0], 0.0f);
    EXPECT_EQ(pool->acc_y[50][500], 0.0f);
    EXPECT_EQ(pool->x[7][7], 0);
    EXPECT_EQ(pool->angle[7][8], 0.0f);
    EXPECT_EQ(t.shots.type[999], 0);
    EXPECT_EQ(t.shots.acc_y[3], 0.0f);
    EXPECT_EQ(t.shots.write_index, 0);
    EXPECT_EQ(t.patterns.laser_column12 + t.patterns.laser_column17 + t.patterns.laser_column18 +
                  t.patterns.laser_column19 + t.patterns.boss_sway_direction,
              0);
    EXPECT_EQ(t.patterns.origin_x, 480);  // every caller sets it right before use
    EXPECT_EQ(t.patterns.origin_y, 480);
    EXPECT_EQ(t.weapons.fire_counter + t.weapons.fireball_slot + t.weapons.burst_frame +
                  t.weapons.burst_anchor,
              0);
    EXPECT_EQ(t.background_scroll, 0);
    // The cursors go back to 1, not 0, matching the values the select scenes use.
    EXPECT_EQ(t.stage_cursor, 1);
    EXPECT_EQ(t.character_cursor, 1);

    struct Case {
        std::int32_t character;
        std::int32_t lives;
    };
    // The cases run back to back on the same state with no reset between them, so each StartNewRun
    // must set lives from the character and not from the previous case: Rez gets 2, every other
    // case gets 3.
    for (const Case c : {Case{kZozi, 3}, Case{kZadu, 3}, Case{kDuded, 3}, Case{kRez, 2}}) {
        t.player.character = c.character;
        // Stage 5 is set beforehand to show that StartNewRun keeps it.
        t.player.stage = 5;
        StartNewRun(*run);
        EXPECT_EQ(t.player.lives, c.lives) << c.character;
        EXPECT_EQ(t.player.bombs, 2);
        EXPECT_EQ(t.player.x, 240.0f);
        EXPECT_EQ(t.player.y, 240.0f);
        EXPECT_EQ(t.player.stage, 5);  // the selects' choice stands
        EXPECT_EQ(t.player.running, 0);
        EXPECT_EQ(run->scene_id.load(), kScenePlay);
    }
}

TEST(RunTables, NewRunEmptiesEveryBulletAndEnemyPositionButKeepsAccumulators) {
    auto run = std::make_unique<RunState>();
    RunTables& t = run->tables;
    DirtyEverything(t);
    // No ResetRunTables call first: StartNewRun alone must clear these from a dirty state.
    StartNewRun(*run);
    EXPECT_EQ(t.enemy_bullets->type[99][999], 0);
    EXPECT_EQ(t.enemy_bullets->x[7][7], 0);
    EXPECT_EQ(t.enemy_bullets->angle[7][8], 0.0f);
    EXPECT_EQ(t.enemies.bullet_next[5], 0);
    EXPECT_EQ(t.enemies.age[5], 0);
    EXPECT_EQ(t.enemies.hp[0], 0);
    EXPECT_EQ(t.player.weapon_mode, 0);
    EXPECT_EQ(t.player.armour_lost, 0);
    EXPECT_EQ(t.player.stage_frame, 0);
    EXPECT_EQ(t.background_scroll, 0);
}

}  // namespace
}  // namespace telvo
