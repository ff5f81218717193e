#pragma once
// Test support: a fresh run with its tables and trigonometry, no window, no device, no sounds
// loaded (sound starts are still counted), for driving the Play steps one at a time. Stage 4 has
// no enemies, so whole Play frames run only what a test puts in the tables.
#include <memory>

#include "platform/crt.h"
#include "run_state.h"

namespace telvo::testing {

inline std::unique_ptr<RunState> NewPlayRun(std::int32_t character = kZozi) {
    auto run = std::make_unique<RunState>();
    FillTrigTables(run->trig);
    run->tables.player.character = character;
    run->tables.player.stage = 4;
    StartNewRun(*run);
    run->tables.player.running = 1;
    platform::crt::srand(1);
    return run;
}

// Places a live enemy in a slot.
inline void PutEnemy(RunTables& t, int slot, std::int32_t type, std::int32_t hp, std::int32_t x,
                     std::int32_t y) {
    const auto s = static_cast<std::size_t>(slot);
    t.enemies.type[s] = type;
    t.enemies.hp[s] = hp;
    t.enemies.x[s] = x;
    t.enemies.y[s] = y;
}

struct Bullet {
    std::int32_t type;
    std::int32_t x;
    std::int32_t y;
    float angle;
};

inline Bullet BulletAt(const RunTables& t, int row, int slot) {
    const EnemyBulletPool& p = *t.enemy_bullets;
    const auto r = static_cast<std::size_t>(row);
    const auto s = static_cast<std::size_t>(slot);
    return {p.type[r][s], p.x[r][s], p.y[r][s], p.angle[r][s]};
}

inline void PutBullet(RunTables& t, int row, int slot, std::int32_t type, std::int32_t x,
                      std::int32_t y, float angle) {
    EnemyBulletPool& p = *t.enemy_bullets;
    const auto r = static_cast<std::size_t>(row);
    const auto s = static_cast<std::size_t>(slot);
    p.type[r][s] = type;
    p.x[r][s] = x;
    p.y[r][s] = y;
    p.angle[r][s] = angle;
}

}  // namespace telvo::testing
