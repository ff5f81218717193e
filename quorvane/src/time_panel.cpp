/*
 * Turns floats into rows of picture digits for the top strip. NumberSlots lays a value out as
 * eight character slots, DrawNumber maps each filled slot to an 11 x 20 cell of the digit picture,
 * and Draw places the translucent frame and four numbers. Init must run first, because every
 * drawing call goes through the stored engine pointer.
 */
#include "time_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game_engine.h"

namespace quorvane {

namespace {

constexpr int kGlyphWidth = 11;
constexpr int kGlyphHeight = 20;
// Slot 4 holds the point, so slots 0 to 3 are whole digits, slot 3 is the units digit, and slots 5
// to 7 are thousandths.
constexpr int kPointSlot = 4;
constexpr int kUnitsSlot = 3;

}  // namespace

std::array<char, 8> NumberSlots(float value, bool with_fraction) {
    // Saturate before the conversion (1e10 is exact in a float): only the last seven digits show.
    const float thousandths = std::isnan(value) ? 0.0f : std::clamp(value * 1000.0f, 0.0f, 1e10f);
    std::int64_t n = static_cast<std::int64_t>(thousandths);
    int digit[8] = {};
    // Digits fill from the right and skip the point slot. For example, 12.5 gives 12500
    // thousandths, so slots 7, 6, 5 take 0, 0, 5 and slots 3 to 0 take 2, 1, 0, 0, shown as "
    // 12.500", or as "  12    " without fraction.
    for (int slot = 7; slot >= 0; --slot) {
        if (slot != kPointSlot) {
            digit[slot] = static_cast<int>(n % 10);
            n /= 10;
        }
    }
    std::array<char, 8> shown;
    shown.fill(' ');
    bool drawn = false;
    for (int slot = 0; slot < 8; ++slot) {
        if (slot == kPointSlot) {
            if (!with_fraction) {
                break;
            }
            shown[slot] = '.';
        } else if (digit[slot] != 0 || drawn || slot == kUnitsSlot) {
            shown[slot] = static_cast<char>('0' + digit[slot]);
            drawn = true;
        }
    }
    return shown;
}

void TimePanel::Init(GameEngine* engine) {
    engine_ = engine;
    engine_->SetColourKey(1, 255, 255, 255);
    frame_ = engine_->LoadTexture("image\\frame.png");
    digits_ = engine_->LoadTexture("image\\num.png");
}

void TimePanel::Draw(int stage, float remaining, double stage_start, float best_stage_time,
                     bool timer_not_started, bool finished, int whole_stage_seconds) {
    engine_->SetTextureTint(frame_, 1.0f, 1.0f, 1.0f, 0.6f);
    engine_->DrawSprite(0, 0, 0, 0, 0, 640, 1.0f, 1.0f, 0, frame_);
    DrawNumber(static_cast<float>(stage), 50, 8, false);
    DrawNumber(remaining, 100, 28, true);
    double stage_time = 0.0;
    if (finished) {
        // A finished stage shows the whole seconds passed in, a running stage shows the live
        // clock, and a stage not yet started shows 0.
        stage_time = whole_stage_seconds;
    } else if (!timer_not_started) {
        stage_time = engine_->GetElapsedSeconds() - stage_start;
    }
    DrawNumber(static_cast<float>(stage_time), 350, 8, true);
    DrawNumber(best_stage_time, 420, 28, true);
}

void TimePanel::DrawNumber(float value, int x, int y, bool with_fraction) {
    const std::array<char, 8> slots = NumberSlots(value, with_fraction);
    for (int slot = 0; slot < 8; ++slot) {
        const char c = slots[static_cast<std::size_t>(slot)];
        if (c != ' ') {
            // Digit d sits at x = 11·d in the picture, and the point sits in the eleventh cell, at
            // 110.
            const int source_x = c == '.' ? 10 * kGlyphWidth : (c - '0') * kGlyphWidth;
            engine_->DrawSprite(x + slot * kGlyphWidth, y, source_x, 0, kGlyphHeight, kGlyphWidth,
                                1.0f, 1.0f, 0, digits_);
        }
    }
}

}  // namespace quorvane
