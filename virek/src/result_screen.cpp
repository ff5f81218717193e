// The result: the heading and the winner drop in, fireworks, Enter fades back to the title.
#include "input.h"
#include "paddle_game.h"
#include "platform/keys.h"

namespace virek {
namespace {

// Runs the result screen in phases. Phase 0 arms the timers, 1 drops the heading 1 pixel a step
// from -128 to 48, 2 drops the winner from -128 to 192, and 3 waits for Enter. enter_latch makes
// each press count once, and a press in phase 3 starts a 60-step fade back to the title. The
// blinking winner and the fireworks run on every step in all phases.
constexpr std::int32_t kHeadingRestY = 48;
constexpr std::int32_t kWinnerRestY = 192;
constexpr std::int32_t kExitSteps = 60;
constexpr std::int32_t kBlinkStep = 4;

}  // namespace

int PaddleGame::ResetResult() {
    result_.phase = 0;
    result_.heading_y = -128;
    result_.winner_y = -128;
    result_.blink = 0;
    result_.exit_countdown = 0;
    return 0;
}

int PaddleGame::UpdateResult() {
    ResultScreenState& r = result_;
    const bool enter = IsKeyHeld(platform::kVkReturn);
    switch (r.phase) {
        case 0:
            r.firework_timer = 60;
            r.heading_y = -128;
            r.winner_y = -128;
            r.exit_countdown = 0;
            r.phase = 1;
            break;
        case 1:
        case 2:
            // Example: the heading takes 176 steps to come to rest, and the winner 320 more.
            if (r.phase == 1) {
                ++r.heading_y;
                if (r.heading_y >= kHeadingRestY) {
                    r.heading_y = kHeadingRestY;
                    r.phase = 2;
                }
            } else {
                ++r.winner_y;
                if (r.winner_y >= kWinnerRestY) {
                    r.winner_y = kWinnerRestY;
                    r.phase = 3;
                }
            }
            // A fresh press skips straight to phase 3 with both texts at rest. The latch is
            // released only in phase 3, so that press must be let go before another press can
            // start the exit.
            if (enter) {
                if (r.enter_latch == 0) {
                    r.phase = 3;
                    r.heading_y = kHeadingRestY;
                    r.winner_y = kWinnerRestY;
                }
                r.enter_latch = 1;
            }
            break;
        case 3:
            if (enter) {
                // Later presses do not restart a countdown that is already running.
                if (r.enter_latch == 0 && r.exit_countdown == 0) {
                    r.exit_countdown = kExitSteps;
                }
                r.enter_latch = 1;
            } else {
                r.enter_latch = 0;
            }
            break;
        default:
            break;
    }

    if (r.exit_countdown > 0) {
        --r.exit_countdown;
        if (r.exit_countdown == 0) {
            ResetTitle();
            screen_ = kScreenTitle;
            sparks_.Clear();
        }
    }

    // The blink runs 0, 4, ... 252, then 256 wraps to 0, giving a 64-step cycle.
    r.blink += kBlinkStep;
    if (r.blink >= 255) {
        r.blink = 0;
    }

    // The first firework comes after 60 steps, then one every 30.
    --r.firework_timer;
    if (r.firework_timer <= 0) {
        r.firework_timer = 30;
        SpawnFirework(sparks_, 24);
    }
    sparks_.Update();
    return 0;
}

int PaddleGame::DrawResult() {
    BeginFrame(kClearNearBlack, true);
    graphics_.SetBlendMode(framework::kBlendOpaque);
    font_.SetColor(255, 255, 255);
    font_.SetAlpha(255);
    font_.DrawString("RESULT", 104, result_.heading_y, 16, 16, 72);

    graphics_.SetBlendMode(framework::kBlendAlpha);
    font_.SetAlpha(static_cast<std::uint8_t>(result_.blink));
    // Points are goals conceded: fewer wins.
    const std::int32_t red = red_.GetPoints();
    const std::int32_t blue = blue_.GetPoints();
    if (red == blue) {
        font_.SetColor(255, 255, 255);
        font_.DrawString("DRAW", 176, result_.winner_y, 16, 16, 72);
    } else if (blue > red) {
        font_.SetColor(255, 16, 16);
        font_.DrawString("RED WIN", 68, result_.winner_y, 12, 12, 72);
    } else {
        font_.SetColor(16, 16, 255);
        font_.DrawString("BLUE WIN", 32, result_.winner_y, 12, 12, 72);
    }

    graphics_.SetBlendMode(framework::kBlendAdditive);
    sparks_.Draw();
    if (result_.phase == 3) {
        font_.SetColor(255, 255, 255);
        font_.SetAlpha(255);
        font_.DrawString("PUSH ENTER", 170, 416, 6, 6, 30);
    }
    if (result_.exit_countdown > 0) {
        graphics_.SetBlendMode(framework::kBlendAlpha);
        fade_quad_.SetColor(0, 0, 0);
        // Alpha is 255 - countdown * 4.25: 60 gives 0, 30 gives 127, and 1 gives 250.
        fade_quad_.SetAlpha(static_cast<std::uint8_t>(
            static_cast<std::int32_t>(255 - result_.exit_countdown * 4.25)));
        fade_quad_.Draw(0, 0, 0, 640, 480);
    }
    EndFrame();
    return 0;
}

}  // namespace virek
