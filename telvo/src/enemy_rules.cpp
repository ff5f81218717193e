/*
 * Implements the shared enemy helpers over the enemy table's per-slot hp, x, y, type and age
 * arrays. Spawning, form changes and the death countdown all place explosion markers through
 * SpawnEnemy.
 */
#include "enemy_rules.h"

#include "bullet_patterns.h"
#include "enemy_bullets.h"
#include "run_state.h"

namespace telvo {

bool IsEnemySlot(int slot) {
    return slot >= 0 && slot < kEnemySlots;
}

int SpawnEnemy(RunState& run, std::int32_t hp, std::int32_t x, std::int32_t y, std::int32_t type) {
    std::int32_t& next = run.stage.next_spawn;
    if (!IsEnemySlot(next)) {
        return -1;
    }
    // Slots are handed out upward from next_spawn, and RemoveEnemy does not move it back, so this
    // code never reuses a freed slot.
    const int slot = next++;
    EnemyTable& e = run.tables.enemies;
    e.hp[slot] = hp;
    e.x[slot] = x;
    e.y[slot] = y;
    e.type[slot] = type;
    return slot;
}

void RemoveEnemy(RunState& run, int slot) {
    EnemyTable& e = run.tables.enemies;
    e.age[slot] = 0;
    e.hp[slot] = 0;
    e.type[slot] = 0;
}

void DrawEnemy(RunState& run, int slot, int dx, int dy, int row) {
    const EnemyTable& e = run.tables.enemies;
    run.graphics.DrawInBatch(Slot::Enemy, row, static_cast<float>(e.x[slot] - dx),
                             static_cast<float>(e.y[slot] - dy));
}

void FireVolley(RunState& run, int slot, std::initializer_list<int> patterns,
                std::optional<SoundId> sound) {
    for (const int pattern : patterns) {
        SpawnBulletPattern(run, pattern, slot);
    }
    if (sound) {
        run.sounds.Play(*sound);
    }
}

void StepExplosionMarker(RunState& run, int slot) {
    std::int32_t& age = run.tables.enemies.age[slot];
    if (age == 0) {
        run.sounds.Play(SoundId::Explosion);
    }
    ++age;
}

void FormChange(RunState& run, int slot, std::int32_t new_type, std::int32_t new_hp) {
    EnemyTable& e = run.tables.enemies;
    ClearEnemyBullets(run, slot);
    SpawnEnemy(run, kExplosionStartHp, e.x[slot], e.y[slot], kExplosionMarker);
    e.type[slot] = new_type;
    e.hp[slot] = new_hp;
    e.age[slot] = -1;
}

void DeathCountdownStep(RunState& run, int slot, bool clear_two_after) {
    EnemyTable& e = run.tables.enemies;
    std::int32_t& hp = e.hp[slot];
    const std::int32_t x = e.x[slot];
    const std::int32_t y = e.y[slot];
    // Each call moves hp down one band, and the bands' ranges allow for damage taken between
    // calls. From 100000 the first call bursts a marker at (x - 4, y - 8) and sets 90000. The next
    // bursts one at (x + 6, y - 6) and sets 80000, and the third bursts one at (x + 8, y + 4) and
    // sets 70000. The fourth call wins the stage, and an hp between bands, such as 92000, does
    // nothing.
    if (hp >= 65000 && hp <= 70000) {
        hp = -1;
        run.stage.stage_won = kStageWonEnding;
        if (clear_two_after) {
            ClearEnemyBullets(run, slot);
            ClearEnemyBullets(run, slot + 2);  // out-of-range slots clear nothing
        }
    } else if (hp >= 75000 && hp <= 80000) {
        SpawnEnemy(run, kExplosionStartHp, x + 8, y + 4, kExplosionMarker);
        hp = 70000;
    } else if (hp >= 85000 && hp <= 90000) {
        SpawnEnemy(run, kExplosionStartHp, x + 6, y - 6, kExplosionMarker);
        hp = 80000;
    } else if (hp >= 95000 && hp <= 100000) {
        SpawnEnemy(run, kExplosionStartHp, x - 4, y - 8, kExplosionMarker);
        hp = 90000;
    }
}

}  // namespace telvo
