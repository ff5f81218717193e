#pragma once
// Kills that follow each other within 180 steps form a combo; the display fades as it times out.
#include "bitmap_font.h"
#include "framework/graphics_system.h"

namespace tirowan {

inline constexpr int kComboWindowSteps = 180;

class ComboCounter {
  public:
    int Load(framework::GraphicsSystem* graphics);
    void Reset();
    int Update(int kills);
    // The combo, or 1 when there is none.
    int GetCombo() const { return combo_ == 0 ? 1 : combo_; }
    int GetMaxCombo() const { return max_combo_; }
    int Draw();

    int RawCombo() const { return combo_; }
    int Timer() const { return timer_; }

  private:
    BitmapFont font_;
    framework::GraphicsSystem* graphics_ = nullptr;
    int combo_ = 0;
    int max_combo_ = 0;
    int timer_ = 0;
};

}  // namespace tirowan
