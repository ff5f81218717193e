// shooting_enemy.dds (512 x 512): every enemy the stages draw, facing down (nose at the bottom),
// its body over its hit box and a glowing gun or eye on the point the game places at the enemy's
// position. Each stage has its palette, every craft a light rim so it reads on the dark grounds:
// stage 1 steel and cyan, stage 2 amber, stage 3 jade, stage 5 crimson and gold. The small bosses
// are rimmed and glowing; stage 5's later forms are the angry ones. Stage 3's mirrored kinds are
// exact mirror images, and its mid-boss's two parts share the pod at x 152..171, y 128..172,
// which joins the tower on its left and the wing on its right.
#include <algorithm>
#include <vector>

#include "assets/registry.h"
#include "sprite_sheet.h"

namespace {

using namespace telvo_art;

struct Palette {
    std::uint32_t dark, mid, light, edge, core;
};

constexpr Palette kSteel = {Argb(255, 28, 54, 92), Argb(255, 70, 125, 185),
                            Argb(255, 175, 215, 245), Argb(255, 205, 240, 255),
                            Argb(255, 110, 255, 250)};
constexpr Palette kAmber = {Argb(255, 105, 55, 15), Argb(255, 200, 125, 35),
                            Argb(255, 255, 205, 115), Argb(255, 255, 236, 185),
                            Argb(255, 255, 250, 170)};
constexpr Palette kJade = {Argb(255, 16, 76, 66), Argb(255, 40, 155, 125), Argb(255, 150, 238, 200),
                           Argb(255, 200, 255, 232), Argb(255, 190, 255, 120)};
constexpr Palette kCrimson = {Argb(255, 85, 8, 28), Argb(255, 165, 28, 50),
                              Argb(255, 250, 115, 105), Argb(255, 255, 215, 110),
                              Argb(255, 255, 240, 150)};

// A polygon symmetric about x = cx, from its right half listed top to bottom.
std::vector<PointF> Sym(float cx, const std::vector<PointF>& right) {
    std::vector<PointF> out;
    for (const PointF& p : right) {
        out.push_back({cx + p.x, p.y});
    }
    for (auto it = right.rbegin(); it != right.rend(); ++it) {
        out.push_back({cx - it->x, it->y});
    }
    return out;
}

// Hull shading: lit from the top, darker towards the nose.
Paint HullPaint(const Palette& p, float top, float bottom) {
    return Paint::Linear(0, top, p.light, 0, bottom, p.dark);
}

void Hull(Canvas& c, const std::vector<PointF>& points, const Palette& p) {
    float top = points[0].y, bottom = points[0].y;
    for (const PointF& q : points) {
        top = std::min(top, q.y);
        bottom = std::max(bottom, q.y);
    }
    c.Polygon(points, HullPaint(p, top, bottom));
}

// The light rim every craft gets; bosses glow besides.
void Rim(Canvas& c, const Palette& p) {
    c.Outline(assets::WithAlpha(p.edge, 230), 1);
}
// The glow fades out over the three texels next to the rectangle's edges, so no straight edge
// of it shows on screen.
void BossRim(Canvas& c, const Palette& p, std::uint32_t glow) {
    c.Outline(p.edge, 1);
    c.Glow(glow, 4, 1.2f);
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            const int edge = std::min({x, y, c.Width() - 1 - x, c.Height() - 1 - y});
            if (edge < 3) {
                const std::uint32_t q = c.Get(x, y);
                c.Set(x, y, assets::WithAlpha(q, static_cast<int>((q >> 24) * (edge + 1) / 4)));
            }
        }
    }
}

// Stage 1.

void Dart(Canvas& c) {  // type 1
    const float cx = 9;
    Hull(c, Sym(cx, {{0, 1.5f}, {8, 5}, {8.5f, 9}, {3, 14}, {2.5f, 24}, {0, 31.5f}}), kSteel);
    Hull(c, Sym(cx, {{0, 6}, {2, 8}, {2, 25}, {0, 29}}),
         {kSteel.mid, kSteel.mid, kSteel.light, 0, 0});
    GlowDot(c, cx - 3, 3.5f, 1.8f, kSteel.core);
    GlowDot(c, cx + 3, 3.5f, 1.8f, kSteel.core);
    GlowDot(c, cx, 16, 2.6f, kSteel.core);
    Rim(c, kSteel);
}

