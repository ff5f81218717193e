/*
 * The bottom score bar. Load keeps the graphics system and window and loads the sprite, bar quad
 * and font. Reset restarts the clock. Each Update ticks the clock down once per elapsed real
 * second and moves one CountUpStep from pending_ into shown_. Draw renders the bar with the score
 * and time. AddScore only grows pending_, so points appear gradually over later Updates.
 */
#include "score_panel.h"

#include <cstdio>

#include "platform/clock.h"
#include "round_rules.h"

namespace tirowan {

int ScorePanel::Load(framework::GraphicsSystem* graphics, platform::WindowHandle window) {
    graphics_ = graphics;
    window_ = window;
    sprite_.LoadTexture(graphics->GetDevice(), "data\\information.png");
    sprite_.SetTextureSize(32, 32);
    bar_.Init(graphics->GetDevice());
    font_.Load(graphics, window);
    return 0;
}

void ScorePanel::Reset() {
    time_left_ = kRoundSeconds;
    shown_ = 0;
    pending_ = 0;
    clock_start_ = platform::GetTime();
}

int ScorePanel::Update() {
    // The uint32 subtraction wraps modulo 2^32, so the difference stays right when the millisecond
    // counter rolls over.
    const std::uint32_t now = platform::GetTime();
    // The second restarts when it is noticed, so small delays add up.
    if (now - clock_start_ >= 1000u) {
        --time_left_;
        clock_start_ = now;
    }
    if (pending_ > 0) {
        // For pending 345 the panel moves 100 per call until pending drops below 100.
        const int step = CountUpStep(pending_);
        shown_ += step;
        pending_ -= step;
    }
    // The cap keeps the eight-digit field from ever needing a ninth digit.
    if (shown_ >= kMaxShownScore) {
        shown_ = kMaxShownScore;
    }
    return 0;
}

int ScorePanel::Draw() {
    graphics_->SetBlendMode(framework::kBlendAlpha);
    bar_.SetColor(0, 0, 0);
    bar_.SetAlpha(192);
    bar_.SetAngle(0.0f);
    bar_.Draw(0.0f, 430.0f, 0.0f, 640.0f, 50.0f);
    font_.SetPitch(24);
    char text[16];
    // 16 bytes hold the eight digits of a capped score and the terminator.
    std::snprintf(text, sizeof text, "%08d", shown_);
    font_.DrawText(420, 440, text, kFontWhite);
    font_.DrawText(280, 440, "SCORE", kFontWhite);
    std::snprintf(text, sizeof text, "%03d", time_left_);
    font_.DrawText(140, 440, text, kFontWhite);
    font_.DrawText(30, 440, "TIME", kFontWhite);
    return 0;
}

}  // namespace tirowan
