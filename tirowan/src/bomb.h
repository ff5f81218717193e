#pragma once
// The player's bomb: grabbed with the left button within 32 pixels, dragged, released to fly
// back on its spring (bomb_flight.h); draws its chain under itself.
#include "bomb_flight.h"
#include "chain.h"
#include "framework/graphics_system.h"
#include "framework/sprite.h"
#include "pointer_sample.h"

namespace tirowan {

class Bomb {
  public:
    int Load(framework::GraphicsSystem* graphics, platform::WindowHandle window);
    void Reset(int x, int y);
    // One step with the pointer as the system reports it now.
    int Update();
    // One step with a given pointer sample (client pixels).
    void Step(const PointerSample& pointer);
    int Draw();

    double GetX() const { return state_.x; }
    double GetY() const { return state_.y; }
    double GetVelocityX() const { return state_.vx; }
    double GetVelocityY() const { return state_.vy; }
    double GetRadius() const { return state_.radius; }
    int IsFlying() const { return state_.flying; }
    int IsGrabbed() const { return state_.grabbed; }

    // Puts the bomb in flight at (x, y) with the given velocity (replays and tests).
    void Launch(double x, double y, double vx, double vy);

    const BombState& State() const { return state_; }
    const Chain& GetChain() const { return chain_; }

  private:
    BombState state_;
    framework::Sprite sprite_;
    framework::GraphicsSystem* graphics_ = nullptr;
    Chain chain_;
    platform::WindowHandle window_ = nullptr;
};

}  // namespace tirowan
