/*
 * Builds screen-space quads from pixel corners and draws each with the texture of one table slot.
 * Draw stores the slot and quad before drawing so that DrawAgain can repeat them. DrawDigits lays
 * out a row through Draw, so after it DrawAgain repeats the last digit.
 */
#include "screen_quad.h"

namespace tavulora {

ScreenQuad ScreenQuad::FromCorners(int x0, int y0, int x1, int y1) {
    const float left = static_cast<float>(x0), top = static_cast<float>(y0);
    const float right = static_cast<float>(x1), bottom = static_cast<float>(y1);
    constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
    // Texture coordinates run from 0 to 1 across the corners, so the whole texture stretches over
    // the rectangle; white diffuse leaves its colours unchanged.
    return {{{left, top, 0.0f, 1.0f, kWhite, 0.0f, 0.0f},
             {right, top, 0.0f, 1.0f, kWhite, 1.0f, 0.0f},
             {right, bottom, 0.0f, 1.0f, kWhite, 1.0f, 1.0f},
             {left, bottom, 0.0f, 1.0f, kWhite, 0.0f, 1.0f}}};
}

void QuadPainter::Draw(int slot, int x0, int y0, int x1, int y1) {
    last_slot_ = slot;
    last_quad_ = ScreenQuad::FromCorners(x0, y0, x1, y1);
    DrawAgain();
}

void QuadPainter::DrawAgain() {
    // A value of -1 means Draw has never run, so DrawAgain before any Draw draws nothing.
    if (last_slot_ < 0) {
        return;
    }
    platform::gfx::Texture* texture = table_.slots[static_cast<std::size_t>(last_slot_)];
    if (texture == nullptr) {
        return;
    }
    device_->SetTexture(0, texture);
    // A fan over four vertices makes the triangles (0, 1, 2) and (0, 2, 3), which cover the
    // rectangle.
    device_->DrawPrimitiveUP(platform::gfx::Primitive::TriangleFan, 2, last_quad_.vertices,
                             sizeof(ScreenVertex));
}

void QuadPainter::DrawDigits(std::span<const std::int32_t> digits, int x, int y) {
    for (std::size_t k = 0; k < digits.size(); ++k) {
        // Digit 0 sits one cell right of x: with x = 100, the digits start at 164, 228, 292 and so
        // on.
        const int left = x + 64 * (static_cast<int>(k) + 1);
        Draw(DigitSlot(digits[k]), left, y, left + 64, y + 32);
    }
}

int DigitSlot(std::int32_t digit) {
    // For example, 7 gives slot 12, while 12 or -1 gives slot 5.
    return digit >= 0 && digit <= 9 ? kSlotDigit0 + digit : kSlotDigit0;
}

}  // namespace tavulora
