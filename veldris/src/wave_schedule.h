#pragma once
// Thirty waves of four enemies. A wave at T (schedule units) spawns at the instants
// (T + 500k) × 3.1415927 / 2 ms, k = 0..3, alternately along the two paths of its pattern.
// The only state is the battle's last spawn time: each pass looks at the window between it
// and now, spawns at most one enemy and moves the window's start to now.
#include <array>
#include <cstdint>

#include "enemy_spawner.h"

namespace veldris {

enum class WavePattern { A, B, C, D };

struct Wave {
    float time;  // schedule units
    WavePattern pattern;
};

extern const std::array<Wave, 30> kWaves;

// 70000 × 3.1415927 / 2 as a single-precision constant.
inline constexpr float kBattleEndMs = 109955.74f;

float SpawnInstant(float wave_time, int k);

// The pattern's first instant t with last_spawn < t < now: one enemy, last_spawn = now
// truncated, 1. No such instant: 0.
int RunPattern(WavePattern pattern, float wave_time, float now, std::int32_t* last_spawn,
               EnemySpawner* spawner, XMesh* mesh);

// The waves in table order until one spawns (1); else, once the end instant lies between
// last_spawn and now, state = 1, last_spawn = now and 1; else 0.
int RunWaveSchedule(std::int32_t now_ms, std::int32_t* last_spawn, std::int32_t* state,
                    EnemySpawner* spawner, XMesh* mesh);

}  // namespace veldris
