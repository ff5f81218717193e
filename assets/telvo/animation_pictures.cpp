// The animations:
// anm01.dds (512 x 256): strips of ten 32 x 32 cells at y 0, 192 and 224. The fireball burst
//   (drawn at its point − 16) plays cells 0-3 of the first strip, 4-6 of the second and 7-9 of the
//   third, growing from a white-hot ball to a ring of embers; the hit spark (drawn at its point
//   − 15) plays cells 9-7, 6-4 and 3-0: a star flash that collapses through the same rings into
//   dying embers, so the three shared cells read both ways. The other cells stay empty.
// anm02.dds (512 x 128): eight 64 x 64 explosion cells at y 0 around their centre, flash to
//   fireball to smoke; the second strip stays empty.
#include <algorithm>
#include <cmath>

#include "assets/registry.h"
#include "sprite_sheet.h"

namespace {

using namespace telvo_art;

constexpr std::uint32_t kWhite = Argb(255, 255, 255, 255);
constexpr std::uint32_t kYellow = Argb(255, 255, 230, 120);
constexpr std::uint32_t kOrange = Argb(255, 255, 140, 30);
constexpr std::uint32_t kEmber = Argb(255, 230, 80, 20);

constexpr int kCell = 32;
constexpr int kStripY[3] = {0, 192, 224};

TexelRect Cell(int strip, int i) {
    return {kCell * i, kStripY[strip], kCell * i + kCell, kStripY[strip] + kCell};
}

// The growing ball of the burst's first frames (f = 0 … 3).
void BurstBall(Canvas& c, int f) {
    const float r = 4.0f + 2.0f * static_cast<float>(f);
    c.Disc(16, 16, r + 5,
           Paint::Radial(16, 16, r + 5, Argb(170, 255, 140, 30), Argb(0, 255, 90, 20)));
    for (int k = 0; k < 8; ++k) {
        const float a = static_cast<float>(k) * kPi / 4.0f + static_cast<float>(f) * 0.2f;
        c.Line(16, 16, 16 + std::cos(a) * (r + 4), 16 + std::sin(a) * (r + 4), 2.0f,
               Paint::Radial(16, 16, r + 4, kYellow, assets::WithAlpha(kOrange, 0)));
    }
    c.Disc(16, 16, r, Paint::Radial(16, 16, r, kWhite, kOrange));
    c.Disc(16, 16, r * 0.5f, kWhite);
}

// A ring of fire with eight white sparkles (shared by burst and spark); i = 4, 5, 6.
void SharedRing(Canvas& c, int i) {
    const float r = 6.0f + static_cast<float>(i);
    c.Disc(15.5f, 15.5f, r,
           Paint::Radial(15.5f, 15.5f, r, Argb(110, 255, 220, 140), Argb(0, 255, 140, 30)));
    c.Ring(15.5f, 15.5f, r, 3.0f, Paint::Radial(15.5f, 15.5f, r + 2, kYellow, kOrange));
    for (int k = 0; k < 8; ++k) {
        const float a = static_cast<float>(k) * kPi / 4.0f + kPi / 8.0f;
        GlowDot(c, 15.5f + std::cos(a) * r, 15.5f + std::sin(a) * r, 2.6f, kYellow);
    }
}

// The burst's fading embers (f = 0 … 2).
void BurstEmbers(Canvas& c, int f) {
    const float r = 12.0f + 1.2f * static_cast<float>(f);
    const int alpha = 200 - 60 * f;
    c.Ring(16, 16, r, 2.0f - 0.4f * static_cast<float>(f), assets::WithAlpha(kEmber, alpha / 2));
    for (int k = 0; k < 12; ++k) {
        const float a = static_cast<float>(k) * kPi / 6.0f + static_cast<float>(f) * 0.1f;
        const float d = r - 1.5f + static_cast<float>(k % 3);
        c.Disc(16 + std::cos(a) * d, 16 + std::sin(a) * d, 1.6f - 0.3f * static_cast<float>(f),
               assets::WithAlpha(k % 2 == 0 ? kYellow : kOrange, alpha));
    }
}

// The spark's first frames: a four-point white star with a yellow halo (f = 0 … 2, largest first).
void SparkFlash(Canvas& c, int f) {
    const float r = 13.0f - 2.0f * static_cast<float>(f);
    c.Disc(15, 15, r * 0.7f,
           Paint::Radial(15, 15, r * 0.7f, Argb(200, 255, 240, 160), Argb(0, 255, 200, 80)));
    c.Polygon(StarPoints(15, 15, r, r * 0.22f, 4, -kPi / 2), kYellow);
    c.Polygon(StarPoints(15, 15, r * 0.7f, r * 0.15f, 4, -kPi / 2), kWhite);
    c.Polygon(StarPoints(15, 15, r * 0.45f, r * 0.12f, 4, -kPi / 4), Argb(200, 255, 255, 255));
    c.Disc(15, 15, 2.2f, kWhite);
}

// The spark's last frames: embers drawn in towards the point, fading (f = 0 … 3).
void SparkEmbers(Canvas& c, int f) {
    const float r = 8.0f - 2.0f * static_cast<float>(f);
    const int alpha = 230 - 50 * f;
    for (int k = 0; k < 6; ++k) {
        const float a = static_cast<float>(k) * kPi / 3.0f + kPi / 6.0f;
        c.Disc(15 + std::cos(a) * r, 15 + std::sin(a) * r, 1.8f - 0.25f * static_cast<float>(f),
               assets::WithAlpha(kYellow, alpha));
    }
    c.Disc(15, 15, 2.5f - 0.4f * static_cast<float>(f), assets::WithAlpha(kWhite, alpha));
}

void DrawAnm01(Canvas& sheet) {
    for (int i = 0; i < 4; ++i) {
        DrawInRect(sheet, Cell(0, i), [&](Canvas& c) { BurstBall(c, i); });
    }
    for (int i = 7; i < 10; ++i) {
        DrawInRect(sheet, Cell(0, i), [&](Canvas& c) { SparkFlash(c, 9 - i); });
    }
    for (int i = 4; i < 7; ++i) {
        DrawInRect(sheet, Cell(1, i), [&](Canvas& c) { SharedRing(c, i); });
    }
    for (int i = 0; i < 4; ++i) {
        DrawInRect(sheet, Cell(2, i), [&](Canvas& c) { SparkEmbers(c, 3 - i); });
    }
    for (int i = 7; i < 10; ++i) {
        DrawInRect(sheet, Cell(2, i), [&](Canvas& c) { BurstEmbers(c, i - 7); });
    }
}

// One puff of the explosion: a direction, a distance and a size, the same in every frame.
struct Puff {
    float angle;
    float distance;
    float size;
};

void Explosion(Canvas& c, int m, const std::vector<Puff>& puffs) {
    if (m == 0) {  // the flash
        c.Disc(32, 32, 20,
               Paint::Radial(32, 32, 20, Argb(230, 255, 220, 120), Argb(0, 255, 140, 30)));
        c.Disc(32, 32, 10, Paint::Radial(32, 32, 10, kWhite, Argb(255, 255, 230, 140)));
        return;
    }
    const float grow =
        10.0f + 3.0f * static_cast<float>(std::min(m, 5)) + 0.5f * static_cast<float>(m);
    const float heat = std::clamp(1.0f - static_cast<float>(m - 1) / 4.5f, 0.0f, 1.0f);
    constexpr int kAlpha[8] = {255, 255, 255, 255, 240, 190, 130, 70};
    const int alpha = kAlpha[m];
    if (m >= 2 && m <= 5) {  // the shock wave
        c.Ring(32, 32, 14.0f + 3.2f * static_cast<float>(m), 1.5f,
               Argb(150 - 25 * (m - 2), 255, 210, 160));
    }
    const std::uint32_t layers[3] = {
        assets::Mix(Argb(255, 70, 58, 60), Argb(255, 215, 55, 20), heat),
        assets::Mix(Argb(255, 92, 78, 76), Argb(255, 255, 145, 35), heat),
        assets::Mix(Argb(255, 110, 96, 90), Argb(255, 255, 240, 170), heat)};
    const float scales[3] = {1.0f, 0.72f, 0.42f};
    for (int layer = 0; layer < 3; ++layer) {
        if (layer == 2 && heat < 0.2f) {
            break;
        }
        for (const Puff& p : puffs) {
            const float d = p.distance * grow;
            const float r = p.size * grow * 0.75f * scales[layer];
            const float shift = p.size * grow * 0.1f * static_cast<float>(layer);
            c.Disc(32 + std::cos(p.angle) * d - shift, 32 + std::sin(p.angle) * d - shift, r,
                   assets::WithAlpha(layers[layer], alpha));
        }
    }
    if (heat > 0.5f) {  // the white-hot heart
        const float core = 9.0f * heat;
        c.Disc(32, 32, core, Paint::Radial(32, 32, core, kWhite, assets::WithAlpha(kYellow, 0)));
    }
}

void DrawAnm02(Canvas& sheet) {
    std::vector<Puff> puffs;
    for (int k = 0; k < 9; ++k) {
        const float jitter = static_cast<float>(platform::crt::rand() % 100) / 100.0f;
        puffs.push_back({static_cast<float>(k) * 2.0f * kPi / 9.0f + jitter * 0.5f,
                         0.35f + 0.35f * jitter,
                         0.3f + 0.15f * static_cast<float>(platform::crt::rand() % 100) / 100.0f});
    }
    puffs.push_back({0, 0, 0.45f});
    for (int m = 0; m < 8; ++m) {
        DrawInRect(sheet, {64 * m, 0, 64 * m + 64, 64}, [&](Canvas& c) { Explosion(c, m, puffs); });
    }
}

}  // namespace

ASSET_FILE("telvo", "anm01.dds", 512, 256, DrawAnm01);
ASSET_FILE("telvo", "anm02.dds", 512, 128, DrawAnm02);
