#pragma once
// The expanding light flashes of the GAME OVER burst, drawn additively. Spent flashes stay in
// the list (drawn black, adding nothing) until the next round clears them.
#include <vector>

#include "framework/graphics_system.h"
#include "framework/sprite.h"

namespace tirowan {

inline constexpr int kFlashSteps = 60;

struct Flash {
    double x = 0.0;
    double y = 0.0;
    int timer = 0;
    int size = 0;
};

class FlashEffects {
  public:
    int Load(framework::GraphicsSystem* graphics);
    // A new flash at (x, y) with a random final size of 128 to 512 pixels.
    void Add(double x, double y);
    void Clear() { flashes_.clear(); }
    int Update();
    int Draw();

    const std::vector<Flash>& Flashes() const { return flashes_; }

  private:
    framework::Sprite sprite_;
    framework::GraphicsSystem* graphics_ = nullptr;
    std::vector<Flash> flashes_;
};

}  // namespace tirowan
