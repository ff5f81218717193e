#pragma once
// The stage step's own globals: spawning, the stage end, the boss warning banner and the bosses'
// variables. All 0 at the start of every run.
#include <array>
#include <cstdint>

namespace telvo {

inline constexpr std::int32_t kStagePlaying = 0;
inline constexpr std::int32_t kStageWonEnding = 1;
inline constexpr std::int32_t kStageFadeRequested = 2;

struct StageState {
    std::int32_t next_spawn = 0;  // the slot the next spawn takes; slots are not reused in a run
    std::int32_t stage_won = kStagePlaying;
    std::int32_t stage_end_timer = 0;
    std::int32_t banner_band = 0;  // k: the challenger.dds band the banner shows
    // Stage 1's boss: the first form and its emitter share the volley clock.
    std::int32_t boss_volley_period = 0;
    std::int32_t boss_volley_counter = 0;
    std::int32_t boss_laser_cycle = 0;
    std::int32_t boss_emitter_spawned = 0;
    // Stage 3's boss: the slots of the first form's two emitters (-1: the spawn was dropped).
    std::array<std::int32_t, 2> boss_emitter_slots{};
};

}  // namespace telvo
