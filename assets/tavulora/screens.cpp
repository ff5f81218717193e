// Tavulora's full-screen pictures, 640 x 480 24-bit BMP:
// Data/Back/game.bmp     the play field; quiet behind the score (0..448, 0..32) and the clock
//                        (64..256, 60..92), the gauge's column on the right
// Data/Back/opening.bmp  the name; the items right of the cursor boxes at (101, 196),
//                        (151, 246) and (231, 301) (the marker sits in rows 36..63 of its box)
// Data/Back/option.bmp   row titles above their items, items right of x 134, "BACK" right of 125
// Data/Back/Over.bmp     the labels left of the failed screen's four result rows, "RETRY" and
//                        "TITLE" right of x 490 at y 394 and 426
#include <cstdint>

#include "assets/canvas.h"
#include "assets/registry.h"

namespace {

using assets::Argb;
using assets::Canvas;
using assets::Paint;
using assets::SansFont;

constexpr std::uint32_t kInk = Argb(255, 50, 35, 60);
constexpr std::uint32_t kCream = Argb(255, 255, 246, 225);
constexpr std::uint32_t kLeftCentred = platform::text::kDtLeft | platform::text::kDtVCenter |
                                       platform::text::kDtSingleLine | platform::text::kDtNoPrefix;
constexpr std::uint32_t kCentred = platform::text::kDtCenter | platform::text::kDtVCenter |
                                   platform::text::kDtSingleLine | platform::text::kDtNoPrefix;

// Text whose box starts at (x, y) and is `height` tall, vertically centred.
void Label(Canvas& c, int x, int y, int height, int size, const char* text, std::uint32_t colour,
           bool bold = true) {
    c.DrawText(SansFont(size, bold), text, {x, y, 640, y + height}, kLeftCentred, colour);
}

// Lettering with an outline, on a layer of its own so the outline hugs only the letters.
void Title(Canvas& c, const char* text, int size, int top, int height, std::uint32_t fill,
           std::uint32_t outline) {
    Canvas layer(640, height);
    layer.DrawText(SansFont(size), text, {0, 0, 640, height}, kCentred, fill);
    layer.Outline(outline, 4);
    layer.Glow(Argb(255, 255, 255, 255), 8, 0.6f);
    c.Blit(layer, 0, top);
}

void Cloud(Canvas& c, float x, float y, float s) {
    const std::uint32_t white = Argb(235, 255, 255, 255);
    c.Disc(x, y, 18 * s, white);
    c.Disc(x + 20 * s, y - 8 * s, 22 * s, white);
    c.Disc(x + 42 * s, y, 18 * s, white);
    c.RoundedRect(x - 10 * s, y, 64 * s, 16 * s, 8 * s, white);
}

// A row of rooftops along the bottom, where the cats would land.
void Rooftops(Canvas& c, float top, std::uint32_t colour) {
    const float widths[] = {70, 90, 60, 110, 80, 95, 75, 60};
    float x = 0;
    int i = 0;
    while (x < 640) {
        const float w = widths[i % 8];
        const float h = 34.0f + static_cast<float>((i * 37) % 40);
        c.FillRect(x, top - h, w - 4, 480 - top + h, colour);
        c.Polygon({{x - 4, top - h}, {x + (w - 4) / 2, top - h - 22}, {x + w, top - h}}, colour);
        x += w;
        ++i;
    }
}

void Sky(Canvas& c) {
    c.Gradient(Paint::Linear(0, 0, Argb(255, 120, 180, 240), 0, 480, Argb(255, 255, 210, 170)));
}

void DrawPlayField(Canvas& c) {
    Sky(c);
    Cloud(c, 330, 70, 1.1f);
    Cloud(c, 470, 150, 0.8f);
    Cloud(c, 90, 190, 0.9f);
    Rooftops(c, 440, Argb(255, 150, 120, 160));
    c.FillRect(0, 440, 640, 40,
               Paint::Linear(0, 440, Argb(255, 120, 160, 90), 0, 480, Argb(255, 80, 120, 60)));
    // The catcher's lane just above the grass.
    c.FillRect(0, 444, 640, 2, Argb(120, 255, 255, 255));
    // The gauge's column: a soft panel behind life.dds.
    c.RoundedRect(588, 236, 52, 244, 12, Argb(110, 40, 30, 60));
}

void DrawOpening(Canvas& c) {
    Sky(c);
    Cloud(c, 60, 80, 1.0f);
    Cloud(c, 500, 60, 1.2f);
    Cloud(c, 520, 260, 0.8f);
    Rooftops(c, 450, Argb(255, 150, 120, 160));
    Title(c, "Tavulora", 78, 40, 110, Argb(255, 255, 190, 90), kInk);
    c.DrawText(SansFont(22), "catch the falling cats!", {0, 138, 640, 170}, kCentred, kInk);
    // Each item sits right of its cursor box, level with the marker (rows 36..63 of the box).
    struct Item {
        int x, y;
        const char* text;
    };
    constexpr Item kItems[] = {{172, 230, "START"}, {222, 280, "OPTION"}, {302, 335, "EXIT"}};
    for (const Item& item : kItems) {
        c.RoundedRect(static_cast<float>(item.x - 6), static_cast<float>(item.y - 2), 150, 36, 10,
                      Argb(120, 40, 30, 70));
        Label(c, item.x, item.y, 32, 30, item.text, kCream);
    }
    c.DrawText(SansFont(16, false), "Up / Down choose, Z decides.   Left / Right move the catcher.",
               {0, 440, 640, 470}, kCentred, kCream);
}

void DrawOptions(Canvas& c) {
    c.Gradient(Paint::Linear(0, 0, Argb(255, 60, 50, 100), 0, 480, Argb(255, 120, 80, 130)));
    Title(c, "OPTION", 40, 6, 56, Argb(255, 255, 220, 140), kInk);
    const std::uint32_t head = Argb(255, 255, 210, 120);
    // Row titles sit above their items; the row cursor points at the gap below each title.
    Label(c, 30, 72, 30, 22, "PLAY MODE", head);
    Label(c, 140, 107, 28, 22, "NORMAL", kCream);
    Label(c, 140, 137, 28, 22, "TIME ATTACK (180 s)", kCream);
    Label(c, 30, 164, 28, 22, "DIFFICULTY", head);
    Label(c, 140, 192, 28, 22, "EASY", kCream);
    Label(c, 140, 222, 28, 22, "NORMAL", kCream);
    Label(c, 140, 252, 28, 22, "HARD", kCream);
    Label(c, 30, 282, 28, 22, "SOUND", head);
    Label(c, 140, 312, 28, 22, "ON", kCream);
    Label(c, 140, 342, 28, 22, "OFF", kCream);
    Label(c, 130, 431, 28, 24, "BACK", head);
    for (int y : {104, 189, 309}) {
        c.FillRect(30, static_cast<float>(y), 300, 1.5f, Argb(140, 255, 255, 255));
    }
    c.DrawText(SansFont(14, false), "Z opens a row and chooses; the choice lasts until you quit.",
               {0, 462, 640, 480}, kCentred, Argb(255, 220, 210, 240));
}

// Text ending at x `right`, vertically centred in the 32-pixel row at y.
void RowLabel(Canvas& c, int right, int y, int size, const char* text, std::uint32_t colour) {
    c.DrawText(SansFont(size), text, {0, y, right, y + 32},
               platform::text::kDtRight | platform::text::kDtVCenter |
                   platform::text::kDtSingleLine | platform::text::kDtNoPrefix,
               colour);
}

void DrawOver(Canvas& c) {
    c.Gradient(Paint::Linear(0, 0, Argb(255, 40, 40, 80), 0, 480, Argb(255, 90, 60, 110)));
    Title(c, "RESULT", 44, 40, 70, Argb(255, 200, 200, 255), kInk);
    const std::uint32_t label = Argb(255, 230, 220, 255);
    // Each label ends left of its row's first digit: stage x 382, time 418, score 244, total 234.
    RowLabel(c, 370, 140, 24, "STAGE", label);
    RowLabel(c, 406, 180, 24, "TIME", label);
    RowLabel(c, 232, 220, 24, "SCORE", label);
    c.FillRect(40, 340, 560, 2, Argb(160, 255, 255, 255));
    RowLabel(c, 222, 360, 26, "TOTAL", Argb(255, 255, 220, 140));
    Label(c, 494, 394, 28, 22, "RETRY", kCream);
    Label(c, 494, 426, 28, 22, "TITLE", kCream);
}

}  // namespace

ASSET_FILE("tavulora", "Data/Back/game.bmp", 640, 480, DrawPlayField);
ASSET_FILE("tavulora", "Data/Back/opening.bmp", 640, 480, DrawOpening);
ASSET_FILE("tavulora", "Data/Back/option.bmp", 640, 480, DrawOptions);
ASSET_FILE("tavulora", "Data/Back/Over.bmp", 640, 480, DrawOver);
