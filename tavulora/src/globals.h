#pragma once
// Everything the game keeps between frames, in one object so that each run starts fresh. The
// fields carry the game's own names and start with the values the game gives them.
#include <array>
#include <cstdint>

namespace tavulora {

enum GameState : std::int32_t {
    kPlay = 0,
    kFailed = 1,
    kStageClear = 2,
    kMenu = 3,
    kQuit = 4,
    kSettingRefused = 5,
    kSettingChanged = 6,
};

inline constexpr int kCatCount = 10;
inline constexpr int kRepeatReload = 10;

struct Cat {
    std::int32_t x = 0;  // top left of the 64 x 64 picture
    std::int32_t y = 0;
    std::uint8_t drift = 0;
};

struct Catcher {
    std::int32_t x = 0;  // 32 ... 512 once placed; the bar is 128 x 12
    std::int32_t y = 0;
};

struct Globals {
    std::int32_t game_state = kMenu;

    // Keys and menus.
    std::array<std::uint8_t, 256> keyboard{};
    std::int32_t repeat_delay = kRepeatReload;
    std::int32_t menu_page = 1;  // 1 title, 2 options
    std::int32_t menu_cursor = 1;
    std::int32_t play_mode = 1;  // 1 normal, 2 timed
    std::int32_t difficulty = 1;
    std::int32_t fail_choice = 1;  // 1 retry, 2 title
    std::int32_t catcher_slide = 0;

    // Play.
    std::array<Cat, kCatCount> cats{};
    Catcher catcher;
    std::int32_t score = 0;
    std::int32_t pending_points = 0;
    std::int32_t stage_base = 0;
    std::int32_t stage = 0;
    std::int32_t stages_cleared = 0;
    std::int32_t miss_gauge = 0;
    std::int32_t recovery_frames = 0;
    std::int32_t recovery_granted = 0;
    std::int32_t second_tick = 60;
    std::int32_t elapsed_seconds = 0;
    std::int32_t timed_clock = 0;
    // A new game's value: at 0 the first Menu frame would start a stage and skip the title.
    std::int32_t clear_countdown = 50;
    std::int32_t fail_countdown = 0;
    std::int32_t result_stage_value = 0;
    std::int32_t cats_placed = 0;
    std::int32_t catcher_ready = 0;

    // Display digits, most significant first.
    std::array<std::int32_t, 6> score_digits{};
    std::array<std::int32_t, 6> base_digits{};
    std::array<std::int32_t, 3> bonus_digits{};
    std::array<std::int32_t, 4> stage_digits{};
    std::array<std::int32_t, 3> clock_digits{};
};

}  // namespace tavulora
