#pragma once
// The values each screen keeps between steps.
#include <cstdint>
#include <deque>

namespace virek {

enum ScreenId : std::int32_t {
    kScreenTitle = 0,
    kScreenIntro = 1,
    kScreenMatch = 2,
    kScreenResult = 3,
    kScreenQuit = 4,
};

enum MatchMode : std::int32_t {
    kModeFestival = 0,  // 180 seconds
    kModeMatch11 = 1,   // first to 11
    kModeMatch99 = 2,   // first to 99
};

struct MatchState {
    std::int32_t running = 0;
    std::int32_t in_play = 0;
    std::int32_t server = 0;  // 0 red, 1 blue
    std::int32_t serve_countdown = 0;
    std::int32_t go_countdown = 0;
    std::int32_t goal_flash_side = 0;  // 1 red conceded, 2 blue conceded
    std::int32_t goal_flash = 0;
    std::int32_t last_hitter = 0;  // 1 red, 2 blue
    std::int32_t time_left = 0;    // seconds plus one
    std::int32_t time_flash = 0;
    std::int32_t end_delay = 0;
    std::uint32_t last_tick = 0;  // not reset by StartMatch
    bool last_tick_taken = false;
};

struct TitleScreenState {
    std::int32_t firework_timer = 0;
    std::int32_t pulse = 0;
    std::int32_t title_y = 0;
    double wave = 0.0;
    std::int32_t cursor = 0;
    std::int32_t page = 0;   // 0 main, 1 settings, 2 start
    std::int32_t phase = 0;  // 0 dropping, 2 pause, 3 menu
    std::int32_t menu_latch = 0;
    std::int32_t sequence_index = 0;
    std::int32_t sequence_latch = 0;
};

struct IntroScreenState {
    std::int32_t page = 0;
    std::int32_t fade = 0;
};

struct ResultScreenState {
    std::int32_t phase = 0;
    std::int32_t heading_y = -128;
    std::int32_t winner_y = -128;
    std::int32_t blink = 0;
    std::int32_t exit_countdown = 0;
    std::int32_t enter_latch = 0;
    std::int32_t firework_timer = 0;
};

struct WelcomeParticle {
    std::int32_t x = 0;
    std::int32_t y = 0;
    double vx = 0.0;
    double vy = 0.0;
    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;
};

struct WelcomeScreenState {
    // Oldest particles give way beyond this many, so the toy can run for ever.
    static constexpr std::size_t kMaxParticles = 4096;

    std::int32_t hue = 0;
    std::int32_t mouse_x = 0;
    std::int32_t mouse_y = 0;
    std::int32_t motion_mode = 0;
    std::int32_t right_latch = 0;
    std::deque<WelcomeParticle> particles;
};

}  // namespace virek
