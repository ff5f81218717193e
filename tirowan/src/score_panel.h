#pragma once
// The dark bar at the bottom: the round clock of 180 real seconds and the score counting up.
#include <cstdint>

#include "bitmap_font.h"
#include "framework/color_quad.h"
#include "framework/graphics_system.h"
#include "framework/sprite.h"

namespace tirowan {

inline constexpr int kRoundSeconds = 180;

class ScorePanel {
  public:
    int Load(framework::GraphicsSystem* graphics, platform::WindowHandle window);
    // 180 seconds left, no score; the clock starts now.
    void Reset();
    // Ticks the clock on real milliseconds and counts the score up by one step.
    int Update();
    int Draw();
    void AddScore(int points) { pending_ += points; }
    int GetTimeLeft() const { return time_left_; }
    int GetScore() const { return shown_; }
    int Pending() const { return pending_; }

  private:
    framework::Sprite sprite_;
    framework::GraphicsSystem* graphics_ = nullptr;
    framework::ColorQuad bar_;
    BitmapFont font_;
    platform::WindowHandle window_ = nullptr;
    int shown_ = 0;
    int pending_ = 0;
    int time_left_ = kRoundSeconds;
    std::uint32_t clock_start_ = 0;
};

}  // namespace tirowan
