// Veldris's pictures:
// Image\title.bmp    640 x 480: the name, a ship over stars, "Press Enter"
// Image\result4.bmp  640 x 480: a heading and the label for the enemies destroyed; the digit
//                    box (200..295, 210..272) plain and dark for the three digits drawn there
// Image\number.dds   256 x 128 A8R8G8B8: cells of 32 x 64 (0..7 in row 0, 8 and 9 in row 1),
//                    each glyph inside its cell's top-left 31 x 63, light on transparent
// Image\space2.bmp   640 x 480: a starfield, dark in the top-left where the score sits
// Image\start.png    640 x 480 with alpha: a centred banner with the controls
// Sora.bmp, Mori.bmp 256 x 256 in the run directory: sky and forest for the quad tests
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "assets/canvas.h"
#include "assets/registry.h"

namespace {

using assets::Argb;
using assets::Canvas;
using assets::Paint;
using assets::PointF;
using assets::SansFont;

constexpr std::uint32_t kCentred = platform::text::kDtCenter | platform::text::kDtVCenter |
                                   platform::text::kDtSingleLine | platform::text::kDtNoPrefix;
constexpr std::uint32_t kDeepSpace = Argb(255, 4, 6, 18);
constexpr std::uint32_t kPale = Argb(255, 226, 236, 255);
constexpr std::uint32_t kAmber = Argb(255, 255, 196, 92);

float Random01() {
    return static_cast<float>(platform::crt::rand()) / 32767.0f;
}

void Text(Canvas& c, int size, const char* text, int top, int height, std::uint32_t colour,
          int left = 0, int right = 640) {
    c.DrawText(SansFont(size), text, {left, top, right, top + height}, kCentred, colour);
}

// Stars of a few sizes and tints; none inside the quiet rectangle.
void Stars(Canvas& c, int count, int quiet_right = 0, int quiet_bottom = 0) {
    for (int i = 0; i < count; ++i) {
        const float x = Random01() * static_cast<float>(c.Width());
        const float y = Random01() * static_cast<float>(c.Height());
        const float size = Random01();
        if (x < static_cast<float>(quiet_right) && y < static_cast<float>(quiet_bottom)) {
            continue;
        }
        const int bright = 120 + static_cast<int>(Random01() * 135);
        const std::uint32_t tint = Random01() < 0.2f
                                       ? Argb(255, bright, bright * 4 / 5, bright / 2)
                                       : Argb(255, bright * 4 / 5, bright * 9 / 10, bright);
        if (size > 0.93f) {
            c.Disc(x, y, 1.8f, tint);
            c.Disc(x, y, 4.0f, assets::WithAlpha(tint, 40));
        } else {
            c.Disc(x, y, size > 0.6f ? 1.0f : 0.6f, tint);
        }
    }
}

void Space(Canvas& c) {
    c.FillRect(0, 0, 640, 480, Paint::Linear(0, 0, kDeepSpace, 640, 480, Argb(255, 14, 10, 34)));
    c.Disc(470, 150, 260, Paint::Radial(470, 150, 260, Argb(60, 70, 40, 120), Argb(0, 0, 0, 0)));
}

// A ship from above and behind, nose up the picture, centred on (cx, cy).
void ShipFigure(Canvas& c, float cx, float cy, float s) {
    auto at = [&](float x, float y) { return PointF{cx + x * s, cy + y * s}; };
    c.Polygon({at(0, -60), at(70, 30), at(62, 40), at(0, 24), at(-62, 40), at(-70, 30)},
              Paint::Linear(cx, cy - 60 * s, Argb(255, 196, 206, 226), cx, cy + 40 * s,
                            Argb(255, 80, 90, 120)));
    c.Polygon({at(0, -78), at(12, -20), at(10, 40), at(-10, 40), at(-12, -20)},
              Argb(255, 150, 160, 186));
    c.Polygon({at(0, -40), at(7, -14), at(0, -4), at(-7, -14)}, Argb(255, 60, 140, 230));
    for (float side : {-1.0f, 1.0f}) {
        c.RoundedRect(cx + (side * 40 - 6) * s, cy + 14 * s, 12 * s, 30 * s, 5 * s,
                      Argb(255, 110, 118, 140));
        c.Disc(cx + side * 40 * s, cy + 48 * s, 7 * s, Argb(220, 255, 170, 80));
    }
    c.Disc(cx, cy + 46 * s, 9 * s, Argb(230, 255, 190, 100));
}

void DrawTitle(Canvas& c) {
    Space(c);
    Stars(c, 420);
    Canvas name(640, 120);
    name.DrawText(SansFont(92), "VELDRIS", {0, 0, 640, 120}, kCentred, kPale);
    name.Glow(Argb(255, 90, 150, 255), 10, 0.9f);
    c.Blit(name, 0, 40);
    Text(c, 20, "space fighter", 160, 30, Argb(255, 150, 170, 210));
    ShipFigure(c, 320, 290, 1.3f);
    Text(c, 30, "Press Enter", 404, 40, kAmber);
}

void DrawResult(Canvas& c) {
    Space(c);
    Stars(c, 260);
    Text(c, 56, "MISSION OVER", 40, 80, kPale);
    c.FillRect(120, 126, 400, 2, Argb(255, 90, 150, 255));
    Text(c, 26, "Enemies destroyed", 150, 44, Argb(255, 170, 196, 240));
    // The three digits are drawn at (200, 210), (232, 210) and (264, 210).
    c.RoundedRect(188, 200, 120, 84, 10, Argb(255, 40, 60, 110));
    c.FillRect(200, 210, 96, 63, Argb(255, 8, 10, 22));
    Text(c, 22, "Press Enter", 400, 36, kAmber);
}

void DrawDigits(Canvas& c) {
    for (int d = 0; d < 10; ++d) {
        const int left = (d % 8) * 32;
        const int top = (d / 8) * 64;
        Canvas cell(31, 63);
        const std::string text(1, static_cast<char>('0' + d));
        cell.DrawText(SansFont(50), text, {0, 0, 31, 63}, kCentred, Argb(255, 236, 244, 255));
        cell.Outline(Argb(255, 40, 90, 200), 1);
        c.Blit(cell, left, top);
    }
}

void DrawBackground(Canvas& c) {
    Space(c);
    // The score's corner (0..96, 0..64) stays dark and starless.
    Stars(c, 520, 110, 78);
    c.Disc(540, 90, 34, Paint::Radial(528, 80, 34, Argb(255, 120, 90, 170), Argb(255, 40, 24, 70)));
}

void DrawBanner(Canvas& c) {
    c.RoundedRect(110, 150, 420, 180, 18, Argb(200, 10, 16, 40));
    c.RoundedRectOutline(110, 150, 420, 180, 18, 3, Argb(255, 90, 150, 255));
    Text(c, 40, "READY", 164, 56, kPale);
    Text(c, 22, "Arrow keys steer the ship", 226, 30, kAmber);
    Text(c, 22, "Up dives, Down climbs", 258, 30, kAmber);
    Text(c, 22, "Z or Space fires", 290, 30, kAmber);
}

void DrawSky(Canvas& c) {
    c.FillRect(0, 0, 256, 256,
               Paint::Linear(0, 0, Argb(255, 40, 110, 210), 0, 256, Argb(255, 170, 214, 250)));
    for (const auto& [x, y, r] :
         {std::array<float, 3>{70, 80, 24}, {170, 140, 30}, {110, 200, 20}}) {
        c.Disc(x, y, r, Argb(230, 255, 255, 255));
        c.Disc(x + r, y + 4, r * 0.8f, Argb(230, 255, 255, 255));
        c.Disc(x - r, y + 6, r * 0.7f, Argb(230, 255, 255, 255));
    }
}

void DrawForest(Canvas& c) {
    c.FillRect(0, 0, 256, 256, Argb(255, 20, 60, 30));
    for (int i = 0; i < 14; ++i) {
        const float x = static_cast<float>(i) * 20.0f + Random01() * 10.0f - 10.0f;
        const float h = 90.0f + Random01() * 100.0f;
        c.Polygon({{x, 256 - h}, {x + 26, 256}, {x - 26, 256}},
                  Paint::Linear(x, 256 - h, Argb(255, 70, 150, 70), x, 256, Argb(255, 20, 80, 36)));
    }
}

}  // namespace

ASSET_FILE("veldris", "Image\\title.bmp", 640, 480, DrawTitle);
ASSET_FILE("veldris", "Image\\result4.bmp", 640, 480, DrawResult);
ASSET_FILE("veldris", "Image\\number.dds", 256, 128, DrawDigits);
ASSET_FILE("veldris", "Image\\space2.bmp", 640, 480, DrawBackground);
ASSET_FILE("veldris", "Image\\start.png", 640, 480, DrawBanner);
ASSET_FILE("veldris", "Sora.bmp", 256, 256, DrawSky);
ASSET_FILE("veldris", "Mori.bmp", 256, 256, DrawForest);
