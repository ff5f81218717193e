#pragma once
// The eight enemy kinds and what each one is made of.

namespace tirowan {

enum class EnemyKind {
    Enemy01,
    Enemy02,
    Enemy03,
    Enemy04,
    Enemy05,
    BigEnemy01,
    BigEnemy02,
    BigEnemy02Core,
};

inline constexpr int kEnemyKindCount = 8;

struct EnemyTraits {
    const char* picture;
    int picture_size;  // nominal texture size and drawn size
    double radius;
    double hp;
    int score;
    double speed;    // pixels per step
    bool pushed;     // pushed by the bomb and tinted red while it touches
    bool big;        // big explosion flash
    int flash_blue;  // blue of the flash colour at full strength
};

const EnemyTraits& TraitsOf(EnemyKind kind);

}  // namespace tirowan
