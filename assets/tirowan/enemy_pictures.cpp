// The enemies: light colours, because the kinds the bomb pushes are tinted red while it touches
// them. Small kinds are 64 x 64 (body about twice their collision radius), big kinds 128 x 128,
// all centred on the picture.
#include <cmath>

#include "assets/canvas.h"
#include "assets/registry.h"

namespace {

using assets::Argb;
using assets::Canvas;
using assets::Paint;

constexpr float kPi = 3.14159265f;

// A shaded body disc with an outline and a highlight.
void Body(Canvas& c, float cx, float cy, float r, std::uint32_t light, std::uint32_t dark,
          std::uint32_t line) {
    c.Disc(cx + 1.5f, cy + 2.5f, r, Argb(90, 0, 0, 0));
    c.Disc(cx, cy, r, Paint::Radial(cx - r * 0.35f, cy - r * 0.4f, r * 1.5f, light, dark));
    c.Ring(cx, cy, r, 2, line);
    c.Disc(cx - r * 0.35f, cy - r * 0.4f, r * 0.2f, Argb(170, 255, 255, 255));
}

void Eye(Canvas& c, float x, float y, float r) {
    c.Disc(x, y, r, Argb(255, 255, 255, 255));
    c.Disc(x, y + r * 0.15f, r * 0.55f, Argb(255, 30, 30, 50));
}

std::vector<assets::PointF> Star(float cx, float cy, float outer, float inner, int points,
                                 float turn) {
    std::vector<assets::PointF> p;
    for (int i = 0; i < points * 2; ++i) {
        const float a = turn + i * kPi / points;
        const float r = i % 2 == 0 ? outer : inner;
        p.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    return p;
}

// Enemy01: a round drone, pale blue.
void DrawEnemy01(Canvas& c) {
    for (int k = 0; k < 4; ++k) {
        const float a = k * kPi / 2 + kPi / 4;
        c.Line(32, 32, 32 + std::cos(a) * 24, 32 + std::sin(a) * 24, 3, Argb(255, 150, 170, 200));
    }
    Body(c, 32, 32, 17, Argb(255, 235, 248, 255), Argb(255, 140, 190, 240), Argb(255, 60, 90, 140));
    Eye(c, 32, 31, 6);
}

// Enemy02: a wanderer, pale yellow, with a tail.
void DrawEnemy02(Canvas& c) {
    c.Polygon({{32, 54}, {24, 38}, {40, 38}}, Argb(255, 230, 210, 120));
    Body(c, 32, 30, 17, Argb(255, 255, 255, 225), Argb(255, 235, 210, 110),
         Argb(255, 130, 110, 40));
    Eye(c, 26, 28, 4.5f);
    Eye(c, 38, 28, 4.5f);
}

// Enemy03: a fast dart, pale pink.
void DrawEnemy03(Canvas& c) {
    c.Polygon(Star(32, 32, 26, 11, 4, -kPi / 2), Argb(255, 200, 120, 150));
    Body(c, 32, 32, 14, Argb(255, 255, 235, 245), Argb(255, 240, 150, 190), Argb(255, 140, 60, 90));
    Eye(c, 32, 32, 5);
}

// Enemy04: an armoured shell, pale lavender, almost the whole picture (radius 32).
void DrawEnemy04(Canvas& c) {
    c.Polygon(Star(32, 32, 31, 25, 8, 0), Argb(255, 170, 160, 210));
    Body(c, 32, 32, 25, Argb(255, 248, 245, 255), Argb(255, 180, 170, 230), Argb(255, 80, 70, 130));
    c.Ring(32, 32, 16, 3, Argb(200, 120, 110, 180));
    Eye(c, 32, 32, 7);
}

// Enemy05: a circler, pale green, ringed.
void DrawEnemy05(Canvas& c) {
    c.Ring(32, 32, 27, 3, Argb(200, 170, 230, 180));
    Body(c, 32, 32, 19, Argb(255, 240, 255, 240), Argb(255, 150, 220, 160), Argb(255, 50, 120, 60));
    for (int k = 0; k < 3; ++k) {
        const float a = k * 2 * kPi / 3 - kPi / 2;
        c.Disc(32 + std::cos(a) * 27, 32 + std::sin(a) * 27, 4, Argb(255, 210, 255, 210));
    }
    Eye(c, 32, 32, 6);
}

// BigEnemy01: a heavy crab-like hulk, pale orange (radius 42).
void DrawBigEnemy01(Canvas& c) {
    for (int k = 0; k < 6; ++k) {
        const float a = k * kPi / 3 + kPi / 6;
        c.Line(64, 64, 64 + std::cos(a) * 58, 64 + std::sin(a) * 58, 8, Argb(255, 200, 150, 110));
        c.Disc(64 + std::cos(a) * 58, 64 + std::sin(a) * 58, 5, Argb(255, 230, 180, 130));
    }
    Body(c, 64, 64, 44, Argb(255, 255, 245, 230), Argb(255, 240, 180, 120), Argb(255, 120, 70, 30));
    c.Ring(64, 64, 30, 3, Argb(180, 200, 130, 80));
    Eye(c, 50, 58, 9);
    Eye(c, 78, 58, 9);
    c.RoundedRect(48, 80, 32, 6, 3, Argb(255, 120, 70, 30));
}

// The six cores the splitter carries, on a ring around its body.
void Cores(Canvas& c, float cx, float cy, float ring, float r) {
    for (int k = 0; k < 6; ++k) {
        const float a = k * kPi / 3;
        const float x = cx + std::cos(a) * ring;
        const float y = cy + std::sin(a) * ring;
        c.Disc(x, y, r,
               Paint::Radial(x - r * 0.3f, y - r * 0.3f, r * 1.4f, Argb(255, 255, 255, 255),
                             Argb(255, 120, 220, 230)));
        c.Ring(x, y, r, 1.5f, Argb(255, 40, 110, 120));
    }
}

// BigEnemy02: the splitter, pale aqua, its six cores showing (radius 36).
void DrawBigEnemy02(Canvas& c) {
    Cores(c, 64, 64, 44, 11);
    Body(c, 64, 64, 36, Argb(255, 240, 255, 255), Argb(255, 140, 210, 220),
         Argb(255, 40, 100, 110));
    c.Polygon(Star(64, 64, 22, 12, 6, 0), Argb(200, 100, 180, 190));
    Eye(c, 64, 64, 9);
}

// BigEnemy02Core: one released core, a bright aqua orb (radius 20).
void DrawBigEnemy02Core(Canvas& c) {
    c.Disc(32, 32, 26, Paint::Radial(32, 32, 26, Argb(120, 160, 255, 255), Argb(0, 160, 255, 255)));
    Body(c, 32, 32, 18, Argb(255, 255, 255, 255), Argb(255, 120, 220, 230),
         Argb(255, 40, 110, 120));
    c.Disc(32, 32, 6, Argb(255, 40, 140, 160));
}

}  // namespace

ASSET_FILE("tirowan", "data\\enemy01.png", 64, 64, DrawEnemy01);
ASSET_FILE("tirowan", "data\\enemy02.png", 64, 64, DrawEnemy02);
ASSET_FILE("tirowan", "data\\enemy03.png", 64, 64, DrawEnemy03);
ASSET_FILE("tirowan", "data\\enemy04.png", 64, 64, DrawEnemy04);
ASSET_FILE("tirowan", "data\\enemy05.png", 64, 64, DrawEnemy05);
ASSET_FILE("tirowan", "data\\bigenemy01.png", 128, 128, DrawBigEnemy01);
ASSET_FILE("tirowan", "data\\bigenemy02.png", 128, 128, DrawBigEnemy02);
ASSET_FILE("tirowan", "data\\bigenemy02_c.png", 64, 64, DrawBigEnemy02Core);
