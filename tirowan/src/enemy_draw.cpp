// How an enemy looks: its picture (tinted red while the bomb touches the kinds it pushes), or,
// while it explodes, its flash growing and fading, drawn twice additively.
#include "enemy.h"
#include "framework/graphics_system.h"
#include "framework/sprite.h"
#include "screen_setup.h"

namespace tirowan {

void Enemy::Draw() const {
    // Finished enemies draw nothing, and so do enemies of a group that was loaded without
    // graphics.
    if (alive_ == 0 || graphics_ == nullptr) {
        return;
    }
    const EnemyTraits& traits = TraitsOf(kind_);
    // Half is half of the drawn size, so the picture is centred on (x, y).
    const double half = traits.big ? 64.0 : 32.0;
    const float size = traits.big ? 128.0f : 64.0f;

    if (explosion_timer_ == 0) {
        graphics_->SetBlendMode(framework::kBlendAlpha);
        if (traits.pushed) {
            if (hit_ == 1) {
                // The sprite is shared by the whole group, so pushed kinds set both colour and
                // alpha every draw: half-transparent red while hit, opaque white otherwise.
                sprite_->SetAlpha(128);
                sprite_->SetColor(255, 0, 0);
            } else {
                sprite_->SetAlpha(255);
                sprite_->SetColor(255, 255, 255);
            }
        } else {
            sprite_->SetAlpha(255);
        }
        sprite_->DrawWhole(static_cast<float>(x_ - half), static_cast<float>(y_ - half), 0.0f, size,
                           size);
        return;
    }

    const int t = explosion_timer_;
    graphics_->SetBlendMode(framework::kBlendAdditive);
    UseLinearFilter(*graphics_);
    // Brightness stays full while the timer is above 30, then fades in a straight line. For
    // example, t = 15 gives b = 0.5, which makes red 127 and green 48.
    const double b = t > 30 ? 1.0 : t * (1.0 / 30.0);
    flash_sprite_->SetColor(static_cast<std::uint8_t>(255 * b), static_cast<std::uint8_t>(96 * b),
                            static_cast<std::uint8_t>(traits.flash_blue * b));
    // The flash grows as the timer falls: 0 wide at t = 60, and 0.5 × 128 × 2.5 = 160 pixels
    // across at t = 30 for a small enemy, with big kinds twice that.
    const double g = (1.0 - t * (1.0 / 60.0)) * (traits.big ? 256.0 : 128.0) * 2.5;
    const float left = static_cast<float>(x_ - g / 2.0);
    const float top = static_cast<float>(y_ - g / 2.0);
    flash_sprite_->DrawWhole(left, top, 0.0f, static_cast<float>(g), static_cast<float>(g));
    flash_sprite_->DrawWhole(left, top, 0.0f, static_cast<float>(g), static_cast<float>(g));
    // Point filtering is set back after the linear-filtered flash.
    UsePointFilter(*graphics_);
}

}  // namespace tirowan
