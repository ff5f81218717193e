#pragma once
// The core's HP bar at the lower right: it drains 1 HP per step toward the actual HP and blinks
// red from 30 HP down.
#include "bitmap_font.h"
#include "framework/graphics_system.h"
#include "framework/sprite.h"

namespace tirowan {

// Bar width in pixels for a shown HP (118 at 100).
int GaugeBarWidth(int shown_hp);

class HpGauge {
  public:
    int Load(framework::GraphicsSystem* graphics);
    void Reset();
    int Update();
    // Learns the actual HP, then draws frame, bar, the red blink when low, and "HP".
    int Draw(int x, int y, int hp);

    int ShownHp() const { return shown_hp_; }
    int BlinkAlpha() const { return blink_alpha_; }
    // For tests: the HP the next Update drains toward (Draw sets it every frame).
    void SetActualHp(int hp) { actual_hp_ = hp; }

  private:
    framework::Sprite sprite_;
    framework::GraphicsSystem* graphics_ = nullptr;
    BitmapFont font_;
    int blink_alpha_ = 0;
    int blink_falling_ = 0;
    int actual_hp_ = 100;
    int shown_hp_ = 100;
};

}  // namespace tirowan
