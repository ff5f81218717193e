/*
 * Draws the core's HP bar and drives its blink and drain. Draw records the actual HP and renders
 * from shown_hp_. The next Update lowers shown_hp_ by 1 toward that value, so the bar trails the
 * real HP by one per step and rises only through Reset.
 */
#include "hp_gauge.h"

namespace tirowan {

namespace {

constexpr int kBarFullWidth = 118;
constexpr int kBlinkStep = 8;
// The low-HP threshold as a single-precision value widened to double.
constexpr double kLowHpFraction = static_cast<double>(0.3f);

}  // namespace

int GaugeBarWidth(int shown_hp) {
    // Truncating the lost part rounds the width up: 50 HP gives 59, 1 HP gives 2 (116 lost), and 0
    // HP gives 0.
    const int lost = static_cast<int>((1.0 - shown_hp * 0.01) * kBarFullWidth);
    return kBarFullWidth - lost;
}

int HpGauge::Load(framework::GraphicsSystem* graphics) {
    graphics_ = graphics;
    sprite_.LoadTexture(graphics->GetDevice(), "data\\gage.png");
    sprite_.SetTextureSize(128, 128);
    font_.Load(graphics, nullptr);
    return 0;
}

void HpGauge::Reset() {
    actual_hp_ = 100;
    shown_hp_ = 100;
}

int HpGauge::Update() {
    // A triangle wave that climbs 8 per step to 255, then falls to 0, taking about 64 steps per
    // cycle.
    if (blink_falling_ == 0) {
        blink_alpha_ += kBlinkStep;
        if (blink_alpha_ > 254) {
            blink_alpha_ = 255;
            blink_falling_ = 1;
        }
    } else {
        blink_alpha_ -= kBlinkStep;
        if (blink_alpha_ < 1) {
            blink_alpha_ = 0;
            blink_falling_ = 0;
        }
    }
    if (shown_hp_ > actual_hp_) {
        --shown_hp_;
    }
    return 0;
}

int HpGauge::Draw(int x, int y, int hp) {
    actual_hp_ = hp;
    const float w = static_cast<float>(GaugeBarWidth(shown_hp_));
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    graphics_->SetBlendMode(framework::kBlendAlpha);
    sprite_.SetAngle(0.0f);
    sprite_.SetAlpha(255);
    sprite_.Draw(fx, fy, 0.0f, 128.0f, 28.0f, 0.0f, 28.0f, 128.0f, 28.0f);
    sprite_.Draw(fx + 5.0f, fy + 5.0f, 0.0f, w, 18.0f, 5.0f, 5.0f, w, 18.0f);
    // 30 HP gives 0.3, which is below the widened threshold of about 0.30000001, so the bar blinks
    // at 30 but not at 31.
    if (shown_hp_ * 0.01 <= kLowHpFraction) {
        sprite_.SetAlpha(static_cast<std::uint8_t>(blink_alpha_));
        sprite_.Draw(fx + 5.0f, fy + 5.0f, 0.0f, w, 18.0f, 5.0f, 33.0f, w, 18.0f);
    }
    font_.SetPitch(24);
    font_.DrawText(x - 64, y - 2, "HP", kFontBright);
    return 0;
}

}  // namespace tirowan
