#pragma once
// The spinning core in the middle of the picture: 100 HP, 3 lost per enemy that touches it, a
// red flash that fades over 20 steps after each hit.
#include "framework/graphics_system.h"
#include "framework/sprite.h"

namespace tirowan {

inline constexpr int kCoreFullHp = 100;
inline constexpr int kCoreHitCost = 3;
inline constexpr int kCoreHitFlashSteps = 20;

class HomeBase {
  public:
    int Load(framework::GraphicsSystem* graphics, platform::WindowHandle window);
    void Reset(int x, int y);
    int Update();
    int Draw();
    void Hit();
    double GetHp() const { return hp_; }
    double GetRadius() const { return radius_; }

    double Angle() const { return angle_; }
    int HitTimer() const { return hit_timer_; }
    // For tests and replays that start from a damaged core.
    void SetHp(int hp) { hp_ = hp; }

  private:
    double x_ = 320.0;
    double y_ = 240.0;
    double radius_ = 32.0;
    framework::Sprite sprite_;
    framework::Sprite gauge_sprite_;
    framework::GraphicsSystem* graphics_ = nullptr;
    double angle_ = 0.0;
    int hp_ = kCoreFullHp;
    platform::WindowHandle window_ = nullptr;
    int hit_timer_ = 0;
};

}  // namespace tirowan
