/*
 * Maps each enemy kind to its fixed traits through a table indexed by the enum's value, so the
 * rows must stay in the enum's order.
 */
#include "enemy_kind.h"

namespace tirowan {

namespace {

// Fields are in EnemyTraits order: picture, size, radius, HP, score, speed, pushed, big, flash
// blue. For example, Enemy04 has radius 32 and HP 20 and moves 0.25 pixels per step.
constexpr EnemyTraits kTraits[kEnemyKindCount] = {
    {"data\\enemy01.png", 64, 16.0, 1.0, 100, 0.5, false, false, 16},
    {"data\\enemy02.png", 64, 16.0, 1.0, 100, 0.5, false, false, 64},
    {"data\\enemy03.png", 64, 16.0, 1.0, 200, 1.0, false, false, 64},
    {"data\\enemy04.png", 64, 32.0, 20.0, 150, 0.25, true, false, 64},
    {"data\\enemy05.png", 64, 20.0, 1.0, 100, 0.25, true, false, 64},
    {"data\\bigenemy01.png", 128, 42.0, 20.0, 300, 0.25, true, true, 64},
    {"data\\bigenemy02.png", 128, 36.0, 25.0, 300, 0.25, true, true, 64},
    {"data\\bigenemy02_c.png", 64, 20.0, 1.0, 100, 1.0, false, false, 64},
};

}  // namespace

const EnemyTraits& TraitsOf(EnemyKind kind) {
    return kTraits[static_cast<int>(kind)];
}

}  // namespace tirowan
