// shooting_mapset.bmp (240 x 48): one dark, seamless 24 x 24 ground per stage, stage i's tile at
// (12 + 48i, 12); its 48 x 48 cell is filled with the same tile repeated, so the texels around
// the rectangle continue the pattern. Stage 1 night sky over a faint grid, 2 dark forest,
// 3 violet deck plates, 4 deep water, 5 scorched dark armour.
#include <cmath>
#include <functional>

#include "assets/registry.h"
#include "sprite_sheet.h"

namespace {

using namespace telvo_art;

// Side of one ground tile; each stage's 48 x 48 cell is two tiles wide and two tiles high.
constexpr int kTile = 24;

// The tile drawn with every shape repeated one tile over in each direction, so its edges join.
Canvas WrappedTile(std::uint32_t ground, const std::function<void(Canvas&, float, float)>& draw) {
    Canvas tile(kTile, kTile, ground);
    // Offsets -24, 0 and 24 on each axis give nine calls, so a shape cut by one edge is drawn
    // again, entering from the opposite edge.
    for (int oy = -kTile; oy <= kTile; oy += kTile) {
        for (int ox = -kTile; ox <= kTile; ox += kTile) {
            draw(tile, static_cast<float>(ox), static_cast<float>(oy));
        }
    }
    return tile;
}

Canvas NightSky() {
    return WrappedTile(Argb(255, 8, 11, 28), [](Canvas& c, float ox, float oy) {
        // One-pixel lines along the top row and left column; repeated tiles turn them into a grid
        // with a line every 24 pixels.
        c.FillRect(ox, oy, kTile, 1, Argb(255, 16, 22, 50));
        c.FillRect(ox, oy, 1, kTile, Argb(255, 16, 22, 50));
        c.Disc(ox + 7.5f, oy + 15.5f, 0.8f, Argb(255, 75, 85, 135));
        c.Disc(ox + 17.5f, oy + 6.5f, 0.6f, Argb(255, 70, 80, 130));
        c.Disc(ox + 20.5f, oy + 19.5f, 0.5f, Argb(255, 60, 70, 110));
    });
}

Canvas Forest() {
    return WrappedTile(Argb(255, 10, 24, 14), [](Canvas& c, float ox, float oy) {
        const struct {
            float x, y, r;
            std::uint32_t colour;
        } leaves[] = {{5, 6, 6, Argb(255, 16, 36, 20)},
                      {17, 9, 7, Argb(255, 14, 32, 18)},
                      {10, 18, 6.5f, Argb(255, 18, 40, 22)},
                      {22, 21, 5, Argb(255, 12, 30, 17)},
                      {1, 24, 4, Argb(255, 15, 34, 19)}};
        for (const auto& l : leaves) {
            c.Disc(ox + l.x, oy + l.y, l.r, l.colour);
            // The highlight sits 0.3 r up and left, with radius 0.35 r; for the leaf at (5, 6)
            // with r 6 that is a disc of radius 2.1 at (3.2, 4.2).
            c.Disc(ox + l.x - l.r * 0.3f, oy + l.y - l.r * 0.3f, l.r * 0.35f,
                   Argb(255, 24, 50, 28));
        }
    });
}

Canvas DeckPlates() {
    return WrappedTile(Argb(255, 16, 10, 26), [](Canvas& c, float ox, float oy) {
        // The 21 x 21 plate starts 1.5 in and ends at 22.5, leaving about 1.5 pixels of ground on
        // each side, so neighbouring plates show a seam.
        c.RoundedRect(ox + 1.5f, oy + 1.5f, 21, 21, 2, Argb(255, 30, 19, 44));
        c.RoundedRect(ox + 3, oy + 3, 18, 18, 2, Argb(255, 25, 16, 38));
        for (const auto& [x, y] :
             {std::pair{4.0f, 4.0f}, {20.0f, 4.0f}, {4.0f, 20.0f}, {20.0f, 20.0f}}) {
            c.Disc(ox + x, oy + y, 1.1f, Argb(255, 52, 36, 70));
        }
    });
}

Canvas DeepWater() {
    return WrappedTile(Argb(255, 6, 22, 30), [](Canvas& c, float ox, float oy) {
        for (float base : {6.0f, 18.0f}) {
            for (int i = 0; i < kTile; ++i) {
                const float x = static_cast<float>(i);
                // The sine's period is one tile, so y at x 0 and at x 24 agree and the wave joins
                // its neighbour; at x 6 it peaks at base + 2.
                const float y0 = base + 2.0f * std::sin(x / kTile * 2 * kPi);
                const float y1 = base + 2.0f * std::sin((x + 1) / kTile * 2 * kPi);
                c.Line(ox + x, oy + y0, ox + x + 1, oy + y1, 1.2f, Argb(255, 14, 40, 52));
            }
        }
    });
}

Canvas ScorchedArmour() {
    return WrappedTile(Argb(255, 20, 17, 19), [](Canvas& c, float ox, float oy) {
        // Two-pixel bands at 11..12 cross in the tile's middle and, repeated, run on through every
        // tile.
        c.FillRect(ox, oy + 11, kTile, 2, Argb(255, 34, 28, 30));
        c.FillRect(ox + 11, oy, 2, kTile, Argb(255, 34, 28, 30));
        c.Line(ox + 2, oy + 2, ox + 9, oy + 9, 1, Argb(255, 30, 22, 22));
        c.Line(ox + 15, oy + 15, ox + 22, oy + 22, 1, Argb(255, 30, 22, 22));
        c.Disc(ox + 6, oy + 18, 1.2f, Argb(255, 56, 44, 42));
        c.Disc(ox + 18, oy + 6, 1.2f, Argb(255, 56, 44, 42));
    });
}

void DrawMapset(Canvas& sheet) {
    // Each stage's tile is built once here, then sampled for all 48 x 48 texels of its cell.
    const Canvas tiles[5] = {NightSky(), Forest(), DeckPlates(), DeepWater(), ScorchedArmour()};
    for (int i = 0; i < 5; ++i) {
        for (int y = 0; y < 48; ++y) {
            // Adding 2 * kTile keeps the operand of % positive (36..83 for both x and y); for x =
            // 48i this gives tile column 12, and x = 48i + 12 gives column 0, the tile's origin.
            for (int x = 48 * i; x < 48 * i + 48; ++x) {
                // The tile's origin lies at (12 + 48i, 12).
                sheet.Set(x, y,
                          tiles[i].Get((x - 12 - 48 * i + 2 * kTile) % kTile,
                                       (y - 12 + 2 * kTile) % kTile));
            }
        }
    }
}

}  // namespace

// 240 is five cells of 48.
ASSET_FILE("telvo", "shooting_mapset.bmp", 240, 48, DrawMapset);