void TwinPod(Canvas& c) {  // type 2
    const float cx = 9;
    for (const float side : {-1.0f, 1.0f}) {
        c.RoundedRect(cx + side * 5.5f - 2.5f, 3, 5, 26, 2.5f, HullPaint(kSteel, 3, 29));
        GlowDot(c, cx + side * 5.5f, 28.5f, 1.8f, kSteel.core);
    }
    Hull(c, Sym(cx, {{0, 1.5f}, {4, 4}, {4, 12}, {6.5f, 16}, {6.5f, 20}, {3, 24}, {0, 32.5f}}),
         kSteel);
    GlowDot(c, cx, 17, 3, kSteel.core);
    Rim(c, kSteel);
}

void Orb(Canvas& c) {  // type 3
    const float cx = 9, cy = 16;
    for (const float side : {-1.0f, 1.0f}) {
        c.Polygon({{cx, cy - 3}, {cx + side * 8, cy - 14}, {cx + side * 5, cy - 5}}, kSteel.mid);
        c.Polygon({{cx, cy + 3}, {cx + side * 8, cy + 14}, {cx + side * 5, cy + 5}}, kSteel.mid);
    }
    c.Polygon({{cx - 2, cy}, {cx, cy + 15.5f}, {cx + 2, cy}}, kSteel.light);
    c.Disc(cx, cy, 7, Paint::Radial(cx - 2, cy - 2, 9, kSteel.light, kSteel.dark));
    c.Ring(cx, cy, 5, 1, kSteel.dark);
    GlowDot(c, cx, cy, 3.2f, kSteel.core);
    Rim(c, kSteel);
}

void Gunship(Canvas& c) {  // type 4: hull about x 12, turret on the reference point (15, 17)
    const float cx = 12;
    Hull(c, Sym(cx, {{0, 1.5f}, {6, 2}, {10.5f, 8}, {10.5f, 16}, {6, 22}, {5, 33}, {0, 39.5f}}),
         kSteel);
    Hull(c, Sym(cx, {{0, 4}, {3, 6}, {3, 30}, {0, 36}}), {kSteel.mid, 0, kSteel.light, 0, 0});
    for (const float side : {-1.0f, 1.0f}) {
        GlowDot(c, cx + side * 7, 4, 1.8f, kSteel.core);
    }
    c.Disc(15, 17, 5, kSteel.dark);
    c.Line(15, 17, 15, 26, 2.2f, kSteel.light);
    GlowDot(c, 15, 17, 3.2f, kSteel.core);
    Rim(c, kSteel);
}

void StageOneBoss(Canvas& c) {  // types 5 and 6: a tall crystal, its cannon eye at (15, 16)
    const float cx = 8.5f;
    Hull(c, Sym(cx, {{0, 2.5f}, {3, 5}, {5.5f, 10}, {5.5f, 26}, {2.5f, 31}, {0, 34.5f}}), kSteel);
    Hull(c, Sym(cx, {{0, 7}, {2.5f, 11}, {2.5f, 25}, {0, 29}}), {kSteel.dark, 0, kSteel.mid, 0, 0});
    c.Polygon({{cx - 5.5f, 12}, {cx - 7, 17}, {cx - 5.5f, 22}}, kSteel.light);
    c.RoundedRect(11.5f, 12, 5, 9, 2, kSteel.dark);
    GlowDot(c, 15, 16, 2.6f, kSteel.core);
    GlowDot(c, cx, 18, 2, kSteel.core);
    BossRim(c, kSteel, Argb(255, 60, 200, 255));
}

// Stage 2.

