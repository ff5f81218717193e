/*
 * Spawns the battle's enemies from a fixed table. Each pass scans the thirty waves in order, and
 * for each wave its four spawn instants. It spawns one enemy at the first instant that lies
 * strictly between the last spawn and now. When no spawn is due, the end instant is tested the
 * same way and ends the battle.
 */
#include "wave_schedule.h"

#include "flight_paths.h"

namespace veldris {

const std::array<Wave, 30> kWaves = {{
    {500, WavePattern::A},   {5000, WavePattern::B},  {7000, WavePattern::A},
    {9000, WavePattern::C},  {11000, WavePattern::A}, {14000, WavePattern::C},
    {16000, WavePattern::B}, {18000, WavePattern::A}, {20000, WavePattern::C},
    {22000, WavePattern::A}, {24000, WavePattern::A}, {26000, WavePattern::B},
    {28000, WavePattern::C}, {30000, WavePattern::A}, {32000, WavePattern::B},
    {34000, WavePattern::D}, {36000, WavePattern::A}, {38000, WavePattern::C},
    {40000, WavePattern::B}, {42000, WavePattern::D}, {44000, WavePattern::B},
    {46000, WavePattern::D}, {48000, WavePattern::A}, {50000, WavePattern::C},
    {52000, WavePattern::B}, {54000, WavePattern::A}, {56000, WavePattern::C},
    {58000, WavePattern::D}, {60000, WavePattern::D}, {62000, WavePattern::D},
}};

namespace {

struct PathPair {
    FlightPath first, second;
};

PathPair Paths(WavePattern pattern) {
    switch (pattern) {
        case WavePattern::A:
            return {FlightPathA1, FlightPathA2};
        case WavePattern::B:
            return {FlightPathB1, FlightPathB2};
        case WavePattern::C:
            return {FlightPathC1, FlightPathC2};
        case WavePattern::D:
            return {FlightPathD1, FlightPathD2};
    }
    // Reached only for a value outside the four enumerators.
    return {nullptr, nullptr};
}

// Both sides strict: a clock equal to an instant waits for the next pass.
bool Inside(std::int32_t last_spawn, float t, float now) {
    return static_cast<float>(last_spawn) < t && t < now;
}

}  // namespace

float SpawnInstant(float wave_time, int k) {
    // Schedule units are scaled by π/2 into battle milliseconds: T = 500 with k = 0 gives about
    // 785.4 ms, and k = 3 gives 2000 units, about 3141.6 ms.
    return (wave_time + 500.0f * static_cast<float>(k)) * 3.1415927f / 2.0f;
}

int RunPattern(WavePattern pattern, float wave_time, float now, std::int32_t* last_spawn,
               EnemySpawner* spawner, XMesh* mesh) {
    const PathPair paths = Paths(pattern);
    for (int k = 0; k < 4; ++k) {
        if (Inside(*last_spawn, SpawnInstant(wave_time, k), now)) {
            // Even k takes the pattern's first path, odd k the second.
            spawner->Spawn(0, mesh, k % 2 == 0 ? paths.first : paths.second);
            *last_spawn = static_cast<std::int32_t>(now);
            return 1;
        }
    }
    return 0;
}

int RunWaveSchedule(std::int32_t now_ms, std::int32_t* last_spawn, std::int32_t* state,
                    EnemySpawner* spawner, XMesh* mesh) {
    const auto now = static_cast<float>(now_ms);
    for (const Wave& wave : kWaves) {
        if (RunPattern(wave.pattern, wave.time, now, last_spawn, spawner, mesh) != 0) {
            return 1;
        }
    }
    // Tested only when no wave spawned this pass. The end lies past every spawn instant, the last
    // being (62000 + 1500) × π/2 ≈ 99745.6 ms.
    if (Inside(*last_spawn, kBattleEndMs, now)) {
        *state = 1;
        *last_spawn = static_cast<std::int32_t>(now);
        return 1;
    }
    return 0;
}

}  // namespace veldris
