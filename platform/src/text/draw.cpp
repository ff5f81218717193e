/*
 * Draws and measures text on 32-bit pixel surfaces using glyph coverage from a SizedFont. DrawText
 * and CalcTextRect share detail::LayOutText for line breaking and LineHeight for spacing. DrawText
 * then places each line with LineLeft and FirstLineTop, and paints glyphs and underlines through a
 * Pen, which clips to a rectangle and blends colour by coverage. TextOut and MeasureText skip
 * layout and walk the UTF-8 one glyph at a time on a single line. A font whose Impl is null draws
 * nothing.
 */
#include "platform/text/draw.h"

#include <algorithm>

#include "text/layout.h"
#include "text/sized_font.h"
#include "text/utf8.h"

namespace platform::text {
namespace {

using detail::Glyph;

// When the rectangles do not overlap, the result is inverted (left above right or top below
// bottom), and loops over it run zero times.
Rect Intersect(const Rect& a, const Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

Rect SurfaceRect(const Surface& dst) {
    return {0, 0, dst.width, dst.height};
}

// Blends colour over one pixel with coverage a (0..255).
inline void BlendPixel(std::uint32_t& pixel, std::uint32_t rgb, std::uint32_t a, bool has_alpha) {
    const std::uint32_t d = pixel;
    // Without destination alpha, the pixel's alpha byte is kept as it is and each colour channel
    // moves toward the source by the coverage a.
    if (!has_alpha) {
        if (a == 255) {
            pixel = (d & 0xFF000000u) | rgb;
            return;
        }
        std::uint32_t out = d & 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const int dc = static_cast<int>((d >> shift) & 0xFF);
            const int sc = static_cast<int>((rgb >> shift) & 0xFF);
            // The ±127 term rounds to nearest in both directions. With dc 0, sc 255 and a 128, the
            // result is 32767 / 255 = 128. With dc 255, sc 0 and a 128, it is 255 − 128 = 127.
            const int c = dc + ((sc - dc) * static_cast<int>(a) + (sc >= dc ? 127 : -127)) / 255;
            out |= static_cast<std::uint32_t>(c) << shift;
        }
        pixel = out;
        return;
    }
    // "Over" compositing with the destination's alpha.
    const std::uint32_t da = d >> 24;
    const std::uint32_t keep = da * (255 - a);  // destination weight, scaled by 255
    // This is the output alpha times 255: the source adds a × 255 and the destination adds keep.
    // For a = 128 over da = 255, the sum is 32640 + 32385 = 65025, which gives alpha 255.
    const std::uint32_t out_a255 = a * 255 + keep;
    // The sum is zero only when both a and da are zero, and then the pixel is left unchanged.
    if (out_a255 == 0) {
        return;
    }
    std::uint32_t out = ((out_a255 + 127) / 255) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t dc = (d >> shift) & 0xFF;
        const std::uint32_t sc = (rgb >> shift) & 0xFF;
        // Each channel is the weighted sum divided by the output alpha, so the result is not
        // premultiplied. Adding out_a255 / 2 rounds, and the min below caps the channel at 255.
        const std::uint32_t c = (sc * a * 255 + dc * keep + out_a255 / 2) / out_a255;
        out |= std::min<std::uint32_t>(c, 255) << shift;
    }
    pixel = out;
}

// Carries what every glyph and fill needs: the surface, a clip rectangle, the colour as 0xRRGGBB,
// and an opacity taken from the top byte of ARGB. dst is a reference, so a Pen must not outlive
// the surface it was made for.
struct Pen {
    const Surface& dst;
    Rect clip;
    std::uint32_t rgb;
    std::uint32_t alpha;

    // The glyph's left and top are offsets from the pen x and the baseline. Clipping the loop
    // bounds to clip keeps px − left within 0..width and y − top within 0..height.
    void Draw(const Glyph& glyph, int x, int baseline) const {
        const int left = x + glyph.left;
        const int top = baseline + glyph.top;
        const int x0 = std::max(left, clip.left);
        const int x1 = std::min(left + glyph.width, clip.right);
        const int y0 = std::max(top, clip.top);
        const int y1 = std::min(top + glyph.height, clip.bottom);
        for (int y = y0; y < y1; ++y) {
            const std::uint8_t* src =
                glyph.coverage.data() + static_cast<std::size_t>(y - top) * glyph.width;
            std::uint32_t* row = dst.pixels + static_cast<std::ptrdiff_t>(y) * dst.pitch;
            for (int px = x0; px < x1; ++px) {
                // Coverage is stored row by row, with width bytes per row. Zero coverage skips the
                // pixel entirely.
                std::uint32_t a = src[px - left];
                if (a == 0) {
                    continue;
                }
                if (alpha != 255) {
                    // The pen's opacity scales the coverage. Coverage 200 at alpha 128 becomes
                    // (25600 + 127) / 255 = 100.
                    a = (a * alpha + 127) / 255;
                }
                BlendPixel(row[px], rgb, a, dst.has_alpha);
            }
        }
    }

