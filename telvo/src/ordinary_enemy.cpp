/*
 * Runs table-driven enemies. FindKind picks the kind for an enemy's type, and StepOrdinaryEnemy
 * applies that kind's steps to one enemy slot each frame.
 */
#include "ordinary_enemy.h"

#include "bullet_patterns.h"
#include "enemy_rules.h"
#include "run_state.h"

namespace telvo {

namespace {

// All conditions must hold. For example, first_age 60 with every 30 applies at ages 60, 90, 120
// and so on.
bool Applies(const KindStep& s, std::int32_t age) {
    return age >= s.first_age && age <= s.last_age && (s.at < 0 || age == s.at) &&
           (s.every <= 0 || age % s.every == 0);
}

}  // namespace

// Linear search: the first kind with that type wins, and null means none.
const OrdinaryKind* FindKind(std::span<const OrdinaryKind> kinds, std::int32_t type) {
    for (const OrdinaryKind& kind : kinds) {
        if (kind.type == type) {
            return &kind;
        }
    }
    return nullptr;
}

void StepOrdinaryEnemy(RunState& run, int slot, const OrdinaryKind& kind) {
    EnemyTable& e = run.tables.enemies;
    if (e.age[slot] == kind.removal_age) {
        RemoveEnemy(run, slot);
    }
    for (int i = 0; i < kind.step_count; ++i) {
        const KindStep& s = kind.steps[static_cast<std::size_t>(i)];
        if (!Applies(s, e.age[slot])) {
            continue;
        }
        e.x[slot] += s.dx;
        e.y[slot] += s.dy;
        // Steps without patterns only move. A firing step also moves by its dx and dy, which
        // default to 0.
        if (s.patterns[0] == 0) {
            continue;
        }
        if (s.sets_origin) {
            run.tables.patterns.origin_x = e.x[slot];
            run.tables.patterns.origin_y = e.y[slot];
        }
        // Each nonzero entry fires, in array order.
        for (const std::int8_t pattern : s.patterns) {
            if (pattern != 0) {
                SpawnBulletPattern(run, pattern, slot);
            }
        }
        if (s.sound) {
            run.sounds.Play(*s.sound);
        }
    }
    // The enemy is drawn before its age rises, so its first update sees age 0.
    DrawEnemy(run, slot, kind.draw_dx, kind.draw_dy, kind.row);
    ++e.age[slot];
}

}  // namespace telvo
