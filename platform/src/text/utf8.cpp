/*
 * Decodes one UTF-8 character in place: the lead byte picks the sequence length, payload bits and
 * smallest legal value, then continuation bytes are checked and folded in. Every failure consumes
 * exactly one byte so a caller's loop always advances. The caller must keep pos below text.size(),
 * since the lead byte is read unchecked.
 */
#include "text/utf8.h"

namespace platform::text::detail {

char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int extra = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, value = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    // The last continuation byte sits at pos + extra, so it must be below text.size(); a sequence
    // cut short by the end is rejected.
    if (pos + extra >= text.size()) {
        ++pos;
        return kReplacement;
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char c = byte(pos + i);
        if ((c & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        value = (value << 6) | (c & 0x3F);
    }
    // Rejects overlong forms, surrogates and values past U+10FFFF. Example: C3 A9 gives (0x03 <<
    // 6) | 0x29 = U+00E9 and advances two bytes, while C0 80 folds to 0, below 0x80, and yields
    // U+FFFD.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += extra + 1;
    return value;
}

}  // namespace platform::text::detail
