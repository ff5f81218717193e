// Text in a context: colour, background mode and the selected font, drawn by the text service.
#include <algorithm>
#include <utility>

#include "gdi/gdi_state.h"
#include "platform/text/draw.h"

namespace platform::gdi {
namespace {

// Copies field by field, because the GDI and text rectangle types are distinct.
text::Rect ToText(const Rect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// Target must be non-null. Rows and columns are clamped to the surface, so a rectangle from left
// -5 to 10 on an 8-pixel-wide surface fills columns 0 to 7.
void FillBackground(DeviceContext& dc, const text::Rect& r) {
    PixelSurface& s = *dc.Target();
    const std::uint32_t pixel = PixelFromColor(dc.bk_color);
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, s.height); ++y) {
        std::uint32_t* row = s.Row(y);
        std::fill(row + std::clamp(r.left, 0, s.width), row + std::clamp(r.right, 0, s.width),
                  pixel);
    }
}

// The rectangle DrawText's lines cover, aligned as they are drawn.
text::Rect DrawnArea(const text::Font& font, std::string_view utf8, const text::Rect& rect,
                     std::uint32_t format) {
    // CalcTextRect gives the size of the lines. Only the horizontal position is moved here, to
    // match the alignment used when drawing.
    text::Rect area = text::CalcTextRect(font, utf8, rect, format);
    const int w = area.right - area.left;
    if (format & text::kDtCenter) {
        // With rect 0..100 and w 40, centring gives left 30 and right 70.
        area.left = rect.left + (rect.right - rect.left - w) / 2;
    } else if (format & text::kDtRight) {
        area.left = rect.right - w;
    }
    area.right = area.left + w;
    return area;
}

// Sets one field of the context's state; the old value, or `failed` for a dead context.
template <typename T>
T ExchangeState(DcHandle dc, T DeviceContext::*field, T value, T failed) {
    GdiState& state = GdiState::Get();
    std::lock_guard lock(state.mutex);
    // std::exchange stores the new value and returns the previous one, which the Set functions
    // hand back.
    return state.Live(dc) ? std::exchange(dc->*field, value) : failed;
}

}  // namespace

ColorRef SetTextColor(DcHandle dc, ColorRef color) {
    // The top byte is dropped before storing, so only the 0x00BBGGRR bits are kept.
    return ExchangeState(dc, &DeviceContext::text_color, color & 0xFFFFFF, kClrInvalid);
}

ColorRef GetTextColor(DcHandle dc) {
    GdiState& state = GdiState::Get();
    std::lock_guard lock(state.mutex);
    return state.Live(dc) ? dc->text_color : kClrInvalid;
}

ColorRef SetBkColor(DcHandle dc, ColorRef color) {
    return ExchangeState(dc, &DeviceContext::bk_color, color & 0xFFFFFF, kClrInvalid);
}

int SetBkMode(DcHandle dc, int mode) {
    // Any other mode is refused before the lock is taken, and it returns the same 0 as a dead
    // context.
    if (mode != kTransparent && mode != kOpaque) {
        return 0;
    }
    return ExchangeState(dc, &DeviceContext::bk_mode, mode, 0);
}

int GetBkMode(DcHandle dc) {
    GdiState& state = GdiState::Get();
    std::lock_guard lock(state.mutex);
    return state.Live(dc) ? dc->bk_mode : 0;
}

bool TextOut(DcHandle dc, int x, int y, std::string_view utf8) {
    GdiState& state = GdiState::Get();
    std::lock_guard lock(state.mutex);
    if (!state.Live(dc) || !dc->Target()) {
        return false;
    }
    const text::Font& font = state.FontOf(dc->font);
    text::Surface surface = dc->Target()->AsTextSurface();
    // In opaque mode the background fills the measured extent of the string at (x, y) before the
    // glyphs are drawn over it.
    if (dc->bk_mode == kOpaque) {
        const text::Size size = text::MeasureText(font, utf8);
        FillBackground(*dc, {x, y, x + size.width, y + size.height});
    }
    text::TextOut(surface, font, utf8, x, y, PixelFromColor(dc->text_color));
    return true;
}

int DrawText(DcHandle dc, std::string_view utf8, Rect* rect, std::uint32_t format) {
    GdiState& state = GdiState::Get();
    std::lock_guard lock(state.mutex);
    if (!rect || !state.Live(dc) || !dc->Target()) {
        return 0;
    }
    const text::Font& font = state.FontOf(dc->font);
    const text::Rect r = ToText(*rect);
    // With kDtCalcRect the rectangle is only measured. It is written back, its height is returned
    // and nothing is drawn.
    if (format & text::kDtCalcRect) {
        const text::Rect area = text::CalcTextRect(font, utf8, r, format);
        *rect = {area.left, area.top, area.right, area.bottom};
        return area.bottom - area.top;
    }
    if (dc->bk_mode == kOpaque) {
        // The background covers only the area the aligned lines occupy, not the whole rectangle
        // passed in.
        FillBackground(*dc, DrawnArea(font, utf8, r, format));
    }
    return text::DrawText(dc->Target()->AsTextSurface(), font, utf8, r, format,
                          PixelFromColor(dc->text_color));
}

}  // namespace platform::gdi
