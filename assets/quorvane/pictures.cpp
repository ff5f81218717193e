// image\*.png of quorvane: the background, the tiles (drawn turned by 90 degrees, so each is
// the same after a quarter turn), the fixed magnets and the ball. Transparency is alpha only:
// no opaque pixel is pure white or pure green, so the colour keys the game sets take nothing.
#include <cstdint>

#include "assets/canvas.h"
#include "assets/registry.h"

namespace {

using assets::Argb;
using assets::Canvas;
using assets::Paint;

constexpr std::uint32_t kRedPole = Argb(255, 214, 48, 52);
constexpr std::uint32_t kRedDark = Argb(255, 120, 18, 24);
constexpr std::uint32_t kBluePole = Argb(255, 40, 96, 220);
constexpr std::uint32_t kBlueDark = Argb(255, 16, 40, 120);
constexpr std::uint32_t kLetter = Argb(255, 250, 250, 246);

void DrawBackground(Canvas& c) {
    c.FillRect(0, 0, 640, 480,
               Paint::Linear(0, 0, Argb(255, 22, 28, 46), 0, 480, Argb(255, 8, 10, 20)));
    // A faint field-line pattern: two soft poles and rings around them.
    for (int i = 1; i <= 9; ++i) {
        c.Ring(150, 240, 26.0f * static_cast<float>(i), 1.2f, Argb(26, 200, 90, 100));
        c.Ring(490, 240, 26.0f * static_cast<float>(i), 1.2f, Argb(26, 90, 130, 220));
    }
    for (int x = 0; x < 640; x += 32) {
        c.FillRect(static_cast<float>(x), 0, 1, 480, Argb(14, 160, 170, 200));
    }
    for (int y = 0; y < 480; y += 32) {
        c.FillRect(0, static_cast<float>(y), 640, 1, Argb(14, 160, 170, 200));
    }
}

// A block with a frame and a centre stud: alike after any quarter turn.
void DrawWall(Canvas& c) {
    c.FillRect(0, 0, 32, 32, Argb(255, 92, 104, 128));
    c.FillRect(2, 2, 28, 28, Argb(255, 128, 142, 170));
    c.FillRect(5, 5, 22, 22, Argb(255, 104, 116, 142));
    c.RoundedRect(11, 11, 10, 10, 2, Argb(255, 150, 162, 188));
}

// Four spikes on a dark plate, pointing to the four sides.
void DrawSpikes(Canvas& c) {
    c.RoundedRect(4, 4, 24, 24, 3, Argb(255, 60, 40, 44));
    const std::uint32_t steel = Argb(255, 222, 214, 206);
    c.Polygon({{16, 1}, {21, 12}, {11, 12}}, steel);
    c.Polygon({{16, 31}, {11, 20}, {21, 20}}, steel);
    c.Polygon({{1, 16}, {12, 11}, {12, 21}}, steel);
    c.Polygon({{31, 16}, {20, 21}, {20, 11}}, steel);
    c.Disc(16, 16, 4, Argb(255, 200, 40, 40));
}

// A shut gate: a lattice of bars both ways; an open one: only its corners and a faint frame.
void DrawGate(Canvas& c, std::uint32_t colour, std::uint32_t dark, bool open) {
    if (open) {
        c.RoundedRectOutline(2, 2, 28, 28, 3, 1.5f, assets::WithAlpha(colour, 150));
        for (float a : {2.0f, 24.0f}) {
            for (float b : {2.0f, 24.0f}) {
                c.FillRect(a, b, 6, 6, colour);
            }
        }
        return;
    }
    c.FillRect(0, 0, 32, 32, dark);
    for (float p : {4.0f, 13.0f, 22.0f}) {
        c.FillRect(p, 0, 6, 32, colour);
        c.FillRect(0, p, 32, 6, colour);
    }
    c.RoundedRectOutline(0.5f, 0.5f, 31, 31, 2, 1, dark);
}

void DrawRedOpen(Canvas& c) {
    DrawGate(c, kRedPole, kRedDark, true);
}
void DrawRedShut(Canvas& c) {
    DrawGate(c, kRedPole, kRedDark, false);
}
void DrawBlueOpen(Canvas& c) {
    DrawGate(c, kBluePole, kBlueDark, true);
}
void DrawBlueShut(Canvas& c) {
    DrawGate(c, kBluePole, kBlueDark, false);
}

// A magnet disc with its pole letter, bold enough to read at 16 pixels.
void DrawMagnet(Canvas& c, std::uint32_t colour, std::uint32_t dark, const char* letter) {
    c.Disc(16, 16, 15.5f, dark);
    c.Disc(16, 16, 13.5f, Paint::Radial(12, 11, 18, assets::Mix(colour, kLetter, 0.25f), colour));
    c.DrawText(
        assets::SansFont(24), letter, {0, 3, 32, 31},
        platform::text::kDtCenter | platform::text::kDtSingleLine | platform::text::kDtNoPrefix,
        kLetter);
}

void DrawN(Canvas& c) {
    DrawMagnet(c, kRedPole, kRedDark, "N");
}
void DrawS(Canvas& c) {
    DrawMagnet(c, kBluePole, kBlueDark, "S");
}

void DrawBall(Canvas& c, std::uint32_t colour, std::uint32_t dark) {
    c.Disc(16, 16, 15, dark);
    c.Disc(16, 16, 13.5f, Paint::Radial(11, 10, 20, assets::Mix(colour, kLetter, 0.55f), colour));
    c.Disc(11, 10, 4, Argb(200, 250, 250, 246));
}

void DrawBallN(Canvas& c) {
    DrawBall(c, kRedPole, kRedDark);
}
void DrawBallS(Canvas& c) {
    DrawBall(c, kBluePole, kBlueDark);
}

}  // namespace

ASSET_FILE("quorvane", "image\\back_01.png", 640, 480, DrawBackground);
ASSET_FILE("quorvane", "image\\map_01.png", 32, 32, DrawWall);
ASSET_FILE("quorvane", "image\\toge_1.png", 32, 32, DrawSpikes);
ASSET_FILE("quorvane", "image\\t_red.png", 32, 32, DrawRedOpen);
ASSET_FILE("quorvane", "image\\unt_red.png", 32, 32, DrawRedShut);
ASSET_FILE("quorvane", "image\\t_blue.png", 32, 32, DrawBlueOpen);
ASSET_FILE("quorvane", "image\\unt_blue.png", 32, 32, DrawBlueShut);
ASSET_FILE("quorvane", "image\\n_1.png", 32, 32, DrawN);
ASSET_FILE("quorvane", "image\\s_1.png", 32, 32, DrawS);
ASSET_FILE("quorvane", "image\\ball_n_1.png", 32, 32, DrawBallN);
ASSET_FILE("quorvane", "image\\ball_s_1.png", 32, 32, DrawBallS);
