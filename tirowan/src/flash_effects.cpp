/*
 * Keeps a list of expanding flashes. Add starts one with a 60-step timer and a random final size,
 * Update counts every timer down to 0, and Draw scales and dims each flash by the time left. Load
 * must come first, since Draw uses the graphics pointer it stores.
 */
#include "flash_effects.h"

#include "framework/random_range.h"

namespace tirowan {

int FlashEffects::Load(framework::GraphicsSystem* graphics) {
    graphics_ = graphics;
    sprite_.LoadTexture(graphics->GetDevice(), "data\\flash.png");
    sprite_.SetTextureSize(128, 128);
    return 0;
}

void FlashEffects::Add(double x, double y) {
    // The random float is cut to a whole number, so sizes are whole pixels.
    const int size = static_cast<int>(framework::RandomRange(128.0f, 512.0f));
    flashes_.push_back(Flash{x, y, kFlashSteps, size});
}

int FlashEffects::Update() {
    for (Flash& flash : flashes_) {
        if (flash.timer > 0) {
            --flash.timer;
        }
    }
    return 0;
}

int FlashEffects::Draw() {
    graphics_->SetBlendMode(framework::kBlendAdditive);
    for (const Flash& flash : flashes_) {
        // A spent flash is black, and black adds nothing: skip its (full-size) fill.
        if (flash.timer == 0) {
            continue;
        }
        // f falls from 1 to 0. At timer 30, a 256-pixel flash is drawn 128 pixels wide at grey
        // 127, centred on its point; at timer 60 it has no size at all.
        const double f = static_cast<double>(flash.timer) / kFlashSteps;
        const double s = flash.size * (1.0 - f);
        const auto grey = static_cast<std::uint8_t>(f * 255.0);
        sprite_.SetColor(grey, grey, grey);
        sprite_.DrawWhole(static_cast<float>(flash.x - s / 2.0),
                          static_cast<float>(flash.y - s / 2.0), 0.0f, static_cast<float>(s),
                          static_cast<float>(s));
    }
    return 0;
}

}  // namespace tirowan