    // Blends the pen's colour at its opacity uniformly over the area; DrawText uses it for
    // underlines.
    void Fill(const Rect& area) const {
        const Rect r = Intersect(area, clip);
        for (int y = r.top; y < r.bottom; ++y) {
            std::uint32_t* row = dst.pixels + static_cast<std::ptrdiff_t>(y) * dst.pitch;
            for (int px = r.left; px < r.right; ++px) {
                BlendPixel(row[px], rgb, alpha, dst.has_alpha);
            }
        }
    }
};

// pitch counts pixels per row, and it must be at least the width.
bool CanDraw(const Surface& dst) {
    return dst.pixels != nullptr && dst.width > 0 && dst.height > 0 && dst.pitch >= dst.width;
}

// External leading is added only when kDtExternalLeading is set.
int LineHeight(const FontMetrics& m, std::uint32_t format) {
    return m.height + ((format & kDtExternalLeading) != 0 ? m.external_leading : 0);
}

// Centring uses integer division. A 50-wide line in a rect from 0 to 101 starts at 25. A line
// wider than the rect starts left of rect.left.
int LineLeft(const Rect& rect, int width, std::uint32_t format) {
    if ((format & kDtCenter) != 0) {
        return rect.left + (rect.right - rect.left - width) / 2;
    }
    if ((format & kDtRight) != 0) {
        return rect.right - width;
    }
    return rect.left;
}

// Vertical centring and bottom alignment apply only to kDtSingleLine text; multi-line text always
// starts at rect.top.
int FirstLineTop(const Rect& rect, int line_height, std::uint32_t format) {
    if ((format & kDtSingleLine) == 0) {
        return rect.top;
    }
    if ((format & kDtVCenter) != 0) {
        return rect.top + (rect.bottom - rect.top - line_height) / 2;
    }
    if ((format & kDtBottom) != 0) {
        return rect.bottom - line_height;
    }
    return rect.top;
}

}  // namespace

int DrawText(const Surface& dst, const Font& font, std::string_view utf8, const Rect& rect,
             std::uint32_t format, std::uint32_t argb) {
    // A font with no implementation draws nothing and reports height 0.
    const detail::SizedFont* sized = font.Impl();
    if (sized == nullptr) {
        return 0;
    }
    const FontMetrics& m = sized->metrics();
    const int line_height = LineHeight(m, format);
    // Lines wrap to the rect's width, as the format allows.
    const auto lines = detail::LayOutText(*sized, utf8, rect.right - rect.left, format);
    const int top = FirstLineTop(rect, line_height, format);
    // The height is measured from rect.top and includes any vertical offset. With top 10, rect.top
    // 0 and 3 lines of 16, it is 58.
    const int drawn_height = top - rect.top + static_cast<int>(lines.size()) * line_height;
    // kDtCalcRect, or a surface that cannot be drawn on, only measures, returning the same height
    // drawing would.
    if ((format & kDtCalcRect) != 0 || !CanDraw(dst)) {
        return drawn_height;
    }
    // kDtNoClip lets text spill outside rect, but drawing is still limited to the surface.
    const Rect clip =
        (format & kDtNoClip) != 0 ? SurfaceRect(dst) : Intersect(rect, SurfaceRect(dst));
    const Pen pen{dst, clip, argb & 0xFFFFFFu, argb >> 24};
    // The underline sits about half the descent below the baseline, at least one pixel down. Its
    // thickness is em / 16 with a minimum of 1: descent 5 gives offset 3, and em 32 gives
    // thickness 2.
    const int underline_offset = std::max(1, (m.descent + 1) / 2);
    const int underline_size = std::max(1, sized->em_pixels() / 16);
    int y = top;
    for (const detail::LaidLine& line : lines) {
        // Each line is aligned on its own width, so lines of a centred paragraph can start at
        // different x positions.
        const int left = LineLeft(rect, line.width, format);
        const int baseline = y + m.ascent;
        for (const detail::PlacedGlyph& placed : line.glyphs) {
            pen.Draw(*placed.glyph, left + placed.x, baseline);
            if (placed.underline) {
                const int ux = left + placed.x;
                // The underline spans the glyph's advance rather than its bitmap, so underlined
                // neighbours join without gaps.
                pen.Fill({ux, baseline + underline_offset, ux + placed.glyph->advance,
                          baseline + underline_offset + underline_size});
            }
        }
        y += line_height;
    }
    return drawn_height;
}

// Draws one line with no wrapping or format flags, clipped only to the surface. y is the top of
// the line, and the baseline lies ascent below it.
void TextOut(const Surface& dst, const Font& font, std::string_view utf8, int x, int y,
             std::uint32_t argb) {
    const detail::SizedFont* sized = font.Impl();
    if (sized == nullptr || !CanDraw(dst)) {
        return;
    }
    const Pen pen{dst, SurfaceRect(dst), argb & 0xFFFFFFu, argb >> 24};
    const int baseline = y + sized->metrics().ascent;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // DecodeUtf8 advances pos past the character it decodes.
        const Glyph& glyph = sized->GetGlyph(detail::DecodeUtf8(utf8, pos));
        pen.Draw(glyph, x, baseline);
        x += glyph.advance;
    }
}

// The width is the sum of advances. The height is the font's line height without external leading.
Size MeasureText(const Font& font, std::string_view utf8) {
    const detail::SizedFont* sized = font.Impl();
    if (sized == nullptr) {
        return {};
    }
    int width = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        width += sized->GetGlyph(detail::DecodeUtf8(utf8, pos)).advance;
    }
    return {width, sized->metrics().height};
}

// A font with no implementation gives an empty rectangle at rect's top-left.
Rect CalcTextRect(const Font& font, std::string_view utf8, const Rect& rect, std::uint32_t format) {
    const detail::SizedFont* sized = font.Impl();
    if (sized == nullptr) {
        return {rect.left, rect.top, rect.left, rect.top};
    }
    const auto lines = detail::LayOutText(*sized, utf8, rect.right - rect.left, format);
    int width = 0;
    for (const detail::LaidLine& line : lines) {
        width = std::max(width, line.width);
    }
    // Unlike DrawText's return value, this height leaves out any vertical-centring offset.
    const int height = static_cast<int>(lines.size()) * LineHeight(sized->metrics(), format);
    return {rect.left, rect.top, rect.left + width, rect.top + height};
}

}  // namespace platform::text
