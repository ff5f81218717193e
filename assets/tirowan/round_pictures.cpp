// The round's playfield pictures: data\bg.png (512 x 512, drawn at (64, -16) so its centre sits
// under the core), bomb.png (64), chain.png (32), base.png (128, turns, so it is asymmetric),
// gage.png (128: bar at rows 5..22 from column 5; frame at rows 28..55 whose interior, rows
// 33..50 from column 5, is the red bar), flash.png (128, white fading to black at the rim: it is
// drawn additively) and information.png (32, loaded and never shown).
#include <algorithm>
#include <cmath>

#include "assets/canvas.h"
#include "assets/registry.h"
#include "platform/crt.h"

namespace {

using assets::Argb;
using assets::Canvas;
using assets::Paint;

constexpr float kPi = 3.14159265f;

void DrawBackground(Canvas& c) {
    const float cx = 256;
    const float cy = 256;
    c.Gradient(Paint::Radial(cx, cy, 380, Argb(255, 22, 58, 52), Argb(255, 6, 16, 20)));
    // Grid, fainter toward the edges.
    for (int i = 0; i <= 512; i += 32) {
        const float f = static_cast<float>(i);
        c.Line(f, 0, f, 512, 1.0f, Argb(38, 120, 255, 200));
        c.Line(0, f, 512, f, 1.0f, Argb(38, 120, 255, 200));
    }
    // Range rings around the core and four approach lanes.
    for (int r = 80; r <= 320; r += 80) {
        c.Ring(cx, cy, static_cast<float>(r), 2.0f, Argb(70, 140, 255, 210));
    }
    for (int k = 0; k < 4; ++k) {
        const float a = kPi * 0.25f + k * kPi * 0.5f;
        c.Line(cx + std::cos(a) * 60, cy + std::sin(a) * 60, cx + std::cos(a) * 360,
               cy + std::sin(a) * 360, 1.5f, Argb(50, 140, 255, 210));
    }
    c.Disc(cx, cy, 70, Paint::Radial(cx, cy, 70, Argb(90, 120, 255, 220), Argb(0, 120, 255, 220)));
    // Sparse noise so the floor does not look flat.
    for (int n = 0; n < 900; ++n) {
        const int x = platform::crt::rand() % 512;
        const int y = platform::crt::rand() % 512;
        c.BlendPixel(x, y, Argb(40, 180, 255, 230));
    }
    // The left and right edges blend into the field colour around the picture.
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 512; ++x) {
            const int edge = std::min(x, 511 - x);
            if (edge < 24) {
                const std::uint32_t p = c.Get(x, y);
                const int a = edge * 255 / 24;
                c.Set(x, y, assets::WithAlpha(p, a));
            }
        }
    }
}

void DrawBomb(Canvas& c) {
    const float cx = 32;
    const float cy = 32;
    // Eight short spikes, then the ball over them.
    for (int k = 0; k < 8; ++k) {
        const float a = k * kPi / 4 + kPi / 8;
        const float ca = std::cos(a);
        const float sa = std::sin(a);
        c.Polygon({{cx + ca * 30, cy + sa * 30},
                   {cx + ca * 20 - sa * 5, cy + sa * 20 + ca * 5},
                   {cx + ca * 20 + sa * 5, cy + sa * 20 - ca * 5}},
                  Argb(255, 150, 156, 170));
    }
    c.Disc(cx + 1.5f, cy + 2, 22, Argb(110, 0, 0, 0));
    c.Disc(cx, cy, 22,
           Paint::Radial(cx - 8, cy - 9, 32, Argb(255, 150, 150, 170), Argb(255, 24, 24, 36)));
    c.Ring(cx, cy, 22, 2, Argb(255, 8, 8, 14));
    c.Ring(cx, cy, 12, 3, Argb(200, 255, 120, 40));
    c.Disc(cx, cy, 5, Argb(255, 255, 210, 90));
    c.Disc(cx - 8, cy - 9, 5, Argb(190, 255, 255, 255));
}

void DrawChain(Canvas& c) {
    c.RoundedRectOutline(5, 9, 22, 14, 7, 4, Argb(120, 0, 0, 0));
    c.RoundedRectOutline(
        4, 8, 22, 14, 7, 4,
        Paint::Linear(0, 8, Argb(255, 220, 224, 235), 0, 22, Argb(255, 100, 104, 120)));
    c.RoundedRectOutline(4, 8, 22, 14, 7, 1, Argb(255, 40, 40, 52));
}