void Manta(Canvas& c) {  // type 7: wide wings, a gun pod on the right wing at (29, 23)
    const float cx = 18.5f;
    Hull(c, Sym(cx, {{0, 1}, {6, 6}, {18.5f, 18}, {18.5f, 28}, {12, 30}, {6, 40}, {0, 50}}),
         kAmber);
    Hull(c, Sym(cx, {{0, 6}, {4, 12}, {4, 36}, {0, 44}}), {kAmber.light, 0, kAmber.mid, 0, 0});
    c.RoundedRect(25, 16, 8, 16, 3, kAmber.dark);
    GlowDot(c, 29, 23, 3, kAmber.core);
    GlowDot(c, cx, 30, 2.2f, kAmber.core);
    Rim(c, kAmber);
}

void Bomber(Canvas& c) {  // type 8: a broad wing, its gun at (39, 23)
    const float cx = 24.5f;
    Hull(c,
         Sym(cx, {{0, 1.5f}, {5, 3}, {23, 14}, {23, 22}, {14, 26}, {7, 28}, {4, 40}, {0, 43.5f}}),
         kAmber);
    for (const float side : {-1.0f, 1.0f}) {
        c.RoundedRect(cx + side * 12 - 2.5f, 10, 5, 14, 2, kAmber.dark);
        GlowDot(c, cx + side * 12, 11, 1.6f, kAmber.core);
    }
    c.RoundedRect(35, 17, 8, 13, 3, kAmber.dark);
    GlowDot(c, 39, 23, 3, kAmber.core);
    c.Disc(cx, 20, 4, Paint::Radial(cx - 1, 19, 5, kAmber.light, kAmber.mid));
    Rim(c, kAmber);
}

void Lance(Canvas& c) {  // type 9: a tall narrow craft about (10, 26)
    const float cx = 10;
    Hull(c,
         Sym(cx, {{0, 2.5f}, {4, 5}, {8.5f, 12}, {8.5f, 18}, {5, 22}, {5, 36}, {2, 40}, {0, 46}}),
         kAmber);
    Hull(c, Sym(cx, {{0, 8}, {2, 10}, {2, 38}, {0, 42}}), {kAmber.light, 0, kAmber.mid, 0, 0});
    GlowDot(c, cx, 26, 3, kAmber.core);
    GlowDot(c, cx - 5, 12, 1.5f, kAmber.core);
    GlowDot(c, cx + 5, 12, 1.5f, kAmber.core);
    Rim(c, kAmber);
}

void Hornet(Canvas& c) {  // type 10: hull about x 12, its gun at (15, 23)
    const float cx = 12;
    Hull(c, Sym(cx, {{0, 1.5f}, {10.5f, 6}, {10.5f, 12}, {5, 18}, {7, 30}, {3, 36}, {0, 44.5f}}),
         kAmber);
    Hull(c, Sym(cx, {{0, 5}, {3, 8}, {3, 34}, {0, 40}}), {kAmber.dark, 0, kAmber.mid, 0, 0});
    c.Disc(15, 23, 4.5f, kAmber.dark);
    GlowDot(c, 15, 23, 3, kAmber.core);
    Rim(c, kAmber);
}

// Stage 3.

void Strider(Canvas& c) {  // type 15: body on the right at (39, 23), a long arm to the left
    Hull(c,
         {{46, 8},
          {46, 34},
          {40, 43},
          {34, 34},
          {28, 27},
          {5, 25},
          {1.5f, 22},
          {5, 19},
          {28, 19},
          {34, 12},
          {40, 2}},
         kJade);
    c.RoundedRect(2, 16, 9, 12, 3, kJade.dark);
    GlowDot(c, 6.5f, 22, 2.2f, kJade.core);
    c.Disc(39, 23, 5, Paint::Radial(38, 21, 6, kJade.light, kJade.dark));
    GlowDot(c, 39, 23, 3, kJade.core);
    Rim(c, kJade);
}

void Spire(Canvas& c) {  // type 16: head at (10, 23), a lance down to the bottom, in 19 columns
    const float cx = 9.5f;
    Hull(c, Sym(cx, {{0, 2}, {5, 6}, {8, 14}, {8, 30}, {4, 36}, {2.5f, 60}, {0, 72}}), kJade);
    Hull(c, Sym(cx, {{0, 10}, {2, 14}, {2, 56}, {0, 64}}), {kJade.light, 0, kJade.mid, 0, 0});
    GlowDot(c, 10, 23, 3.2f, kJade.core);
    GlowDot(c, cx, 66, 1.8f, kJade.core);
    Rim(c, kJade);
}

