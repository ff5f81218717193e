// The status panel at the right of the play field:
// statusbar.bmp (160 x 480): "LIFE" over and "BOMB" under a flat field (x 20..131, y 40..110)
//   where the game puts three life icons at y 40 and three bomb icons at y 80, then the keys and
//   the title.
// life_bomb.bmp (64 x 32): a heart in (0, 0)-(30, 30) and a bomb in (32, 0)-(62, 30), on the
//   field's flat colour, so the opaque icons sit on the panel without a seam.
#include "assets/registry.h"
#include "sprite_sheet.h"

namespace {

using namespace telvo_art;
namespace text = platform::text;

constexpr std::uint32_t kField = Argb(255, 18, 22, 44);
constexpr std::uint32_t kFrame = Argb(255, 90, 110, 170);
constexpr std::uint32_t kLabel = Argb(255, 200, 215, 255);
constexpr std::uint32_t kLifeColour = Argb(255, 255, 90, 110);
constexpr std::uint32_t kBombColour = Argb(255, 120, 190, 255);
constexpr std::uint32_t kLeftLine = text::kDtLeft | text::kDtVCenter | text::kDtSingleLine;

void DrawStatusBar(Canvas& c) {
    c.Gradient(Paint::Linear(0, 0, Argb(255, 30, 34, 62), 0, 480, Argb(255, 10, 12, 26)));
    c.FillRect(0, 0, 3, 480,
               Paint::Linear(0, 0, Argb(255, 120, 140, 210), 3, 0, Argb(255, 40, 50, 90)));

    // Lives and bombs: the labels beside their rows, the flat field the icons are drawn on.
    c.DrawText(assets::SansFont(15), "LIFE", {22, 12, 140, 34}, kLeftLine, kLifeColour);
    c.DrawText(assets::SansFont(15), "BOMB", {22, 116, 140, 138}, kLeftLine, kBombColour);
    c.RoundedRect(12, 32, 128, 88, 7, kFrame);
    c.RoundedRect(14, 34, 124, 84, 5, kField);

    // The keys.
    c.RoundedRectOutline(10, 160, 140, 176, 6, 1.5f, Argb(255, 70, 80, 130));
    c.DrawText(assets::SansFont(14), "KEYS", {0, 166, 160, 186},
               text::kDtCenter | text::kDtVCenter | text::kDtSingleLine, kLabel);
    const char* const keys[][2] = {{"Arrows", "move"},
                                   {"Z", "shoot"},
                                   {"X", "bomb"},
                                   {"Shift", "rapid flame"},
                                   {"Esc", "quit"}};
    int y = 190;
    for (const auto& key : keys) {
        c.DrawText(assets::SansFont(13), key[0], {16, y, 66, y + 22}, kLeftLine,
                   Argb(255, 250, 235, 170));
        c.DrawText(assets::SansFont(13, false), key[1], {66, y, 154, y + 22}, kLeftLine,
                   Argb(255, 190, 200, 230));
        y += 27;
    }

    // The title.
    Canvas title(160, 80);
    title.DrawText(assets::SansFont(40), "Telvo", {0, 0, 160, 80},
                   text::kDtCenter | text::kDtVCenter | text::kDtSingleLine,
                   Argb(255, 240, 210, 100));
    title.Outline(Argb(255, 90, 50, 10), 2);
    title.Glow(Argb(255, 255, 170, 60), 8, 0.8f);
    c.Blit(title, 0, 380);
}

void Heart(Canvas& c, float cx, float cy) {
    const std::uint32_t dark = assets::Mix(kLifeColour, Argb(255, 0, 0, 0), 0.45f);
    for (const auto& [grow, colour] : {std::pair{1.5f, dark}, std::pair{0.0f, kLifeColour}}) {
        c.Disc(cx - 5.5f, cy - 3.5f, 6.5f + grow, colour);
        c.Disc(cx + 5.5f, cy - 3.5f, 6.5f + grow, colour);
        c.Polygon({{cx - 11.6f - grow, cy - 1.5f},
                   {cx + 11.6f + grow, cy - 1.5f},
                   {cx, cy + 11.5f + grow * 1.4f}},
                  colour);
    }
    c.Disc(cx - 6, cy - 5, 2.4f, Argb(200, 255, 220, 225));
}

void Bomb(Canvas& c, float cx, float cy) {
    c.Line(cx + 5, cy - 6, cx + 9, cy - 10, 2.2f, Argb(255, 200, 170, 120));  // fuse
    c.Polygon(StarPoints(cx + 9, cy - 10, 4.2f, 1.6f, 5, 0), Argb(255, 255, 220, 90));
    c.Disc(cx + 9, cy - 10, 1.4f, Argb(255, 255, 255, 255));
    c.RoundedRect(cx + 1, cy - 9, 6, 5, 1, Argb(255, 110, 120, 140));  // cap
    c.Disc(cx - 1, cy + 2, 10, Argb(255, 20, 30, 60));
    c.Disc(
        cx - 1, cy + 2, 9,
        Paint::Radial(cx - 4, cy - 1, 12, assets::Mix(kBombColour, Argb(255, 255, 255, 255), 0.3f),
                      Argb(255, 30, 60, 130)));
    c.Disc(cx - 4.5f, cy - 1.5f, 2.3f, Argb(210, 255, 255, 255));
}

void DrawLifeBomb(Canvas& c) {
    c.Clear(kField);
    Heart(c, 15.5f, 15.5f);
    Bomb(c, 47.5f, 15.5f);
}

}  // namespace

ASSET_FILE("telvo", "statusbar.bmp", 160, 480, DrawStatusBar);
ASSET_FILE("telvo", "life_bomb.bmp", 64, 32, DrawLifeBomb);
