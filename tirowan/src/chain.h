#pragma once
// Six chain links from the screen centre toward the bomb.
#include <array>

#include "framework/graphics_system.h"
#include "framework/sprite.h"

namespace tirowan {

inline constexpr int kChainLinks = 6;

struct ChainLink {
    double x = 0.0;
    double y = 0.0;
};

class Chain {
  public:
    int Load(framework::GraphicsSystem* graphics, platform::WindowHandle window);
    // Link i sits i/6 of the way from (320, 240) to the bomb: link 0 on the centre, link 5 five
    // sixths of the way out.
    void Update(double bomb_x, double bomb_y);
    int Draw();

    const std::array<ChainLink, kChainLinks>& Links() const { return links_; }

  private:
    framework::Sprite sprite_;
    framework::GraphicsSystem* graphics_ = nullptr;
    std::array<ChainLink, kChainLinks> links_{};
    platform::WindowHandle window_ = nullptr;
};

}  // namespace tirowan