void Saucer(Canvas& c) {  // type 17: round, centred on (14, 27)
    const float cx = 13.5f, cy = 27;
    for (const float side : {-1.0f, 1.0f}) {
        c.RoundedRect(cx + side * 9 - 3, cy - 22, 6, 44, 3, HullPaint(kJade, cy - 22, cy + 22));
        GlowDot(c, cx + side * 9, cy + 19, 1.8f, kJade.core);
    }
    c.Disc(cx, cy, 11, Paint::Radial(cx - 3, cy - 4, 14, kJade.light, kJade.dark));
    c.Ring(cx, cy, 7.5f, 1.2f, kJade.dark);
    GlowDot(c, 14, cy, 3.5f, kJade.core);
    Rim(c, kJade);
}

// The mid-boss, drawn where both of its rectangles lie: the tower (x 126..151) with its cannon
// (down to y 201), the shared pod (x 152..171, y 128..172) and the wing (x 172..216).
void MidBoss(Canvas& sheet) {
    Canvas c(217 - 126, 202 - 128);
    const auto at = [](float x, float y) { return PointF{x - 126, y - 128}; };
    // Tower, centred on the first part's point (143, 151); its joint reaches the pod.
    c.Line(at(143, 0).x, at(143, 172).y, at(143, 0).x, at(143, 199).y, 4, kJade.mid);
    c.Line(at(143, 0).x, at(143, 172).y, at(143, 0).x, at(143, 199).y, 1.5f, kJade.light);
    Hull(c,
         {at(138, 131), at(148, 131), at(151, 138), at(152, 148), at(152, 154), at(151, 166),
          at(146, 174), at(140, 174), at(134, 166), at(129, 150), at(134, 138)},
         kJade);
    GlowDot(c, at(143, 151).x, at(143, 151).y, 3.5f, kJade.core);
    GlowDot(c, at(143, 199).x, at(143, 197).y, 2, kJade.core);
    // The pod, joined to the tower on its left and to the wing on its right.
    c.FillRect(at(152, 0).x - 1, at(0, 144).y, 21, 14, kJade.dark);
    c.RoundedRect(at(154, 0).x, at(0, 130).y, 16, 41, 7, HullPaint(kJade, 2, 44));
    c.Ring(at(162, 0).x, at(0, 150).y, 4.5f, 1.2f, kJade.dark);
    GlowDot(c, at(162, 0).x, at(0, 150).y, 2.4f, kJade.core);
    // Wing, its gun on the second part's point (205, 151).
    Hull(c,
         {at(172, 142), at(200, 131), at(212, 134), at(215, 146), at(214, 160), at(205, 171),
          at(196, 164), at(172, 160)},
         kJade);
    c.RoundedRect(at(199, 0).x, at(0, 144).y, 12, 14, 4, kJade.dark);
    GlowDot(c, at(205, 151).x, at(205, 151).y, 3.2f, kJade.core);
    for (float x : {178.0f, 186.0f, 194.0f}) {
        c.Line(at(x, 0).x, at(0, 146).y, at(x, 0).x, at(0, 157).y, 1.2f, kJade.dark);
    }
    Rim(c, kJade);
    // Only the two rectangles: nothing right of the pod below the wing's rectangle.
    c.SetRect(172 - 126, 173 - 128, 217 - 172, 202 - 173, 0);
    sheet.Blit(c, 126, 128);
}

void StageThreeBoss(Canvas& c) {  // types 22 and 23: centred on (14, 27)
    const float cx = 13.5f;
    Hull(c, Sym(cx, {{0, 6}, {5, 7}, {10.5f, 14}, {11, 26}, {7, 34}, {6, 40}, {0, 45}}), kJade);
    for (const float side : {-1.0f, 1.0f}) {
        c.Polygon({{cx + side * 4, 9}, {cx + side * 10, 3}, {cx + side * 7, 13}}, kJade.light);
    }
    Hull(c, Sym(cx, {{0, 12}, {4, 16}, {4, 34}, {0, 39}}), {kJade.dark, 0, kJade.mid, 0, 0});
    GlowDot(c, 14, 27, 3.8f, kJade.core);
    GlowDot(c, cx - 6, 18, 1.5f, kJade.core);
    GlowDot(c, cx + 6, 18, 1.5f, kJade.core);
    BossRim(c, kJade, Argb(255, 90, 255, 170));
}

