// The welcome screen: a mouse toy that replaces the title once the hidden sequence was typed.
// Left button sprays coloured squares, right button cycles how they move.
#include <cmath>

#include "framework/random_range.h"
#include "input.h"
#include "paddle_game.h"
#include "platform/keys.h"
#include "platform/window.h"
#include "welcome_particles.h"

namespace virek {
namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr int kSquare = 16;
constexpr int kHalfSquare = kSquare / 2;

}  // namespace

int PaddleGame::UpdateWelcome() {
    WelcomeScreenState& w = welcome_;
    w.hue = (w.hue + 1) % 128;

    platform::Point mouse;
    platform::GetCursorPos(&mouse);
    platform::ScreenToClient(graphics_.GetWindowHandle(), &mouse);
    w.mouse_x = mouse.x;
    w.mouse_y = mouse.y;

    if (IsKeyHeld(platform::kVkLButton)) {
        WelcomeParticle p;
        p.x = w.mouse_x;
        p.y = w.mouse_y;
        p.red = static_cast<std::int32_t>(framework::RandomRange(0, 255));
        p.green = static_cast<std::int32_t>(framework::RandomRange(0, 255));
        p.blue = static_cast<std::int32_t>(framework::RandomRange(0, 255));
        const double a = framework::RandomRange(0, kTwoPi);
        p.vx = framework::RandomRange(3, 6) * std::cos(a);
        p.vy = framework::RandomRange(3, 6) * std::sin(a);
        AddWelcomeParticle(w.particles, p);
    }

    if (IsKeyHeld(platform::kVkRButton)) {
        if (w.right_latch == 0) {
            w.motion_mode = (w.motion_mode + 1) % 3;
            w.right_latch = 1;
        }
    } else {
        w.right_latch = 0;
    }

    MoveWelcomeParticles(w.particles, w.motion_mode);
    return 0;
}

int PaddleGame::DrawWelcome() {
    const WelcomeScreenState& w = welcome_;
    // In the blend state the previous frame left (additive), so the font's alpha plays no part.
    font_.SetColor(w.hue, 0, 0);
    font_.DrawString("WELCOME", 145, 32, 8, 8, 50);

    // The cursor square keeps the colour the shared quad last had.
    graphics_.SetBlendMode(framework::kBlendOpaque);
    fade_quad_.Draw(static_cast<float>(w.mouse_x - kHalfSquare),
                    static_cast<float>(w.mouse_y - kHalfSquare), 0, kSquare, kSquare);

    graphics_.SetBlendMode(framework::kBlendAdditive);
    for (const WelcomeParticle& p : w.particles) {
        fade_quad_.SetColor(p.red, p.green, p.blue);
        if (IsWelcomeParticleVisible(p)) {  // far-off squares are not handed to the device
            fade_quad_.Draw(static_cast<float>(p.x - kHalfSquare),
                            static_cast<float>(p.y - kHalfSquare), 0, kSquare, kSquare);
        }
    }
    return 0;
}

}  // namespace virek
