#pragma once
// Text drawing and measurement with GDI semantics, onto any 32-bit surface: GDI device contexts,
// the utility library's font object (back buffer or texture), generated pictures.
// Texts are UTF-8; invalid bytes draw as U+FFFD. Anti-aliased glyphs are blended over the
// destination in the given colour; its alpha scales the coverage (GDI callers pass 0xFF......).
// Every call may be made from any thread.
#include <cstdint>
#include <string_view>

#include "platform/text/font.h"
#include "platform/text/surface.h"

namespace platform::text {

// Format flags of DrawText, with their published values.
inline constexpr std::uint32_t kDtTop = 0x0000;
inline constexpr std::uint32_t kDtLeft = 0x0000;
inline constexpr std::uint32_t kDtCenter = 0x0001;
inline constexpr std::uint32_t kDtRight = 0x0002;
inline constexpr std::uint32_t kDtVCenter = 0x0004;  // with kDtSingleLine only
inline constexpr std::uint32_t kDtBottom = 0x0008;   // with kDtSingleLine only
inline constexpr std::uint32_t kDtWordBreak = 0x0010;
inline constexpr std::uint32_t kDtSingleLine = 0x0020;
inline constexpr std::uint32_t kDtExpandTabs = 0x0040;
inline constexpr std::uint32_t kDtTabStop = 0x0080;  // tab width in bits 8..15 (chars)
inline constexpr std::uint32_t kDtNoClip = 0x0100;
inline constexpr std::uint32_t kDtExternalLeading = 0x0200;
inline constexpr std::uint32_t kDtCalcRect = 0x0400;  // see CalcTextRect
inline constexpr std::uint32_t kDtNoPrefix = 0x0800;  // otherwise "&x" underlines x, "&&" is '&'

// GDI DrawText: lines break at '\n' (and "\r\n", '\r') unless kDtSingleLine, tabs expand with
// kDtExpandTabs (every 8 average character widths), each line is aligned in rect, the text is
// clipped to rect unless kDtNoClip (and always to the surface). kDtCalcRect only measures.
// Returns the height of the text drawn in pixels (0 for an invalid font).
int DrawText(const Surface& dst, const Font& font, std::string_view utf8, const Rect& rect,
             std::uint32_t format, std::uint32_t argb);

// GDI TextOut: one line at (x, y) = top-left of the character cell, no tab or line-break
// handling, clipped only to the surface.
void TextOut(const Surface& dst, const Font& font, std::string_view utf8, int x, int y,
             std::uint32_t argb);

// GDI GetTextExtentPoint: advance width of one line as TextOut draws it, and the cell height.
Size MeasureText(const Font& font, std::string_view utf8);

// DrawText with kDtCalcRect: the rectangle the text would cover, with the left/top of rect
// (right edge kept as the wrapping width with kDtWordBreak). Nothing is drawn.
Rect CalcTextRect(const Font& font, std::string_view utf8, const Rect& rect, std::uint32_t format);

}  // namespace platform::text
