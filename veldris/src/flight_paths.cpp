/*
 * Turns an age in milliseconds into a position for each enemy path, and wires each path into a
 * flight-path function. U scales the age to u, and S maps u to s. Pair A reads the piecewise
 * profiles of s, while pairs B to E use u directly with lines, sines and cosines. Follow reads the
 * enemy's age and sets its position, which also moves its box. The two motion functions write an
 * orientation and a position from a base matrix and a time.
 */
#include "flight_paths.h"

#include <cmath>

namespace veldris {

namespace gfx = platform::gfx;

namespace {

float U(std::int32_t age) {
    // For example, 1000 ms gives u = 2.
    return static_cast<float>(age) / 500.0f;
}

float S(std::int32_t age) {
    // s starts at −10 at age 0; age 5000 gives u = 10 and s = 10.
    return 2.0f * U(age) - 10.0f;
}

}  // namespace

float PathProfileX(float s) {
    if (s < 4) {
        // s = −10 (age 0) gives −6, and s = 2 gives 0.
        return s / 2 - 1;
    }
    if (s < 6) {
        return 1;
    }
    if (s < 10) {
        return (10 - s) / 2 - 1;
    }
    if (s < 12) {
        return -1;
    }
    // For example, s = 16 gives 1.
    return (s - 12) / 2 - 1;
}

float PathProfileY(float s) {
    if (s < 4) {
        return 1;
    }
    if (s < 6) {
        return (6 - s) / 2;
    }
    if (s < 10) {
        return 0;
    }
    if (s < 12) {
        // For example, s = 11 gives −0.5.
        return (12 - s) / 2 - 1;
    }
    return -1;
}

gfx::Vector3 PathA1(std::int32_t age) {
    const float s = S(age);
    // At age 5000 (s = 10, u = 10), X is −1 and Y is 0, giving the position (−1, 0.5, 8).
    return {PathProfileX(s), PathProfileY(s) + 0.5f, 14 - 0.6f * U(age)};
}
gfx::Vector3 PathA2(std::int32_t age) {
    const float s = S(age);
    // This mirrors A1 in x and y and sits half a unit further along z.
    return {-PathProfileX(s), -PathProfileY(s) - 0.5f, 14.5f - 0.6f * U(age)};
}
gfx::Vector3 PathB1(std::int32_t age) {
    const float u = U(age);
    // x crosses from −8 at age 0 to 8 at age 8000, by which time z is 13 − 9.6 = 3.4.
    return {u - 8, 0.8f, 13 - 0.6f * u};
}
gfx::Vector3 PathB2(std::int32_t age) {
    const float u = U(age);
    // This is B1 mirrored in x and y.
    return {8 - u, -0.8f, 13 - 0.6f * u};
}
gfx::Vector3 PathC1(std::int32_t age) {
    const float u = U(age);
    // y climbs from −4; at age 4000 (u = 8), y = 4 and z = 10.2.
    return {0.8f, u - 4, 15 - 0.6f * u};
}
gfx::Vector3 PathC2(std::int32_t age) {
    const float u = U(age);
    return {-0.8f, u - 4, 15 - 0.6f * u};
}
gfx::Vector3 PathD1(std::int32_t age) {
    const float u = U(age);
    // x falls from 8 while y swings by sin u around −0.8.
    return {8 - u, -0.8f - std::sin(u), 13 - 0.6f * u};
}
gfx::Vector3 PathD2(std::int32_t age) {
    const float u = U(age);
    return {u - 8, 0.8f + std::sin(u), 15 - 0.6f * u};
}
gfx::Vector3 PathE1(std::int32_t age) {
    const float u = U(age);
    // This traces a circle of radius 1 in x–y, making one turn every 2π units of u, which is about
    // 3142 ms.
    return {std::cos(u), std::sin(u), 18 - 0.6f * u};
}
gfx::Vector3 PathE2(std::int32_t age) {
    const float u = U(age);
    return {-std::cos(u), std::sin(u), 17 - 0.6f * u};
}

namespace {

template <PathPosition Position>
void Follow(EnemyCraft* enemy) {
    // The age comes from the enemy's timer, and SetPosition moves the box along with the enemy.
    enemy->SetPosition(Position(enemy->GetAge()));
}

}  // namespace

void FlightPathA1(EnemyCraft* enemy) {
    Follow<PathA1>(enemy);
}
void FlightPathA2(EnemyCraft* enemy) {
    Follow<PathA2>(enemy);
}
void FlightPathB1(EnemyCraft* enemy) {
    Follow<PathB1>(enemy);
}
void FlightPathB2(EnemyCraft* enemy) {
    Follow<PathB2>(enemy);
}
void FlightPathC1(EnemyCraft* enemy) {
    Follow<PathC1>(enemy);
}
void FlightPathC2(EnemyCraft* enemy) {
    Follow<PathC2>(enemy);
}
void FlightPathD1(EnemyCraft* enemy) {
    Follow<PathD1>(enemy);
}
void FlightPathD2(EnemyCraft* enemy) {
    Follow<PathD2>(enemy);
}
void FlightPathE1(EnemyCraft* enemy) {
    Follow<PathE1>(enemy);
}
void FlightPathE2(EnemyCraft* enemy) {
    Follow<PathE2>(enemy);
}

void SpiralMotion(gfx::Matrix* out_matrix, gfx::Vector3* out_position, const gfx::Matrix& base,
                  float t) {
    // The circle completes one turn every 2π × 500 ≈ 3142 ms. The spin angle is t/16 degrees
    // converted to radians, so t = 1600 gives 100°, about 1.745 rad.
    const float u = t / 500;
    *out_position =
        gfx::Vec3TransformNormal({2 * std::cos(u), 2 * std::sin(u), 0.1f * std::sin(u) + 8}, base);
    *out_matrix = gfx::MatrixMultiply(gfx::MatrixRotationZ(t / 16 / 180 * 3.141592f), base);
}

void ParabolaMotion(gfx::Matrix* out_matrix, gfx::Vector3* out_position, const gfx::Matrix& base,
                    float t) {
    // t = 0 gives v = −2 and the position (−2, 4, 0) before turning; v reaches 0 at t = 2000,
    // which puts the point at the origin.
    const float v = t / 1000 - 2;
    *out_position = gfx::Vec3TransformNormal({v, v * v, 0}, base);
    *out_matrix = base;
}

}  // namespace veldris
