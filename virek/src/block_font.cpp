/*
 * Draws text as blocks: each glyph dot becomes one dot_width × dot_height quad in the font's
 * colour and alpha. A string is drawn one character at a time at a fixed advance.
 */
#include "block_font.h"

#include "block_font_glyphs.h"

namespace virek {

void BlockFont::Attach(platform::gfx::Device* device) {
    quad_.Init(device);
}

void BlockFont::SetColor(std::int32_t red, std::int32_t green, std::int32_t blue) {
    red_ = red;
    green_ = green;
    blue_ = blue;
}

void BlockFont::DrawString(const char* text, std::int32_t x, std::int32_t y, std::int32_t dot_width,
                           std::int32_t dot_height, std::int32_t advance) {
    for (const char* p = text; *p != '\0'; ++p) {
        DrawChar(*p, x, y, dot_width, dot_height);
        x += advance;
    }
}

void BlockFont::DrawChar(char character, std::int32_t x, std::int32_t y, std::int32_t dot_width,
                         std::int32_t dot_height) {
    quad_.SetColor(red_, green_, blue_);
    quad_.SetAlpha(alpha_);
    const GlyphShape glyph = LookupGlyph(character);
    if (glyph.dots == nullptr) {
        return;
    }
    // Each pass redraws the same quads on top of the last, so with blending the dots build up
    // opacity.
    for (int pass = 0; pass < glyph.repeats; ++pass) {
        for (int r = 0; r < glyph.rows; ++r) {
            for (int c = 0; c < glyph.columns; ++c) {
                if (glyph.dots[r * glyph.columns + c] != 1) {
                    continue;
                }
                // With dot_width 4 and dot_height 6, row 1 column 2 lands at (x + 8, y + 6).
                quad_.Draw(static_cast<float>(x + c * dot_width),
                           static_cast<float>(y + r * dot_height), 0.0f,
                           static_cast<float>(dot_width), static_cast<float>(dot_height));
            }
        }
    }
}

}  // namespace virek
