/*
 * Turns UTF-8 text into lines of placed glyphs for a sized font. Decode turns the bytes into
 * characters, dropping '&' prefixes and marking the following character underlined. LayOutText
 * then splits at CR, LF or CRLF unless single-line mode is set, and hands each piece to
 * LineBuilder. LineBuilder places glyphs, expands tabs and, when word breaking is on, wraps at the
 * last point BreakBetween allows.
 */
#include "text/layout.h"

#include <algorithm>

#include "platform/text/draw.h"
#include "text/utf8.h"

namespace platform::text::detail {
namespace {

struct Char {
    char32_t ch = 0;
    bool underline = false;
};

constexpr int kDefaultTabChars = 8;

bool IsSpace(char32_t c) {
    // U+3000 is the ideographic space, so it wraps and trims like ' '.
    return c == ' ' || c == 0x3000;
}
bool IsWide(char32_t c) {
    // Every code point from 0x2E80 up counts as wide.
    return c >= 0x2E80;
}

// Characters a line may not start or end with (a small kinsoku set).
bool NoLineStart(char32_t c) {
    static constexpr std::u32string_view kSet =
        U")]}.,!?:;、。，．・：；？！ー）」』】〕〉》ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮ";
    return kSet.find(c) != std::u32string_view::npos;
}
bool NoLineEnd(char32_t c) {
    static constexpr std::u32string_view kSet = U"([{（「『【〔〈《";
    return kSet.find(c) != std::u32string_view::npos;
}

// A break is allowed after a space; otherwise the kinsoku sets forbid it. Next to any wide
// character it is allowed, so wide text can wrap between any two characters, while two narrow
// non-space characters such as "ab" never break.
bool BreakBetween(char32_t a, char32_t b) {
    if (IsSpace(a)) {
        return true;
    }
    if (NoLineStart(b) || NoLineEnd(a)) {
        return false;
    }
    return IsWide(a) || IsWide(b);
}

std::vector<Char> Decode(std::string_view utf8, bool prefixes) {
    std::vector<Char> out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    bool underline_next = false;
    while (pos < utf8.size()) {
        const char32_t c = DecodeUtf8(utf8, pos);
        // A lone '&' is consumed and marks the next character. "&&" yields one literal '&' that is
        // not underlined, and a trailing '&' is dropped.
        if (prefixes && c == '&' && !underline_next) {
            underline_next = true;
            continue;
        }
        out.push_back({c, underline_next && c != '&'});
        underline_next = false;
    }
    return out;
}

class LineBuilder {
  public:
    LineBuilder(const SizedFont& font, int wrap_width, std::uint32_t format)
        : font_(font), wrap_width_(wrap_width), format_(format) {
        // The tab stop count comes from bits 8..15 of format when kDtTabStop is set and the count
        // is nonzero; for example, 4 characters at an average width of 7 give a tab_width_ of 28.
        // Both factors are raised to at least 1, so the division in AdvanceAt never sees zero.
        const int tab_chars = (format & kDtTabStop) != 0 && ((format >> 8) & 0xFF) != 0
                                  ? static_cast<int>((format >> 8) & 0xFF)
                                  : kDefaultTabChars;
        tab_width_ = std::max(1, tab_chars * std::max(1, font.metrics().average_char_width));
    }

    // Lays out one logical line (no breaks inside), wrapping if asked.
    void Add(const Char* begin, const Char* end, std::vector<LaidLine>& out) const {
        const bool wrap = (format_ & kDtWordBreak) != 0 && (format_ & kDtSingleLine) == 0;
        const Char* start = begin;
        // Because this is a do-while, an empty logical line still yields one empty LaidLine, which
        // keeps blank lines.
        do {
            LaidLine line;
            int x = 0;
            const Char* cut = nullptr;
            const Char* it = start;
            for (; it != end; ++it) {
                const Glyph& glyph = font_.GetGlyph(it->ch);
                const int advance = AdvanceAt(it->ch, glyph, x);
                // The first glyph of each line is placed even when it is too wide, so every pass
                // makes progress. Spaces may overflow because they are trimmed below.
                if (wrap && it != start && x + advance > wrap_width_ && !IsSpace(it->ch)) {
                    break;
                }
                line.glyphs.push_back({&glyph, x, it->underline});
                x += advance;
                // cut remembers the last allowed break seen so far within this line.
                if (it + 1 != end && BreakBetween(it->ch, (it + 1)->ch)) {
                    cut = it + 1;
                }
            }
            if (it == end) {
                line.width = x;
                out.push_back(std::move(line));
                return;
            }
            // With no usable break point, the line is cut where it overflowed, which splits the
            // word.
            if (cut == nullptr || cut <= start) {
                cut = it;
            }
            // One glyph was pushed per character from start, so keeping cut - start glyphs keeps
            // exactly those before the break.
            line.glyphs.resize(static_cast<std::size_t>(cut - start));
            // Trailing spaces are dropped, so they are neither drawn nor counted in the width.
            while (!line.glyphs.empty() && IsSpace((start + line.glyphs.size() - 1)->ch)) {
                line.glyphs.pop_back();
            }
            line.width =
                line.glyphs.empty() ? 0 : line.glyphs.back().x + line.glyphs.back().glyph->advance;
            out.push_back(std::move(line));
            start = cut;
            // Leading spaces of the next wrapped line are skipped; if only spaces remain, the loop
            // ends without adding another line.
            while (start != end && IsSpace(start->ch)) {
                ++start;
            }
        } while (start != end);
    }

  private:
    int AdvanceAt(char32_t ch, const Glyph& glyph, int x) const {
        if (ch == '\t' && (format_ & kDtExpandTabs) != 0) {
            // Advances to the next multiple of tab_width_: at x 30 with width 28, the tab spans 56
            // - 30 = 26 pixels.
            return (x / tab_width_ + 1) * tab_width_ - x;
        }
        return glyph.advance;
    }

    const SizedFont& font_;
    int wrap_width_;
    std::uint32_t format_;
    int tab_width_ = 1;
};

}  // namespace

std::vector<LaidLine> LayOutText(const SizedFont& font, std::string_view utf8, int wrap_width,
                                 std::uint32_t format) {
    const std::vector<Char> chars = Decode(utf8, (format & kDtNoPrefix) == 0);
    const LineBuilder builder(font, wrap_width, format);
    std::vector<LaidLine> lines;
    const Char* data = chars.data();
    const Char* end = data + chars.size();
    // Single-line mode treats CR and LF as ordinary characters, and empty text produces no lines.
    if ((format & kDtSingleLine) != 0) {
        if (!chars.empty()) {
            builder.Add(data, end, lines);
        }
        return lines;
    }
    const Char* start = data;
    for (const Char* it = data; it != end; ++it) {
        if (it->ch != '\n' && it->ch != '\r') {
            continue;
        }
        builder.Add(start, it, lines);
        // CRLF counts as one break, while a lone CR or LF each ends a line, so "a\n\nb" gives
        // three lines, the middle one empty.
        if (it->ch == '\r' && it + 1 != end && (it + 1)->ch == '\n') {
            ++it;
        }
        start = it + 1;
    }
    // Text that ends in a break adds no trailing empty line.
    if (start != end) {
        builder.Add(start, end, lines);
    }
    return lines;
}

}  // namespace platform::text::detail
