#pragma once
// Line breaking and pen positions for DrawText.
#include <cstdint>
#include <string_view>
#include <vector>

#include "text/sized_font.h"

namespace platform::text::detail {

struct PlacedGlyph {
    const Glyph* glyph = nullptr;
    int x = 0;  // pen position from the line's start
    bool underline = false;
};

struct LaidLine {
    std::vector<PlacedGlyph> glyphs;
    int width = 0;
};

// Splits text into lines as DrawText does with these format flags (line breaks, tab expansion,
// prefix characters, word breaking at wrap_width).
std::vector<LaidLine> LayOutText(const SizedFont& font, std::string_view utf8, int wrap_width,
                                 std::uint32_t format);

}  // namespace platform::text::detail
