#pragma once
// The dot tables of the block font: one entry per dot, row by row from the top, 1 = dot.
#include <cstdint>

namespace virek {

struct GlyphShape {
    const std::int32_t* dots = nullptr;  // null: the character draws nothing
    int columns = 0;
    int rows = 0;
    int repeats = 0;  // how many times the glyph is drawn over itself
};

inline constexpr int kGlyphRows = 5;
inline constexpr int kDigitColumns = 3;
inline constexpr int kLetterColumns = 4;
inline constexpr int kWideLetterColumns = 5;
// Letters are drawn five times so that text at a low alpha still reads; digits once.
inline constexpr int kLetterRepeats = 5;

// '0'..'9' and 'A'..'Z' (W and M with their five-column shapes); anything else is empty.
GlyphShape LookupGlyph(char character);

}  // namespace virek
