/*
 * Places six link sprites on the straight line from the screen centre to the bomb and draws them.
 * Load must run first, since it stores the graphics pointer that Draw uses and lays the links out
 * for a bomb resting on the centre.
 */
#include "chain.h"

namespace tirowan {

int Chain::Load(framework::GraphicsSystem* graphics, platform::WindowHandle window) {
    graphics_ = graphics;
    window_ = window;
    sprite_.LoadTexture(graphics->GetDevice(), "data\\chain.png");
    sprite_.SetTextureSize(32, 32);
    // With the bomb on the centre, every link lands on (320, 240).
    Update(320.0, 240.0);
    return 0;
}

void Chain::Update(double bomb_x, double bomb_y) {
    constexpr double kSixth = 1.0 / 6.0;
    for (int i = 0; i < kChainLinks; ++i) {
        links_[i].x = 320.0 + (bomb_x - 320.0) * i * kSixth;
        links_[i].y = 240.0 + (bomb_y - 240.0) * i * kSixth;
    }
}

int Chain::Draw() {
    graphics_->SetBlendMode(framework::kBlendAlpha);
    for (const ChainLink& link : links_) {
        // The 16-pixel offset is half of the 32-pixel sprite, so each link is drawn centred on its
        // point.
        sprite_.DrawWhole(static_cast<float>(link.x - 16.0), static_cast<float>(link.y - 16.0),
                          0.0f, 32.0f, 32.0f);
    }
    return 0;
}

}  // namespace tirowan
