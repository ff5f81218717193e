#pragma once
// What each player shot type is: its speed, its picture, its box and damage; and the enemy
// boxes the shots are tested against.
#include <cstdint>
#include <optional>

namespace telvo {

struct HitBox {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// Strict on every side: touching edges do not overlap.
bool Overlap(const HitBox& a, const HitBox& b);

// Speed factor of the shot types that move; 0 for those that do not.
int ShotSpeed(std::int32_t type);

struct ShotPicture {
    int row;  // SpriteRectTable row of shooting_bullet1.dds
    int dx, dy;
};
std::optional<ShotPicture> ShotPictureOf(std::int32_t type);
// anm01.dds row of a spark (100..109).
int SparkRow(std::int32_t type);
// anm01.dds row of the fireball burst's frame (1..10).
int BurstRow(std::int32_t frame);

struct ShotDamage {
    HitBox box;
    std::int32_t damage;
};
// None for the fireball and the sparks.
std::optional<ShotDamage> ShotBoxAt(std::int32_t type, std::int32_t x, std::int32_t y);

// The enemy's box by kind; none for a kind that cannot be hit (no box of its own).
std::optional<HitBox> EnemyBoxAt(std::int32_t type, std::int32_t hp, std::int32_t x,
                                 std::int32_t y);

}  // namespace telvo
