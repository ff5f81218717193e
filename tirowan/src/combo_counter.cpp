/*
 * Counts kills that land within 180 steps of each other and draws the running combo with an alpha
 * that fades. Update runs once per step with that step's kills, and Draw reads the timer that
 * Update leaves behind.
 */
#include "combo_counter.h"

#include <algorithm>
#include <cstdio>

namespace tirowan {

int ComboCounter::Load(framework::GraphicsSystem* graphics) {
    graphics_ = graphics;
    font_.Load(graphics, nullptr);
    combo_ = 0;
    max_combo_ = 0;
    timer_ = 0;
    return 0;
}

void ComboCounter::Reset() {
    combo_ = 0;
    max_combo_ = 0;
    timer_ = 0;
}

int ComboCounter::Update(int kills) {
    if (kills != 0) {
        combo_ += kills;
        max_combo_ = std::max(max_combo_, combo_);
        // The timer is set to 180 and lowered in the same call, so a kill leaves 179. The combo
        // then goes back to 0 after 179 more steps without kills.
        timer_ = kComboWindowSteps;
    }
    if (timer_ > 0) {
        --timer_;
        if (timer_ == 0) {
            combo_ = 0;
        }
    }
    return 0;
}

int ComboCounter::Draw() {
    // Alpha follows the timer: 179 gives 253, 90 gives 127, and 0 hides the text.
    font_.SetAlpha(static_cast<int>(static_cast<double>(timer_) / kComboWindowSteps * 255.0));
    font_.SetPitch(24);
    char text[16];
    // Three digits with leading zeros, so 7 shows as 007.
    std::snprintf(text, sizeof text, "%03d", combo_);
    font_.DrawText(0, 120, "COMBO", kFontBright);
    font_.DrawText(0, 152, text, kFontBright);
    font_.DrawText(80, 152, "HIT", kFontBright);
    return 0;
}

}  // namespace tirowan
