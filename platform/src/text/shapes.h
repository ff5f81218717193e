/*
 * Each function clips to the surface bounds, so rectangles and areas may reach past the picture.
 * FillRect and FrameRect write the colour as given. FillShape blends with Mix, taking coverage
 * from how many of the 16 sample points a shape predicate accepts. Disc and Bar build such
 * predicates.
 */
#pragma once
// Plain shapes for the boxes and dialogs the text service paints: solid and framed rectangles,
// and anti-aliased discs and bars sampled 4 x 4 per pixel.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "platform/text/surface.h"

namespace platform::text {

inline void FillRect(const Surface& dst, const Rect& r, std::uint32_t colour) {
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, dst.height); ++y) {
        std::uint32_t* row = dst.pixels + static_cast<std::ptrdiff_t>(y) * dst.pitch;
        // The right end is also clamped to 0, so a rect wholly left of the surface fills nothing.
        std::fill(row + std::max(r.left, 0), row + std::max(std::min(r.right, dst.width), 0),
                  colour);
    }
}

inline void FrameRect(const Surface& dst, const Rect& r, std::uint32_t colour) {
    // Four one-pixel strips lie along the inner edges of r, so the frame stays inside the
    // rectangle.
    FillRect(dst, {r.left, r.top, r.right, r.top + 1}, colour);
    FillRect(dst, {r.left, r.bottom - 1, r.right, r.bottom}, colour);
    FillRect(dst, {r.left, r.top, r.left + 1, r.bottom}, colour);
    FillRect(dst, {r.right - 1, r.top, r.right, r.bottom}, colour);
}

inline std::uint32_t Mix(std::uint32_t dst, std::uint32_t colour, int coverage) {
    // The result is always opaque, because the alpha of both inputs is ignored. Each of the three
    // low channels moves toward colour by coverage/255; for example, d 0, s 255 and coverage 127
    // give 127.
    std::uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((dst >> shift) & 0xFF);
        const int s = static_cast<int>((colour >> shift) & 0xFF);
        out |= static_cast<std::uint32_t>(d + (s - d) * coverage / 255) << shift;
    }
    return out;
}

// Anti-aliased shape over a square area: inside(x, y) in area coordinates, 4 x 4 samples.
template <typename Inside>
void FillShape(const Surface& dst, const Rect& area, std::uint32_t colour, Inside inside) {
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (x < 0 || y < 0 || x >= dst.width || y >= dst.height) {
                continue;
            }
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    // Samples sit at 0.125, 0.375, 0.625 and 0.875 of each pixel in both
                    // directions.
                    hits += inside(x - area.left + (sx + 0.5) / 4, y - area.top + (sy + 0.5) / 4);
                }
            }
            if (hits > 0) {
                std::uint32_t& p = dst.pixels[static_cast<std::ptrdiff_t>(y) * dst.pitch + x];
                // 16 hits give coverage 255, which is the full colour; 8 hits give 127.
                p = Mix(p, colour, hits * 255 / 16);
            }
        }
    }
}

inline double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double vx = bx - ax, vy = by - ay;
    // t projects the point onto the segment, clamped to its ends, so the distance beyond an end is
    // measured to that end.
    const double t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
    return std::hypot(px - (ax + t * vx), py - (ay + t * vy));
}

inline auto Disc(double cx, double cy, double r) {
    return [=](double x, double y) { return std::hypot(x - cx, y - cy) <= r; };
}
inline auto Bar(double ax, double ay, double bx, double by, double half_width) {
    return [=](double x, double y) { return SegmentDistance(x, y, ax, ay, bx, by) <= half_width; };
}

}  // namespace platform::text
