#pragma once
// All text of the game: glyphs from the dot tables, one coloured square per dot.
#include <cstdint>

#include "framework/color_quad.h"
#include "platform/gfx/device.h"

namespace virek {

class BlockFont {
  public:
    virtual ~BlockFont() = default;

    virtual void Attach(platform::gfx::Device* device);
    virtual void SetColor(std::int32_t red, std::int32_t green, std::int32_t blue);
    virtual void SetAlpha(std::uint8_t alpha) { alpha_ = alpha; }
    // Each character at x, then x += advance; characters without a glyph still advance.
    virtual void DrawString(const char* text, std::int32_t x, std::int32_t y,
                            std::int32_t dot_width, std::int32_t dot_height, std::int32_t advance);
    virtual void DrawChar(char character, std::int32_t x, std::int32_t y, std::int32_t dot_width,
                          std::int32_t dot_height);

  private:
    framework::ColorQuad quad_;
    std::int32_t red_ = 0;
    std::int32_t green_ = 0;
    std::int32_t blue_ = 0;
    std::uint8_t alpha_ = 0;
};

}  // namespace virek
