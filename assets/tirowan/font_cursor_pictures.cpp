// data\font.png: 512 x 512, 32 x 32 cells, three colour sets of three rows each (set s: row 3s
// digits 0..9; row 3s + 1 A..P; row 3s + 2 Q..Z then '<' in column 10). Set 0 is white with a
// dark edge, set 1 warm gold, set 2 plain white because it is tinted. Glyphs are centred in
// their cells and about 22 pixels wide, so texts read at a 24-pixel advance.
// data\cursor.png: the pointer, its tip at the top-left corner (the picture is drawn there).
// data\cursor2.png: a white highlight square centred on the 64 x 64 picture (it is tinted).
#include <string>

#include "assets/canvas.h"
#include "assets/registry.h"

namespace {

using assets::Argb;
using assets::Canvas;
using assets::Paint;
using platform::text::FontRequest;

FontRequest GlyphFont() {
    FontRequest f;
    f.face = "DejaVu Sans";
    f.height = -27;
    f.width = 13;
    f.weight = platform::text::kWeightBold;
    return f;
}

void DrawGlyph(Canvas& c, char ch, int column, int row, int set) {
    Canvas cell(32, 32);
    platform::text::Rect box{0, 0, 32, 32};
    const std::string text(1, ch);
    cell.DrawText(GlyphFont(), text, box,
                  platform::text::kDtCenter | platform::text::kDtVCenter |
                      platform::text::kDtSingleLine | platform::text::kDtNoPrefix,
                  0xFFFFFFFF);
    if (set == 1) {
        // Warm gold from top to bottom, keeping each pixel's coverage.
        const Paint fill =
            Paint::Linear(0, 6, Argb(255, 255, 250, 170), 0, 26, Argb(255, 255, 150, 30));
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const std::uint32_t p = cell.Get(x, y);
                if ((p >> 24) != 0) {
                    const std::uint32_t col =
                        fill.ColorAt(static_cast<float>(x), static_cast<float>(y));
                    cell.Set(x, y, (p & 0xFF000000u) | (col & 0x00FFFFFFu));
                }
            }
        }
        cell.Outline(Argb(255, 90, 30, 0), 2);
    } else if (set == 0) {
        cell.Outline(Argb(230, 10, 20, 40), 2);
    } else {
        cell.Outline(Argb(150, 0, 0, 0), 1);
    }
    c.Blit(cell, column * 32, row * 32);
}

void DrawFont(Canvas& c) {
    for (int set = 0; set < 3; ++set) {
        const int base = set * 3;
        for (int d = 0; d < 10; ++d) {
            DrawGlyph(c, static_cast<char>('0' + d), d, base, set);
        }
        for (int i = 0; i < 26; ++i) {
            DrawGlyph(c, static_cast<char>('A' + i), i % 16, base + 1 + i / 16, set);
        }
        DrawGlyph(c, '<', 10, base + 2, set);
    }
}

void DrawCursor(Canvas& c) {
    const std::vector<assets::PointF> arrow = {{1, 1},   {1, 26},  {8, 20}, {13, 31},
                                               {18, 29}, {13, 18}, {22, 18}};
    Canvas shape(64, 64);
    shape.Polygon(arrow,
                  Paint::Linear(0, 0, Argb(255, 255, 255, 255), 0, 30, Argb(255, 190, 230, 255)));
    shape.Outline(Argb(255, 10, 30, 60), 2);
    c.Blit(shape, 0, 0);
}

void DrawHighlight(Canvas& c) {
    c.RoundedRect(12, 12, 40, 40, 8, Argb(200, 255, 255, 255));
    c.RoundedRectOutline(8, 8, 48, 48, 10, 4, Argb(255, 255, 255, 255));
}

}  // namespace

ASSET_FILE("tirowan", "data\\font.png", 512, 512, DrawFont);
ASSET_FILE("tirowan", "data\\cursor.png", 64, 64, DrawCursor);
ASSET_FILE("tirowan", "data\\cursor2.png", 64, 64, DrawHighlight);
