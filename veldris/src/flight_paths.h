#pragma once
// Where an enemy is at its age: u = age / 500, s = 2u − 10; z falls 0.6 per unit of u.
#include <cstdint>

#include "enemy_craft.h"
#include "platform/gfx/math.h"

namespace veldris {

// Piecewise linear and continuous in s; pair A steps along them.
float PathProfileX(float s);
float PathProfileY(float s);

// The position of each path at an age in ms.
using PathPosition = platform::gfx::Vector3 (*)(std::int32_t age);
platform::gfx::Vector3 PathA1(std::int32_t age);
platform::gfx::Vector3 PathA2(std::int32_t age);
platform::gfx::Vector3 PathB1(std::int32_t age);
platform::gfx::Vector3 PathB2(std::int32_t age);
platform::gfx::Vector3 PathC1(std::int32_t age);
platform::gfx::Vector3 PathC2(std::int32_t age);
platform::gfx::Vector3 PathD1(std::int32_t age);
platform::gfx::Vector3 PathD2(std::int32_t age);
platform::gfx::Vector3 PathE1(std::int32_t age);
platform::gfx::Vector3 PathE2(std::int32_t age);

// The flight paths: each sets the enemy's position (and its box's) for its age.
void FlightPathA1(EnemyCraft* enemy);
void FlightPathA2(EnemyCraft* enemy);
void FlightPathB1(EnemyCraft* enemy);
void FlightPathB2(EnemyCraft* enemy);
void FlightPathC1(EnemyCraft* enemy);
void FlightPathC2(EnemyCraft* enemy);
void FlightPathD1(EnemyCraft* enemy);
void FlightPathD2(EnemyCraft* enemy);
// Never used by the schedule.
void FlightPathE1(EnemyCraft* enemy);
void FlightPathE2(EnemyCraft* enemy);

// Motions of another shape that nothing uses: a circle of radius 2 at z ≈ 8 turning about z,
// and a parabola (z = 0); both turned by the base matrix.
void SpiralMotion(platform::gfx::Matrix* out_matrix, platform::gfx::Vector3* out_position,
                  const platform::gfx::Matrix& base, float t);
void ParabolaMotion(platform::gfx::Matrix* out_matrix, platform::gfx::Vector3* out_position,
                    const platform::gfx::Matrix& base, float t);

}  // namespace veldris
