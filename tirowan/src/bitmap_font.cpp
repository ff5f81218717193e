/*
 * Maps bytes to cells of the glyph picture and draws texts with one sprite shared by every
 * BitmapFont. Load stores the graphics system and window and loads the shared texture when it has
 * not been loaded or the device has changed. DrawText then sets the blend mode, alpha and colour
 * on that sprite and draws each glyph at pitch steps. Load must come before DrawText, which uses
 * graphics_.
 */
#include "bitmap_font.h"

namespace tirowan {

namespace {

// Set by the first Load; together with the device check it keeps the picture from being reloaded
// on every Load.
bool g_glyphs_loaded = false;

}  // namespace

bool FindGlyph(char c, int colour_set, GlyphCell* cell) {
    // Each colour set spans three rows: digits in its first row, A to P in the second, Q to Z and
    // '<' in the third. Example: 'R' in set 1 has index 17, so column 1 and row 3 + 1 + 1 = 5.
    const int base_row = 3 * colour_set;
    if (c >= 'A' && c <= 'Z') {
        const int index = c - 'A';
        *cell = {index % 16, base_row + 1 + index / 16};
        return true;
    }
    if (c >= '0' && c <= '9') {
        *cell = {c - '0', base_row};
        return true;
    }
    if (c == '<') {
        *cell = {10, base_row + 2};
        return true;
    }
    return false;
}

framework::Sprite& BitmapFont::GlyphSprite() {
    // A function-local static, built on the first call and shared by all fonts.
    static framework::Sprite sprite;
    return sprite;
}

int BitmapFont::Load(framework::GraphicsSystem* graphics, platform::WindowHandle window) {
    graphics_ = graphics;
    window_ = window;
    // A program may build its device more than once (tests); reload when the device changed.
    framework::Sprite& glyphs = GlyphSprite();
    if (!g_glyphs_loaded || glyphs.GetDevice() != graphics->GetDevice()) {
        glyphs.LoadTexture(graphics->GetDevice(), "data\\font.png");
        g_glyphs_loaded = true;
        glyphs.SetTextureSize(512, 512);
    }
    pitch_ = 32;
    alpha_ = 255;
    return 0;
}

int BitmapFont::DrawText(int x, int y, const char* text, int colour_set) {
    graphics_->SetBlendMode(framework::kBlendAlpha);
    framework::Sprite& glyphs = GlyphSprite();
    glyphs.SetAlpha(static_cast<std::uint8_t>(alpha_));
    if (colour_set == kFontTinted) {
        glyphs.SetColor(static_cast<std::uint8_t>(red_), static_cast<std::uint8_t>(green_),
                        static_cast<std::uint8_t>(blue_));
    } else {
        glyphs.SetColor(255, 255, 255);
    }
    // A byte without a glyph still uses up its index, so it leaves a blank one pitch wide.
    for (int i = 0; text[i] != '\0'; ++i) {
        GlyphCell cell{};
        if (!FindGlyph(text[i], colour_set, &cell)) {
            continue;
        }
        // Each glyph copies the 32 x 32 cell at its column and row times 32 to x + i * pitch.
        glyphs.Draw(static_cast<float>(x + i * pitch_), static_cast<float>(y), 0.0f, 32.0f, 32.0f,
                    static_cast<float>(cell.column * 32), static_cast<float>(cell.row * 32), 32.0f,
                    32.0f);
    }
    return 0;
}

}  // namespace tirowan
