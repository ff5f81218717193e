#pragma once
// Helpers for Telvo's sprite sheets: each picture is drawn in a canvas of its own texture
// rectangle and composited there, so nothing spills into a neighbouring rectangle; shapes are
// placed around the reference point the game draws the rectangle by.
#include <cmath>
#include <cstdint>
#include <vector>

#include "assets/canvas.h"

namespace telvo_art {

using assets::Argb;
using assets::Canvas;
using assets::Paint;
using assets::PointF;

inline constexpr float kPi = 3.14159265f;

// A texture rectangle, right and bottom exclusive, as the game's rectangle table gives it.
struct TexelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// draw(cell) paints in the rectangle's own coordinates; the result goes over the sheet.
template <typename Draw>
void DrawInRect(Canvas& sheet, const TexelRect& r, Draw draw) {
    Canvas cell(r.Width(), r.Height());
    draw(cell);
    sheet.Blit(cell, r.left, r.top);
}

// The cell turned left to right within its first `width` columns.
inline Canvas Mirrored(const Canvas& cell, int width) {
    Canvas out(cell.Width(), cell.Height());
    for (int y = 0; y < cell.Height(); ++y) {
        for (int x = 0; x < width; ++x) {
            out.Set(width - 1 - x, y, cell.Get(x, y));
        }
    }
    return out;
}

// Unit vector of a game angle (degrees, 0 right, 90 down).
inline PointF Direction(float degrees) {
    const float a = degrees * kPi / 180.0f;
    return {std::cos(a), std::sin(a)};
}

// A glowing dot: soft halo, coloured body, white-hot core.
inline void GlowDot(Canvas& c, float cx, float cy, float radius, std::uint32_t colour) {
    c.Disc(cx, cy, radius,
           Paint::Radial(cx, cy, radius, assets::WithAlpha(colour, 150),
                         assets::WithAlpha(colour, 0)));
    c.Disc(cx, cy, radius * 0.62f,
           Paint::Radial(cx, cy, radius * 0.62f, Argb(255, 255, 255, 255), colour));
    c.Disc(cx, cy, radius * 0.3f, Argb(255, 255, 255, 255));
}

// Points of a regular star around (cx, cy), the first point at `turn` radians.
inline std::vector<PointF> StarPoints(float cx, float cy, float outer, float inner, int points,
                                      float turn) {
    std::vector<PointF> p;
    for (int i = 0; i < points * 2; ++i) {
        const float a = turn + static_cast<float>(i) * kPi / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        p.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    return p;
}

}  // namespace telvo_art