void DrawBase(Canvas& c) {
    const float cx = 64;
    const float cy = 64;
    // Three arms of different lengths and one marker, so the spin is easy to see.
    const float arm[3] = {58, 46, 46};
    for (int k = 0; k < 3; ++k) {
        const float a = -kPi / 2 + k * 2 * kPi / 3;
        const float ca = std::cos(a);
        const float sa = std::sin(a);
        const float len = arm[k];
        c.Polygon({{cx + ca * len, cy + sa * len},
                   {cx + ca * 20 - sa * 16, cy + sa * 20 + ca * 16},
                   {cx + ca * 20 + sa * 16, cy + sa * 20 - ca * 16}},
                  Paint::Linear(cx, cy, Argb(255, 90, 200, 255), cx + ca * len, cy + sa * len,
                                Argb(255, 20, 70, 160)));
    }
    c.Disc(cx, cy, 34,
           Paint::Radial(cx - 10, cy - 12, 44, Argb(255, 230, 250, 255), Argb(255, 40, 120, 220)));
    c.Ring(cx, cy, 34, 3, Argb(255, 16, 50, 120));
    c.Ring(cx, cy, 22, 2, Argb(160, 255, 255, 255));
    // Marker on the long arm.
    c.Disc(cx, cy - 44, 6, Argb(255, 255, 220, 60));
    c.Disc(cx + 10, cy - 8, 6, Argb(255, 255, 255, 255));
    c.Disc(cx, cy, 9, Paint::Radial(cx, cy, 9, Argb(255, 255, 255, 255), Argb(255, 120, 220, 255)));
}

void DrawGauge(Canvas& c) {
    // Bar: rows 5..22, columns 5..122.
    c.FillRect(5, 5, 118, 18,
               Paint::Linear(0, 5, Argb(255, 150, 255, 170), 0, 23, Argb(255, 20, 160, 70)));
    c.FillRect(5, 7, 118, 3, Argb(110, 255, 255, 255));
    // Frame: rows 28..55 with the red interior at rows 33..50.
    c.FillRect(0, 28, 128, 28,
               Paint::Linear(0, 28, Argb(255, 200, 205, 215), 0, 56, Argb(255, 80, 84, 96)));
    c.FillRect(1, 29, 126, 1, Argb(255, 240, 240, 250));
    c.FillRect(4, 32, 120, 20, Argb(255, 20, 20, 26));
    c.FillRect(5, 33, 118, 18,
               Paint::Linear(0, 33, Argb(255, 255, 80, 60), 0, 51, Argb(255, 150, 0, 0)));
}

void DrawFlash(Canvas& c) {
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const float dx = (x + 0.5f - 64) / 64;
            const float dy = (y + 0.5f - 64) / 64;
            float t = 1.0f - std::sqrt(dx * dx + dy * dy);
            t = t < 0 ? 0 : t;
            const int v = static_cast<int>(255 * t * t * (3 - 2 * t));
            c.Set(x, y, Argb(255, v, v, v));
        }
    }
}

void DrawInformation(Canvas& c) {
    c.Disc(16, 16, 14, Argb(255, 40, 90, 200));
    c.Ring(16, 16, 14, 2, Argb(255, 255, 255, 255));
    c.FillRect(14, 13, 4, 11, Argb(255, 255, 255, 255));
    c.Disc(16, 9, 2.2f, Argb(255, 255, 255, 255));
}

}  // namespace

ASSET_FILE("tirowan", "data\\bg.png", 512, 512, DrawBackground);
ASSET_FILE("tirowan", "data\\bomb.png", 64, 64, DrawBomb);
ASSET_FILE("tirowan", "data\\chain.png", 32, 32, DrawChain);
ASSET_FILE("tirowan", "data\\base.png", 128, 128, DrawBase);
ASSET_FILE("tirowan", "data\\gage.png", 128, 128, DrawGauge);
ASSET_FILE("tirowan", "data\\flash.png", 128, 128, DrawFlash);
ASSET_FILE("tirowan", "data\\information.png", 32, 32, DrawInformation);
