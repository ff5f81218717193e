// Telvo's loading screen, drawn by GDI before the device exists:
// out.bmp (4 x 4): pixel (1, 0) is the loading background, stretched over the whole screen.
// loading.bmp (640 x 480): the title, "NOW LOADING" and the keys.
#include "assets/canvas.h"
#include "assets/registry.h"

namespace {

using assets::Argb;
using assets::Canvas;
using assets::Paint;
namespace text = platform::text;

// Shared by the single coloured texel of out.bmp and the top of loading.bmp's gradient, so the
// stretched background and the picture's upper edge match.
constexpr std::uint32_t kLoadingBackground = 0xFF101428;

void DrawOut(Canvas& c) {
    c.Clear(0xFF000000);
    // Only texel (1, 0) gets the background colour; every other texel of the 4 x 4 picture stays
    // black from the clear.
    c.Set(1, 0, kLoadingBackground);
}

void DrawLoading(Canvas& c) {
    c.Gradient(Paint::Linear(0, 0, kLoadingBackground, 0, 480, Argb(255, 4, 6, 14)));
    constexpr std::uint32_t kCentred = text::kDtCenter | text::kDtVCenter | text::kDtSingleLine;
    c.DrawText(assets::SansFont(64), "Telvo", {0, 90, 640, 170}, kCentred, Argb(255, 230, 200, 90));
    c.DrawText(assets::SansFont(24), "NOW LOADING", {0, 190, 640, 225}, kCentred,
               Argb(255, 200, 210, 240));
    c.RoundedRectOutline(150, 260, 340, 170, 8, 2, Argb(255, 70, 80, 120));
    const char* const keys[][2] = {{"Arrows", "move"},
                                   {"Z", "shoot / confirm"},
                                   {"X", "bomb"},
                                   {"Shift", "switch weapon"},
                                   {"Esc", "quit"}};
    // Five rows 30 pixels apart: the last starts at 395 and ends at 423, inside the outline that
    // spans 260 to 430.
    int y = 275;
    for (const auto& key : keys) {
        // Key names end at x 280, right-aligned, and descriptions start at x 300, left-aligned, so
        // each pair meets across a 20-pixel gap.
        c.DrawText(assets::SansFont(20), key[0], {170, y, 280, y + 28},
                   text::kDtRight | text::kDtVCenter | text::kDtSingleLine,
                   Argb(255, 240, 240, 240));
        c.DrawText(assets::SansFont(20, false), key[1], {300, y, 480, y + 28},
                   text::kDtLeft | text::kDtVCenter | text::kDtSingleLine,
                   Argb(255, 170, 180, 210));
        y += 30;
    }
}

}  // namespace

ASSET_FILE("telvo", "out.bmp", 4, 4, DrawOut);
ASSET_FILE("telvo", "loading.bmp", 640, 480, DrawLoading);
