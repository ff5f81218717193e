#pragma once
// GDI: device contexts over 32-bit surfaces, with the meaning of their Win32 namesakes (same
// arguments, order of effects and results).
//
// Kinds of handles:
// - DcHandle: a device context. A window's context (GetDC, BeginPaint) draws on a surface the
//   size of the window's client area that lives as long as the window; ReleaseDC and EndPaint
//   hand that surface to the host as the window's frame. A memory context (CreateCompatibleDC)
//   draws on the bitmap selected into it (a 1 × 1 stock bitmap until one is).
// - ObjectHandle: a bitmap, font or brush. Stock objects are never deleted; an object selected
//   into a context cannot be deleted; a bitmap is selected into at most one context at a time.
// Colours are 0x00BBGGRR (Rgb(255, 0, 0) == 0x0000FF is red). Bitmaps are 32-bit whatever the
// context they are made for. Blits clip to both the destination and the source surface.
// Every call is thread-safe: one thread may draw into a memory context while another copies it.
// A null, deleted or foreign handle makes a call fail without effect.
#include <cstdint>
#include <string_view>

#include "platform/window.h"

namespace platform::gdi {

using ColorRef = std::uint32_t;

constexpr ColorRef Rgb(int r, int g, int b) {
    return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(ColorRef c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int GetGValue(ColorRef c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int GetBValue(ColorRef c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
inline constexpr ColorRef kClrInvalid = 0xFFFFFFFF;

struct DeviceContext;
using DcHandle = DeviceContext*;
struct GdiObject;
using ObjectHandle = GdiObject*;
using BitmapHandle = GdiObject*;
using FontHandle = GdiObject*;
using BrushHandle = GdiObject*;
using RegionHandle = GdiObject*;

// Raster operations.
inline constexpr std::uint32_t kSrcCopy = 0x00CC0020;
inline constexpr std::uint32_t kBlackness = 0x00000042;
inline constexpr std::uint32_t kWhiteness = 0x00FF0062;

// Background modes.
inline constexpr int kTransparent = 1;
inline constexpr int kOpaque = 2;

// Stock objects.
inline constexpr int kWhiteBrush = 0;
inline constexpr int kLtGrayBrush = 1;
inline constexpr int kGrayBrush = 2;
inline constexpr int kDkGrayBrush = 3;
inline constexpr int kBlackBrush = 4;
inline constexpr int kNullBrush = 5;
inline constexpr int kWhitePen = 6;
inline constexpr int kBlackPen = 7;
inline constexpr int kNullPen = 8;
inline constexpr int kSystemFont = 13;
inline constexpr int kDefaultGuiFont = 17;

// LoadImage.
inline constexpr std::uint32_t kImageBitmap = 0;
inline constexpr std::uint32_t kLrDefaultColor = 0x0000;
inline constexpr std::uint32_t kLrLoadFromFile = 0x0010;

// CreateFont values the games pass (accepted; texts are UTF-8 whatever the character set).
inline constexpr std::uint32_t kShiftJisCharset = 128;
inline constexpr std::uint32_t kDefaultCharset = 1;
inline constexpr std::uint32_t kOutCharacterPrecis = 2;
inline constexpr std::uint32_t kOutDefaultPrecis = 0;
inline constexpr std::uint32_t kClipDefaultPrecis = 0;
inline constexpr std::uint32_t kDefaultQuality = 0;
inline constexpr std::uint32_t kDefaultPitch = 0;

struct PaintStruct {
    DcHandle dc = nullptr;
    bool erase = false;
    Rect paint;
};

struct BitmapInfo {
    int width = 0;
    int height = 0;
    int bits_per_pixel = 0;
};

// Window contexts. window null: a context for the screen (a surface the size of the screen that
// is never shown), good for making compatible contexts and bitmaps.
DcHandle GetDC(WindowHandle window);
// Shows the window's surface as its frame and frees the context. Returns 1, or 0 on failure.
int ReleaseDC(WindowHandle window, DcHandle dc);
// Validates the whole client area and returns its context (also in paint->dc).
DcHandle BeginPaint(WindowHandle window, PaintStruct* paint);
// Shows the window's surface as its frame and frees the context.
bool EndPaint(WindowHandle window, const PaintStruct* paint);
// The window's whole client area is invalidated (regions are not kept; any region means all).
bool InvalidateRgn(WindowHandle window, RegionHandle region, bool erase);

// Memory contexts and bitmaps.
DcHandle CreateCompatibleDC(DcHandle dc);
bool DeleteDC(DcHandle dc);
// A black bitmap; null for a non-positive size or one above the picture limits.
BitmapHandle CreateCompatibleBitmap(DcHandle dc, int width, int height);
// A bitmap resource of the program (platform/resources.h); null when there is none or it does
// not decode.
BitmapHandle LoadBitmap(InstanceHandle instance, std::string_view name);
// kImageBitmap only. With kLrLoadFromFile, name is a file (BMP, or any picture the decoders
// read); otherwise a resource. width/height 0 keep the natural size, else it is stretched.
ObjectHandle LoadImage(InstanceHandle instance, std::string_view name, std::uint32_t type,
                       int width, int height, std::uint32_t flags);
bool GetBitmapInfo(BitmapHandle bitmap, BitmapInfo* info);

// Objects.
ObjectHandle GetStockObject(int index);
// Returns the object of the same kind selected before, or null on failure.
ObjectHandle SelectObject(DcHandle dc, ObjectHandle object);
bool DeleteObject(ObjectHandle object);
BrushHandle CreateSolidBrush(ColorRef color);
// italic/underline/strike_out as flags; weight 0 normal, 600 and more bold. height < 0 is the
// character height, > 0 the cell height, 0 the default. escapement, orientation, underline,
// strike-out, the character set, precisions, quality and pitch are accepted and not drawn.
FontHandle CreateFont(int height, int width, int escapement, int orientation, int weight,
                      std::uint32_t italic, std::uint32_t underline, std::uint32_t strike_out,
                      std::uint32_t charset, std::uint32_t out_precision,
                      std::uint32_t clip_precision, std::uint32_t quality,
                      std::uint32_t pitch_and_family, std::string_view face);

// Drawing.
bool BitBlt(DcHandle dst, int x, int y, int width, int height, DcHandle src, int src_x, int src_y,
            std::uint32_t rop);
// Nearest-pixel stretch; negative sizes mirror.
bool StretchBlt(DcHandle dst, int x, int y, int width, int height, DcHandle src, int src_x,
                int src_y, int src_width, int src_height, std::uint32_t rop);
// Copies (stretching as StretchBlt) every source pixel except those of the colour key.
bool TransparentBlt(DcHandle dst, int x, int y, int width, int height, DcHandle src, int src_x,
                    int src_y, int src_width, int src_height, ColorRef transparent);
int FillRect(DcHandle dc, const Rect* rect, BrushHandle brush);
ColorRef GetPixel(DcHandle dc, int x, int y);
ColorRef SetPixel(DcHandle dc, int x, int y, ColorRef color);

// Text, through the text service in the selected font. Texts are UTF-8.
ColorRef SetTextColor(DcHandle dc, ColorRef color);  // returns the previous, kClrInvalid on failure
ColorRef GetTextColor(DcHandle dc);
ColorRef SetBkColor(DcHandle dc, ColorRef color);
int SetBkMode(DcHandle dc, int mode);  // returns the previous, 0 on failure
int GetBkMode(DcHandle dc);
// One line with the cell's top-left at (x, y); in opaque mode the cell is filled with the
// background colour first.
bool TextOut(DcHandle dc, int x, int y, std::string_view text);
// Formats of platform/text/draw.h (kDtCenter ...). Returns the text height, 0 on failure; with
// kDtCalcRect *rect becomes the text's rectangle and nothing is drawn.
int DrawText(DcHandle dc, std::string_view text, Rect* rect, std::uint32_t format);

}  // namespace platform::gdi
