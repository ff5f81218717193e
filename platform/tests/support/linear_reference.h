#pragma once
// What linear texture sampling shows when a picture is drawn into a box of another size: each
// box pixel samples the picture at its centre, edges clamped. The tests' reference for scaled
// presentation, written plainly in floating point.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform::xtest {

// Channel `channel` (0 blue .. 3 alpha) of box pixel (dx, dy), for a picture of `sw` x `sh`
// pixels with a pitch of `sw`, drawn into a box of `bw` x `bh`.
inline double LinearSample(const std::uint32_t* picture, int sw, int sh, int bw, int bh, int dx,
                           int dy, int channel) {
    const double sx = (dx + 0.5) * sw / bw - 0.5;
    const double sy = (dy + 0.5) * sh / bh - 0.5;
    const int x0 = static_cast<int>(std::floor(sx));
    const int y0 = static_cast<int>(std::floor(sy));
    const double fx = sx - x0;
    const double fy = sy - y0;
    auto at = [&](int x, int y) {
        x = std::clamp(x, 0, sw - 1);
        y = std::clamp(y, 0, sh - 1);
        return static_cast<double>(
            (picture[static_cast<std::size_t>(y) * static_cast<std::size_t>(sw) +
                     static_cast<std::size_t>(x)] >>
             (8 * channel)) &
            0xFFu);
    };
    return (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
           (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
}

// The largest difference of any colour channel between `shot` pixels inside the box at
// (bx, by) and the picture drawn there by linear sampling.
template <typename Shot>
int WorstScaledDifference(const Shot& shot, const std::uint32_t* picture, int sw, int sh, int bx,
                          int by, int bw, int bh) {
    int worst = 0;
    for (int y = 0; y < bh; ++y) {
        for (int x = 0; x < bw; ++x) {
            const std::uint32_t got = shot.At(bx + x, by + y);
            for (int c = 0; c < 3; ++c) {
                const long want = std::lround(LinearSample(picture, sw, sh, bw, bh, x, y, c));
                worst = std::max(
                    worst,
                    static_cast<int>(std::abs(static_cast<long>((got >> (8 * c)) & 0xFFu) - want)));
            }
        }
    }
    return worst;
}

}  // namespace platform::xtest
