/*
 * Resets the Play scene's records. ClearRunTables rebuilds every field from its default but reuses
 * the bullet pool's heap block. SetUpRunTables writes a new run's player values and zeroes the
 * enemy columns and the pool's type, angle and position rows.
 */
#include "run_tables.h"

namespace telvo {

namespace {

// Rows is an array of arrays, so each inner array is filled in turn.
template <typename Rows, typename T>
void FillRows(Rows& rows, T value) {
    for (auto& row : rows) {
        row.fill(value);
    }
}

}  // namespace

void EnemyBulletPool::Clear() {
    FillRows(acc_y, 0.0f);
    FillRows(acc_x, 0.0f);
    FillRows(y, 0);
    FillRows(x, 0);
    FillRows(angle, 0.0f);
    FillRows(type, 0);
}

void ClearRunTables(RunTables& tables) {
    // Only the pattern origin survives the reset; it is copied out before the whole record is
    // overwritten.
    const PatternParams kept = tables.patterns;
    // Releasing the pool first lets the fresh RunTables adopt the same heap block instead of
    // allocating another 2.4 MB one.
    std::unique_ptr<EnemyBulletPool> pool = tables.enemy_bullets.Release();
    pool->Clear();
    tables = RunTables(std::move(pool));
    tables.patterns.origin_x = kept.origin_x;
    tables.patterns.origin_y = kept.origin_y;
}

void SetUpRunTables(RunTables& t) {
    t.background_scroll = 0;
    t.player.y = 240.0f;
    t.player.x = 240.0f;
    t.player.weapon_mode = 0;
    t.player.armour_lost = 0;
    // Rez starts with 2 spare lives, every other character with 3.
    t.player.lives = t.player.character == kRez ? 2 : 3;
    t.player.bombs = 2;
    t.player.stage_frame = 0;
    EnemyTable& e = t.enemies;
    for (auto* column : {&e.bullet_next, &e.age, &e.y, &e.x, &e.hp}) {
        column->fill(0);
    }
    EnemyBulletPool& pool = *t.enemy_bullets;
    FillRows(pool.type, 0);
    FillRows(pool.angle, 0.0f);
    FillRows(pool.x, 0);
    FillRows(pool.y, 0);
}

}  // namespace telvo
