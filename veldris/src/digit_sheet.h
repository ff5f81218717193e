#pragma once
// The digit picture: cells of 32 × 64, eight to a row (0–7, then 8 and 9 in the second row);
// a digit is drawn from its cell's top-left 31 × 63 pixels.
#include "platform/gfx/sprite.h"

namespace veldris {

platform::gfx::Rect DigitRect(int digit);

// The digit's cell with its top-left at (x, y); an empty texture draws nothing.
void DrawDigitSprite(platform::gfx::SpriteBatch* sprite, platform::gfx::Texture* digits, int x,
                     int y, int digit);

// Three digits at x, x + 32, x + 64: hundreds, tens and units of n, truncated (only the last
// three decimal digits show).
template <typename DrawDigit>
void DrawThreeDigits(int n, DrawDigit draw) {
    draw(0, (n / 100) % 10);
    draw(32, (n / 10) % 10);
    draw(64, n % 10);
}

}  // namespace veldris
