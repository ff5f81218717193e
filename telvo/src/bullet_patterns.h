#pragma once
// The 37 numbered volleys the enemies fire: each call writes its bullets into the firing enemy's
// ring of the enemy bullet pool, from the enemy's bulletNext on.
#include <optional>

namespace telvo {

struct RunState;

inline constexpr int kPatternCount = 37;

// Numbers outside 1..37 and enemies outside 0..99 write nothing.
void SpawnBulletPattern(RunState& run, int pattern, int enemy);

// Degrees from the firing point toward the player, ties going to the left and upper side; none
// when the two coincide.
std::optional<double> AimAngle(int fx, int fy, float px, float py);

// An angle brought into [0, 360) and stored as a float that is never 360.0f.
float WrapAngle(double degrees);

}  // namespace telvo