// Stage 5: a crimson blade with gold rims and side fins; the later forms grow horns and
// narrow, red eyes, and burn hotter.
void StageFiveBoss(Canvas& c, bool angry) {
    const float cx = 9;
    for (const float side : {-1.0f, 1.0f}) {
        c.Polygon(
            {{cx + side * 4, 14}, {cx + side * 6.5f, 20}, {cx + side * 6, 31}, {cx + side * 3, 27}},
            kCrimson.edge);
        if (angry) {
            c.Polygon({{cx + side * 2.5f, 10}, {cx + side * 6, 3}, {cx + side * 5, 12}},
                      kCrimson.edge);
            c.Polygon({{cx + side * 3, 33}, {cx + side * 5.5f, 40}, {cx + side * 1.5f, 37}},
                      kCrimson.edge);
        }
    }
    Hull(c, Sym(cx, {{0, 3.5f}, {3, 7}, {4.5f, 14}, {4.5f, 30}, {2.5f, 37}, {0, 41}}), kCrimson);
    Hull(c, Sym(cx, {{0, 8}, {1.6f, 12}, {1.6f, 33}, {0, 37}}),
         {kCrimson.dark, 0, kCrimson.mid, 0, 0});
    if (angry) {
        for (const float side : {-1.0f, 1.0f}) {
            c.Polygon(
                {{cx + side * 0.6f, 18}, {cx + side * 4.2f, 15.5f}, {cx + side * 3.8f, 19.5f}},
                Argb(255, 255, 50, 30));
        }
        GlowDot(c, cx, 23, 2.6f, Argb(255, 255, 110, 50));
        BossRim(c, kCrimson, Argb(255, 255, 70, 30));
    } else {
        GlowDot(c, cx, 22, 3.2f, kCrimson.core);
        BossRim(c, kCrimson, Argb(255, 255, 190, 90));
    }
}

void DrawEnemies(Canvas& sheet) {
    DrawInRect(sheet, {0, 0, 19, 33}, Dart);
    DrawInRect(sheet, {19, 0, 38, 34}, TwinPod);
    DrawInRect(sheet, {38, 0, 57, 33}, Orb);
    DrawInRect(sheet, {57, 0, 83, 41}, Gunship);
    DrawInRect(sheet, {83, 0, 101, 37}, StageOneBoss);
    DrawInRect(sheet, {102, 0, 141, 56}, Manta);
    DrawInRect(sheet, {142, 0, 192, 45}, Bomber);
    DrawInRect(sheet, {193, 0, 213, 47}, Lance);
    DrawInRect(sheet, {214, 0, 238, 46}, Hornet);

    // Stage 3's pairs: the left-entering kinds are the mirror images of the right-entering ones
    // (within the 19 hittable columns for the spire).
    Canvas strider(48, 45);
    Strider(strider);
    sheet.Blit(strider, 0, 128);
    sheet.Blit(Mirrored(strider, 48), 1, 216);
    Canvas spire(23, 74);
    Spire(spire);
    sheet.Blit(spire, 49, 128);
    sheet.Blit(Mirrored(spire, 19), 50, 216);
    DrawInRect(sheet, {73, 128, 100, 181}, Saucer);
    MidBoss(sheet);
    DrawInRect(sheet, {344, 128, 371, 172}, StageThreeBoss);

    DrawInRect(sheet, {0, 302, 18, 346}, [](Canvas& c) { StageFiveBoss(c, false); });
    DrawInRect(sheet, {44, 302, 62, 346}, [](Canvas& c) { StageFiveBoss(c, true); });
}

}  // namespace

ASSET_FILE("telvo", "shooting_enemy.dds", 512, 512, DrawEnemies);
