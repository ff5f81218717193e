// shooting_bullet1.dds (512 x 64): the enemy bullets and the player shots, each centred on the
// point the game places at the bullet's position. Enemy bullets are hot pink and red with white
// cores; shots take their character's colour: Zozi fire, Zadu pale green waves, Duded blue wind,
// Rez gold tracers and a cyan handgun beam. Everything outside the rectangles stays transparent.
#include <algorithm>
#include <cmath>

#include "assets/registry.h"
#include "sprite_sheet.h"

namespace {

using namespace telvo_art;

constexpr std::uint32_t kWhite = Argb(255, 255, 255, 255);
constexpr std::uint32_t kPink = Argb(255, 255, 60, 150);
constexpr std::uint32_t kDeepPink = Argb(255, 200, 10, 90);
constexpr std::uint32_t kRed = Argb(255, 255, 50, 40);
constexpr std::uint32_t kDeepRed = Argb(255, 170, 10, 20);

// A round bullet: dark rim so it reads on any ground, coloured body, white core.
void RoundBullet(Canvas& c, float cx, float cy, float r, std::uint32_t colour, std::uint32_t rim) {
    c.Disc(cx, cy, r, rim);
    c.Disc(cx, cy, r - 1.0f,
           Paint::Radial(cx, cy, r - 1.0f, assets::Mix(colour, kWhite, 0.35f), colour));
    c.Disc(cx, cy, r * 0.42f, kWhite);
}

// A beam cut across: white in the middle, the colour towards the edges, the same on every row
// so that stacked pieces join without a seam.
void BeamSection(Canvas& c, float centre, float half, std::uint32_t colour) {
    for (int x = 0; x < c.Width(); ++x) {
        const float d = std::fabs(static_cast<float>(x) + 0.5f - centre) / half;
        if (d >= 1.0f) {
            continue;
        }
        const std::uint32_t body =
            assets::Mix(kWhite, colour, std::clamp((d - 0.15f) / 0.45f, 0.0f, 1.0f));
        const int alpha = static_cast<int>(255.0f * std::min(1.0f, (1.0f - d) * 2.2f));
        for (int y = 0; y < c.Height(); ++y) {
            c.Set(x, y, assets::WithAlpha(body, alpha));
        }
    }
}

// A capsule along the y axis with a white core line.
void Needle(Canvas& c, float cx, float top, float bottom, float half_width, std::uint32_t colour) {
    c.RoundedRect(cx - half_width, top, half_width * 2, bottom - top, half_width,
                  assets::Mix(colour, Argb(255, 0, 0, 0), 0.35f));
    c.RoundedRect(cx - half_width + 1, top + 1, half_width * 2 - 2, bottom - top - 2,
                  half_width - 1, colour);
    c.RoundedRect(cx - half_width * 0.35f, top + 2, half_width * 0.7f, bottom - top - 4,
                  half_width * 0.35f, kWhite);
}

// A tongue of fire whose round head sits on (hx, hy), flying along `angle`; the tail trails
// behind it.
void Flame(Canvas& c, float hx, float hy, float angle, float length, float head) {
    const PointF d = Direction(angle);
    const PointF n{-d.y, d.x};
    const struct {
        float scale;
        std::uint32_t colour;
    } layers[] = {{1.0f, Argb(255, 230, 60, 10)},
                  {0.72f, Argb(255, 255, 170, 40)},
                  {0.4f, Argb(255, 255, 250, 220)}};
    for (const auto& layer : layers) {
        const float r = head * layer.scale;
        const float len = length * (0.55f + 0.45f * layer.scale);
        const PointF tail{hx - d.x * len, hy - d.y * len};
        c.Polygon({{hx + n.x * r, hy + n.y * r}, {tail.x, tail.y}, {hx - n.x * r, hy - n.y * r}},
                  Paint::Linear(hx, hy, layer.colour, tail.x, tail.y,
                                assets::WithAlpha(layer.colour, 40)));
        c.Disc(hx, hy, r, layer.colour);
    }
}

// A tracer streak through (cx, cy) along `angle`: faint amber tail, white-hot head.
void Tracer(Canvas& c, float cx, float cy, float angle, float half_length) {
    const PointF d = Direction(angle);
    const float hx = cx + d.x * half_length;
    const float hy = cy + d.y * half_length;
    const float tx = cx - d.x * half_length;
    const float ty = cy - d.y * half_length;
    c.Line(tx, ty, hx, hy, 3.2f,
           Paint::Linear(tx, ty, Argb(60, 255, 150, 20), hx, hy, Argb(255, 255, 200, 60)));
    c.Line(cx - d.x * half_length * 0.3f, cy - d.y * half_length * 0.3f, hx, hy, 1.4f,
           Paint::Linear(cx, cy, Argb(120, 255, 255, 220), hx, hy, kWhite));
}

// One of Zadu's vacuum waves: a tall lens of pale green with a white edge line.
void VacuumWave(Canvas& c, float cx, float half_width) {
    const float h = static_cast<float>(c.Height());
    std::vector<PointF> lens;
    for (int i = 0; i <= 16; ++i) {
        const float t = static_cast<float>(i) / 16.0f;
        const float y = 0.5f + t * (h - 1.0f);
        const float w = half_width * std::sin(t * kPi);
        lens.push_back({cx + w, y});
    }
    for (int i = 16; i >= 0; --i) {
        const float t = static_cast<float>(i) / 16.0f;
        const float y = 0.5f + t * (h - 1.0f);
        const float w = half_width * std::sin(t * kPi) * 0.35f;
        lens.push_back({cx - w, y});
    }
    c.Polygon(lens, Paint::Linear(cx - half_width, 0, Argb(90, 150, 230, 160), cx + half_width, 0,
                                  Argb(255, 200, 255, 210)));
    c.Line(cx + half_width * 0.45f, h * 0.2f, cx + half_width * 0.45f, h * 0.8f, 1.0f,
           Argb(230, 255, 255, 255));
}

// Duded's wind blade: a thin crescent bulging upwards, white along its leading edge, with a
// fainter gust trailing under it.
void WindBlade(Canvas& c, float cx, float cy, float half_width) {
    const auto crescent = [&](float dy, float outer, float inner, float spread) {
        std::vector<PointF> blade;
        for (int i = 0; i <= 16; ++i) {
            const float t = static_cast<float>(i) / 16.0f;
            blade.push_back(
                {cx + (t * 2 - 1) * half_width * spread, cy + dy - outer * std::sin(t * kPi)});
        }
        for (int i = 16; i >= 0; --i) {
            const float t = static_cast<float>(i) / 16.0f;
            blade.push_back(
                {cx + (t * 2 - 1) * half_width * spread, cy + dy - inner * std::sin(t * kPi)});
        }
        return blade;
    };
    c.Polygon(crescent(5.0f, 3.5f, 1.5f, 0.7f), Argb(110, 90, 110, 255));
    c.Polygon(crescent(4.0f, 6.5f, 3.0f, 1.0f), Paint::Linear(0, cy - 4, Argb(255, 200, 215, 255),
                                                              0, cy + 2, Argb(255, 80, 100, 255)));
    c.Line(cx - half_width * 0.55f, cy - 0.9f, cx, cy - 2.2f, 1.0f, kWhite);
    c.Line(cx, cy - 2.2f, cx + half_width * 0.55f, cy - 0.9f, 1.0f, kWhite);
}

void DrawBullets(Canvas& sheet) {
    // Enemy bullets.
    DrawInRect(sheet, {16, 2, 28, 14},
               [](Canvas& c) { RoundBullet(c, 6, 6, 5.8f, kPink, kDeepPink); });
    DrawInRect(sheet, {29, 2, 48, 20}, [](Canvas& c) {
        c.Disc(9, 9, 9, Paint::Radial(9, 9, 9, Argb(120, 255, 60, 60), Argb(0, 255, 60, 60)));
        RoundBullet(c, 9, 9, 7.2f, kRed, kDeepRed);
    });
    DrawInRect(sheet, {126, 2, 146, 10}, [](Canvas& c) { BeamSection(c, 10, 10, kPink); });
    DrawInRect(sheet, {18, 42, 27, 61}, [](Canvas& c) { Needle(c, 5, 1, 19, 3.5f, kPink); });
    // A large orb and a thin needle.
    DrawInRect(sheet, {74, 3, 122, 50}, [](Canvas& c) {
        c.Disc(24, 23.5f, 23,
               Paint::Radial(24, 23.5f, 23, Argb(150, 255, 40, 140), Argb(0, 255, 40, 140)));
        c.Ring(24, 23.5f, 17, 2, Argb(200, 255, 150, 210));
        RoundBullet(c, 24, 23.5f, 13, kPink, kDeepPink);
    });
    DrawInRect(sheet, {451, 30, 455, 57}, [](Canvas& c) { Needle(c, 2, 0.5f, 26.5f, 2, kPink); });

    // Zozi: three flames, the fireball and its pellets.
    DrawInRect(sheet, {326, 15, 337, 39}, [](Canvas& c) { Flame(c, 6, 8, 270, 15, 4.6f); });
    DrawInRect(sheet, {340, 15, 354, 39}, [](Canvas& c) { Flame(c, 6, 8, 255, 15, 4.6f); });
    DrawInRect(sheet, {355, 15, 369, 39}, [](Canvas& c) { Flame(c, 8, 8, 285, 15, 4.6f); });
    DrawInRect(sheet, {292, 15, 315, 39}, [](Canvas& c) {
        Flame(c, 11, 11, 270, 12, 8);
        c.Disc(11, 11, 9.5f,
               Paint::Radial(11, 11, 9.5f, Argb(255, 255, 255, 230), Argb(255, 240, 90, 20)));
        c.Disc(11, 11, 5, Paint::Radial(11, 10, 5, kWhite, Argb(255, 255, 220, 90)));
    });
    DrawInRect(sheet, {315, 15, 323, 23}, [](Canvas& c) {
        c.Disc(3, 3, 2.9f, Argb(255, 240, 100, 20));
        c.Disc(3, 3, 1.6f, Argb(255, 255, 240, 170));
    });

    // Zadu: the vacuum waves of a slash, widest first.
    DrawInRect(sheet, {396, 15, 407, 38}, [](Canvas& c) { VacuumWave(c, 6, 5); });
    DrawInRect(sheet, {386, 15, 395, 38}, [](Canvas& c) { VacuumWave(c, 5, 4); });
    DrawInRect(sheet, {378, 15, 385, 38}, [](Canvas& c) { VacuumWave(c, 4, 3); });
    DrawInRect(sheet, {482, 42, 487, 60}, [](Canvas& c) { VacuumWave(c, 2.5f, 2.4f); });

    // Duded's wind blade.
    DrawInRect(sheet, {474, 14, 500, 23}, [](Canvas& c) { WindBlade(c, 12, 4, 12); });

    // Rez: vulcan tracers slanted to their angles, then the handgun beam.
    const struct {
        TexelRect rect;
        float dx, dy, angle, half_length;
    } tracers[] = {
        {{149, 15, 153, 31}, 2, 8, 270, 7.5f}, {{157, 15, 167, 33}, 5, 9, 252, 8},
        {{168, 15, 178, 33}, 5, 9, 288, 8},    {{179, 15, 192, 32}, 7, 9, 240, 8},
        {{193, 15, 206, 32}, 6, 9, 300, 8},    {{207, 15, 224, 32}, 8, 8, 225, 9},
        {{224, 15, 241, 32}, 8, 8, 315, 9},    {{241, 15, 258, 28}, 9, 7, 210, 8},
        {{259, 15, 276, 28}, 8, 7, 330, 8},
    };
    for (const auto& t : tracers) {
        DrawInRect(sheet, t.rect,
                   [&](Canvas& c) { Tracer(c, t.dx, t.dy, t.angle, t.half_length); });
    }
    DrawInRect(sheet, {277, 15, 281, 38},
               [](Canvas& c) { Needle(c, 2, 1, 23, 2, Argb(255, 80, 220, 255)); });
}

}  // namespace

ASSET_FILE("telvo", "shooting_bullet1.dds", 512, 64, DrawBullets);
