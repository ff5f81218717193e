/*
 * Maps a digit to its cell on the digit texture and draws that cell with a sprite batch.
 */
#include "digit_sheet.h"

namespace veldris {

namespace gfx = platform::gfx;

gfx::Rect DigitRect(int digit) {
    gfx::Rect r;
    // For example, digit 9 gives left 32, top 64, right 63 and bottom 127.
    r.left = (digit % 8) * 32;
    r.top = (digit / 8) * 64;
    r.right = r.left + 31;
    r.bottom = r.top + 63;
    return r;
}

void DrawDigitSprite(gfx::SpriteBatch* sprite, gfx::Texture* digits, int x, int y, int digit) {
    const gfx::Rect source = DigitRect(digit);
    // The centre (15, 31) is placed at (x + 15, y + 31), which puts the cell's top-left corner at
    // (x, y).
    const gfx::Vector3 centre{15, 31, 0};
    const gfx::Vector3 position{static_cast<float>(x + 15), static_cast<float>(y + 31), 0};
    sprite->Draw(digits, &source, &centre, &position, 0xFFFFFFFFu);
}

}  // namespace veldris
