// data\title.png: the four pieces of the title logo, at the places the title screen cuts them
// from (the rest of the 512 x 512 picture stays transparent):
//   (0, 0)   390 x 160  the name
//   (0, 160) 390 x 60   a bomb on its chain, turned about its centre on screen
//   (0, 220) 390 x 60   the subtitle, bobbing under the name
//   (0, 280) 220 x 50   the hint line at the bottom of the screen

#include "assets/canvas.h"
#include "assets/registry.h"

namespace {

using assets::Argb;
using assets::Canvas;
using assets::Paint;
using platform::text::FontRequest;

// Recolours every drawn pixel of a layer with a paint, keeping its coverage.
void Recolor(Canvas& layer, const Paint& paint) {
    for (int y = 0; y < layer.Height(); ++y) {
        for (int x = 0; x < layer.Width(); ++x) {
            const std::uint32_t p = layer.Get(x, y);
            if ((p >> 24) != 0) {
                const std::uint32_t c = paint.ColorAt(static_cast<float>(x), static_cast<float>(y));
                layer.Set(x, y, (p & 0xFF000000u) | (c & 0x00FFFFFFu));
            }
        }
    }
}

// One line of text centred in a w x h box, filled with a paint, outlined and glowing.
Canvas Lettering(int w, int h, const FontRequest& font, const char* text, const Paint& fill,
                 std::uint32_t outline, int outline_width, std::uint32_t glow, int glow_radius) {
    Canvas layer(w, h);
    platform::text::Rect box{0, 0, w, h};
    layer.DrawText(font, text, box,
                   platform::text::kDtCenter | platform::text::kDtVCenter |
                       platform::text::kDtSingleLine | platform::text::kDtNoPrefix,
                   0xFFFFFFFF);
    Recolor(layer, fill);
    layer.Outline(outline, outline_width);
    if (glow_radius > 0) {
        layer.Glow(glow, glow_radius, 0.8f);
    }
    return layer;
}

void DrawBomb(Canvas& c, float cx, float cy, float r) {
    c.Disc(cx + 2, cy + 3, r, Argb(90, 0, 0, 0));
    c.Disc(cx, cy, r,
           Paint::Radial(cx - r * 0.35f, cy - r * 0.4f, r * 1.3f, Argb(255, 120, 120, 140),
                         Argb(255, 20, 20, 32)));
    c.Ring(cx, cy, r, 2.0f, Argb(255, 10, 10, 16));
    c.Disc(cx - r * 0.35f, cy - r * 0.4f, r * 0.22f, Argb(200, 255, 255, 255));
}

void DrawName(Canvas& c) {
    // The name, large, warm and outlined.
    const Paint fill =
        Paint::Linear(0, 14, Argb(255, 255, 236, 80), 0, 104, Argb(255, 236, 40, 24));
    Canvas name = Lettering(390, 120, assets::SansFont(74), "TIROWAN", fill, Argb(255, 70, 16, 8),
                            5, Argb(255, 255, 255, 255), 10);
    c.Blit(name, 0, 0);
}

void DrawChainBand(Canvas& c) {
    // Centre of the band is its turning point: the core, with a bomb swung out on each side.
    const float top = 160;
    const float cy = top + 30;
    for (int i = 0; i < 15; ++i) {
        const float x = 48 + i * 21.0f;
        const bool upright = i % 2 == 0;
        if (upright) {
            c.RoundedRectOutline(x - 9, cy - 5, 18, 10, 5, 2.5f, Argb(180, 90, 90, 110));
        } else {
            c.RoundedRectOutline(x - 4, cy - 7, 8, 14, 4, 2.5f, Argb(180, 130, 130, 150));
        }
    }
    c.Disc(195, cy, 15,
           Paint::Radial(191, cy - 4, 18, Argb(255, 255, 255, 210), Argb(255, 60, 200, 255)));
    c.Ring(195, cy, 15, 2, Argb(255, 20, 80, 140));
    DrawBomb(c, 28, cy, 24);
    DrawBomb(c, 362, cy, 24);
}

void DrawSubtitle(Canvas& c) {
    const Paint fill = Paint::Linear(0, 8, Argb(255, 60, 140, 255), 0, 52, Argb(255, 20, 40, 170));
    Canvas sub = Lettering(390, 60, assets::SansFont(26), "CORE DEFENCE COMBO", fill,
                           Argb(255, 255, 255, 255), 3, Argb(0, 0, 0, 0), 0);
    c.Blit(sub, 0, 220);
}

void DrawHint(Canvas& c) {
    c.RoundedRect(2, 282, 216, 46, 12, Argb(150, 255, 255, 255));
    c.RoundedRectOutline(2, 282, 216, 46, 12, 2, Argb(200, 180, 90, 30));
    platform::text::Rect line1{0, 284, 220, 308};
    platform::text::Rect line2{0, 306, 220, 328};
    const std::uint32_t flags = platform::text::kDtCenter | platform::text::kDtVCenter |
                                platform::text::kDtSingleLine | platform::text::kDtNoPrefix;
    c.DrawText(assets::SansFont(17), "MOUSE ONLY GAME", line1, flags, Argb(255, 150, 60, 20));
    c.DrawText(assets::SansFont(12, false), "ESC : QUIT", line2, flags, Argb(255, 120, 80, 40));
}

void DrawTitle(Canvas& c) {
    DrawName(c);
    DrawChainBand(c);
    DrawSubtitle(c);
    DrawHint(c);
}

}  // namespace

ASSET_FILE("tirowan", "data\\title.png", 512, 512, DrawTitle);
