#pragma once
// Texts drawn from the 32 x 32 glyph cells of data\font.png: capital letters, digits and '<'.
// Every other byte is a blank of one pitch. All fonts share one glyph picture.
#include "framework/graphics_system.h"
#include "framework/sprite.h"

namespace tirowan {

// Colour sets 0 and 1 are drawn white; set 2 is tinted with the font's colour.
inline constexpr int kFontWhite = 0;
inline constexpr int kFontBright = 1;
inline constexpr int kFontTinted = 2;

struct GlyphCell {
    int column;
    int row;
};

// The glyph cell of a byte in a colour set; false for bytes without a glyph.
bool FindGlyph(char c, int colour_set, GlyphCell* cell);

class BitmapFont {
  public:
    // Loads the shared glyph picture on first use; pitch 32, alpha 255.
    int Load(framework::GraphicsSystem* graphics, platform::WindowHandle window);
    int DrawText(int x, int y, const char* text, int colour_set);
    void SetAlpha(int alpha) { alpha_ = alpha; }
    void SetPitch(int pitch) { pitch_ = pitch; }
    void SetColor(int red, int green, int blue) {
        red_ = red;
        green_ = green;
        blue_ = blue;
    }

    int Pitch() const { return pitch_; }
    int Alpha() const { return alpha_; }

    // The program's glyph sprite (created empty, loaded by the first Load).
    static framework::Sprite& GlyphSprite();

  private:
    framework::GraphicsSystem* graphics_ = nullptr;
    platform::WindowHandle window_ = nullptr;
    int pitch_ = 32;
    int alpha_ = 255;
    int red_ = 255;
    int green_ = 255;
    int blue_ = 255;
};

}  // namespace tirowan
