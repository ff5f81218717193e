// Telvo's select-screen pictures:
// menu_selectbar.dds: the stage cursor bar in (0, 0)-(320, 39), translucent over its row's text.
// chara_selectbar.dds: the character cursor frame in (0, 0)-(79, 79), transparent from 16 to 62
//   where the portrait shows through.
// shooting_player.dds (256 x 256, 48-pixel cells): rows Zozi, Zadu, unused, Duded, Rez; column 0
//   the play sprite (Rez unarmoured), 1 Zozi's rapid flame / Rez armoured, 2 the portrait; each
//   47 x 47 centred on (23, 23) of its cell, facing up, coloured like its panel title.
#include "assets/canvas.h"
#include "assets/registry.h"

namespace {

using assets::Argb;
using assets::Canvas;
using assets::Paint;
using assets::PointF;

void DrawMenuBar(Canvas& c) {
    c.Clear(0);
    c.FillRect(0, 0, 320, 39,
               Paint::Linear(0, 0, Argb(110, 80, 140, 255), 320, 0, Argb(30, 80, 140, 255)));
    c.FillRect(0, 0, 320, 2, Argb(200, 160, 200, 255));
    c.FillRect(0, 37, 320, 2, Argb(200, 160, 200, 255));
}

void DrawCharaFrame(Canvas& c) {
    c.Clear(0);
    c.RoundedRectOutline(2, 2, 75, 75, 8, 6, Argb(230, 255, 220, 90));
    c.RoundedRectOutline(10, 10, 59, 59, 4, 2, Argb(160, 255, 240, 180));
}

// The panel title colours: Zozi 1,255,128; Zadu 192,220,192; Duded 112,112,255; Rez 224,224,224.
constexpr std::uint32_t kCharacterColours[5] = {0xFF01FF80, 0xFFC0DCC0, 0, 0xFF7070FF, 0xFFE0E0E0};

void DrawFighter(Canvas& c, int cell_x, int cell_y, std::uint32_t colour, bool armoured) {
    const float cx = static_cast<float>(cell_x + 23);
    const float cy = static_cast<float>(cell_y + 23);
    // Facing up: a pointed body with shoulders, a darker outline.
    c.Polygon(
        {{cx, cy - 21}, {cx + 14, cy + 8}, {cx + 6, cy + 20}, {cx - 6, cy + 20}, {cx - 14, cy + 8}},
        assets::Mix(colour, 0xFF000000, 0.5f));
    c.Polygon(
        {{cx, cy - 17}, {cx + 11, cy + 7}, {cx + 4, cy + 17}, {cx - 4, cy + 17}, {cx - 11, cy + 7}},
        colour);
    c.Disc(cx, cy - 2, 5, Argb(255, 250, 250, 255));
    if (armoured) {
        c.FillRect(cx - 21, cy, 8, 14, Argb(255, 130, 130, 150));
        c.FillRect(cx + 13, cy, 8, 14, Argb(255, 130, 130, 150));
    }
}

void DrawPortrait(Canvas& c, int cell_x, int cell_y, std::uint32_t colour) {
    const float x = static_cast<float>(cell_x);
    const float y = static_cast<float>(cell_y);
    c.RoundedRect(x, y, 47, 47, 6,
                  Paint::Linear(x, y, assets::Mix(colour, 0xFF000000, 0.6f), x, y + 47,
                                assets::Mix(colour, 0xFF000000, 0.2f)));
    c.Disc(x + 23.5f, y + 18, 10, Argb(255, 240, 210, 180));  // face
    c.Polygon({{x + 8, y + 47}, {x + 14, y + 32}, {x + 33, y + 32}, {x + 39, y + 47}}, colour);
    c.Disc(x + 19, y + 17, 1.5f, Argb(255, 30, 30, 40));
    c.Disc(x + 28, y + 17, 1.5f, Argb(255, 30, 30, 40));
}

void DrawPlayerSheet(Canvas& c) {
    c.Clear(0);
    for (int row = 0; row < 5; ++row) {
        const std::uint32_t colour = kCharacterColours[row];
        if (colour == 0) {
            continue;  // the unused row
        }
        const bool rez = row == 4;
        DrawFighter(c, 0, 48 * row, colour, false);
        if (row == 0) {
            // Zozi's rapid flame: a tongue of fire pointing up.
            c.Polygon({{48 + 23, 2}, {48 + 35, 40}, {48 + 23, 30}, {48 + 11, 40}},
                      Argb(255, 255, 140, 30));
            c.Polygon({{48 + 23, 12}, {48 + 29, 36}, {48 + 17, 36}}, Argb(255, 255, 230, 120));
        } else if (rez) {
            DrawFighter(c, 48, 48 * row, colour, true);
        }
        DrawPortrait(c, 96, 48 * row, colour);
    }
}

}  // namespace

ASSET_FILE("telvo", "menu_selectbar.dds", 512, 64, DrawMenuBar);
ASSET_FILE("telvo", "chara_selectbar.dds", 128, 128, DrawCharaFrame);
ASSET_FILE("telvo", "shooting_player.dds", 256, 256, DrawPlayerSheet);
