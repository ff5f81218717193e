// Brickfall's pictures, built into the program as resources (written into a build folder, not
// the run directory):
// BG.bmp (640 x 480): a dark, quiet field; the name "Brickfall" between y 330 and 395, and a
//   plain band behind the status line (0, 400)-(640, 445) so red and cyan text read on it.
// SOURCE.bmp (120 x 80) atlas: paddle (0, 0) 80 x 10 and ball (80, 0) 5 x 5 on pure white (the
//   colour key) with hard edges and no white inside; block tiles for 1 ... 6 hit points at
//   (0|40|80, 20) and (0|40|80, 40), each its own colour with a darker rim and its number; the
//   bonus "+" (40, 60) and penalty "-" (80, 60) overlays, opaque so that they read alone.
// ICON.bmp 32 x 32, IconSmall.bmp 16 x 16, CURSOR.bmp 32 x 32 (hot spot at the top-left): 32-bit
//   with alpha.
#include <string>

#include "assets/canvas.h"
#include "assets/registry.h"

namespace {

using assets::Argb;
using assets::Canvas;
using assets::Paint;
using assets::PointF;
namespace text = platform::text;

constexpr std::uint32_t kWhite = 0xFFFFFFFF;

void DrawBackground(Canvas& c) {
    c.Gradient(Paint::Linear(0, 0, Argb(255, 14, 18, 34), 0, 480, Argb(255, 6, 8, 16)));
    // A faint brick pattern over the grid area, barely above the ground.
    for (int row = 0; row < 16; ++row) {
        for (int col = 0; col < 17; ++col) {
            const float x = static_cast<float>(col * 40 - (row % 2) * 20);
            const float y = static_cast<float>(row * 20);
            c.RoundedRectOutline(x + 1, y + 1, 38, 18, 2, 1, Argb(255, 24, 30, 52));
        }
    }
    // A few dim stars below the grid.
    for (int i = 0; i < 40; ++i) {
        const float x = static_cast<float>(platform::crt::rand() % 640);
        const float y = static_cast<float>(330 + platform::crt::rand() % 140);
        if (y >= 395 && y < 450) {
            continue;
        }
        c.Disc(x, y, 0.8f, Argb(255, 60, 70, 100));
    }
    c.DrawText(assets::SansFont(48), "Brickfall", {0, 334, 640, 392},
               text::kDtCenter | text::kDtVCenter | text::kDtSingleLine, Argb(255, 70, 84, 124));
    c.SetRect(0, 400, 640, 45, Argb(255, 4, 5, 10));
}

// Tile colours for 1 ... 6 hit points: green, blue, yellow, orange, violet, steel.
constexpr std::uint32_t kTileColors[6] = {0xFF3CB45A, 0xFF3478D8, 0xFFD8B830,
                                          0xFFD86A28, 0xFF9A48C8, 0xFF7C8698};

std::uint32_t Darker(std::uint32_t argb, float t) {
    return assets::Mix(argb, 0xFF000000, t);
}

void DrawTile(Canvas& c, int x, int y, std::uint32_t face, const std::string& label,
              std::uint32_t label_color) {
    c.SetRect(x, y, 40, 20, Darker(face, 0.45f));  // rim
    c.SetRect(x + 2, y + 2, 36, 16, face);
    c.SetRect(x + 2, y + 2, 36, 2, assets::Mix(face, kWhite, 0.3f));  // top light
    c.DrawText(assets::SansFont(14), label, {x, y, x + 40, y + 20},
               text::kDtCenter | text::kDtVCenter | text::kDtSingleLine | text::kDtNoPrefix,
               label_color);
}

void DrawSource(Canvas& c) {
    c.Clear(kWhite);
    // Paddle: a steel-blue bar, pixel-hard corners cut to the key colour.
    c.SetRect(0, 0, 80, 10, Argb(255, 60, 150, 230));
    c.SetRect(1, 1, 78, 2, Argb(255, 150, 210, 250));
    c.SetRect(0, 8, 80, 2, Argb(255, 20, 70, 140));
    for (const auto& [px, py] : {std::pair{0, 0}, {79, 0}, {0, 9}, {79, 9}}) {
        c.Set(px, py, kWhite);
    }
    // Ball: a 5 x 5 disc in warm yellow, corners keyed out.
    c.SetRect(80, 0, 5, 5, Argb(255, 255, 200, 40));
    c.Set(81, 1, Argb(255, 255, 240, 170));
    for (const auto& [px, py] : {std::pair{80, 0}, {84, 0}, {80, 4}, {84, 4}}) {
        c.Set(px, py, kWhite);
    }
    for (int i = 0; i < 6; ++i) {
        DrawTile(c, 40 * (i % 3), 20 + 20 * (i / 3), kTileColors[i], std::to_string(i + 1),
                 0xFF101010);
    }
    DrawTile(c, 40, 60, Argb(255, 250, 220, 60), "+", Argb(255, 120, 60, 0));
    DrawTile(c, 80, 60, Argb(255, 150, 24, 40), "\xE2\x88\x92", Argb(255, 255, 210, 210));
}

// A little wall with the ball, for the icons.
void DrawIcon(Canvas& c) {
    const float s = static_cast<float>(c.Width()) / 32.0f;
    c.RoundedRect(0, 0, 32 * s, 32 * s, 5 * s, Argb(255, 14, 18, 34));
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            c.FillRect((3 + col * 9 - (row % 2) * 3) * s, (4 + row * 6) * s, 8 * s, 5 * s,
                       kTileColors[(row * 3 + col) % 6]);
        }
    }
    c.Disc(20 * s, 24 * s, 2.5f * s, Argb(255, 255, 200, 40));
    c.FillRect(6 * s, 28 * s, 20 * s, 2.5f * s, Argb(255, 60, 150, 230));
}

// An arrow whose (outlined) tip is the top-left pixel.
void DrawCursor(Canvas& c) {
    const std::vector<PointF> arrow = {{1, 1},   {1, 20}, {6, 16}, {10, 24},
                                       {13, 23}, {9, 15}, {15, 15}};
    c.Polygon(arrow, Argb(255, 255, 255, 255));
    c.Outline(Argb(255, 0, 0, 0), 1);
}

}  // namespace

ASSET_FILE_AS("brickfall_resources", "BG.bmp", 640, 480, DrawBackground, assets::Encoding::kBmp24);
ASSET_FILE_AS("brickfall_resources", "SOURCE.bmp", 120, 80, DrawSource, assets::Encoding::kBmp24);
ASSET_FILE_AS("brickfall_resources", "ICON.bmp", 32, 32, DrawIcon, assets::Encoding::kBmp32);
ASSET_FILE_AS("brickfall_resources", "IconSmall.bmp", 16, 16, DrawIcon, assets::Encoding::kBmp32);
ASSET_FILE_AS("brickfall_resources", "CURSOR.bmp", 32, 32, DrawCursor, assets::Encoding::kBmp32);
