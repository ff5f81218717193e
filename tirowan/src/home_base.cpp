/*
 * Keeps the core's HP, spin angle and hit flash. Reset restores full HP at a position, Update
 * turns the core one degree per step and runs down the flash, Hit costs HP and restarts the flash,
 * and Draw renders it.
 */
#include "home_base.h"
#include "screen_setup.h"

namespace tirowan {

int HomeBase::Load(framework::GraphicsSystem* graphics, platform::WindowHandle window) {
    graphics_ = graphics;
    window_ = window;
    sprite_.LoadTexture(graphics->GetDevice(), "data\\base.png");
    sprite_.SetTextureSize(128, 128);
    gauge_sprite_.LoadTexture(graphics->GetDevice(), "data\\gage.png");
    gauge_sprite_.SetTextureSize(128, 128);
    return 0;
}

void HomeBase::Reset(int x, int y) {
    hp_ = kCoreFullHp;
    angle_ = 0.0;
    hit_timer_ = 0;
    x_ = x;
    y_ = y;
    radius_ = 32.0;
}

int HomeBase::Update() {
    angle_ += 1.0;
    if (angle_ >= 360.0) {
        angle_ -= 360.0;
    }
    if (hit_timer_ > 0) {
        --hit_timer_;
    }
    return 0;
}

int HomeBase::Draw() {
    graphics_->SetBlendMode(framework::kBlendAlpha);
    sprite_.SetAngle(static_cast<float>(angle_));
    // Linear filtering is used for the rotated sprite and switched back to point filtering for
    // whatever is drawn after it.
    UseLinearFilter(*graphics_);
    sprite_.SetAlpha(255);
    sprite_.SetColor(255, 255, 255);
    const float left = static_cast<float>(x_ - 64.0);
    const float top = static_cast<float>(y_ - 64.0);
    sprite_.DrawWhole(left, top, 0.0f, 128.0f, 128.0f);
    if (hit_timer_ > 0) {
        // Alpha falls from 255 at timer 20 (20 x 12.75) to 12 at timer 1.
        sprite_.SetAlpha(static_cast<std::uint8_t>(hit_timer_ * 12.75));
        sprite_.SetColor(255, 0, 0);
        sprite_.DrawWhole(left, top, 0.0f, 128.0f, 128.0f);
    }
    UsePointFilter(*graphics_);
    return 0;
}

void HomeBase::Hit() {
    hit_timer_ = kCoreHitFlashSteps;
    hp_ -= kCoreHitCost;
    // From 100 HP, 33 hits leave 1 and the 34th clamps to 0.
    if (hp_ < 1) {
        hp_ = 0;
    }
}

}  // namespace tirowan
