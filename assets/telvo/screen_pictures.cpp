// Telvo's screen pictures drawn as sprites:
// talkbar.bmp (640 x 160): a dark framed panel behind the description texts.
// blackout.dds (64 x 32): black, alpha rising from 0 at x 0 to 255 from x 59 on, so a filtered
//   sample at the edge of the window 60..63 is still opaque (the fade strip).
// nextmsg.bmp: small, loaded and never drawn.
#include <algorithm>

#include "assets/canvas.h"
#include "assets/registry.h"

namespace {

using assets::Argb;
using assets::Canvas;
using assets::Paint;

void DrawTalkBar(Canvas& c) {
    c.Gradient(Paint::Linear(0, 0, Argb(255, 20, 24, 44), 0, 160, Argb(255, 8, 10, 20)));
    c.RoundedRectOutline(4, 4, 632, 152, 6, 2, Argb(255, 110, 120, 170));
    c.RoundedRectOutline(8, 8, 624, 144, 4, 1, Argb(255, 50, 56, 90));
}

void DrawBlackout(Canvas& c) {
    for (int x = 0; x < c.Width(); ++x) {
        const int alpha = std::min(255, x * 255 / 59);
        for (int y = 0; y < c.Height(); ++y) {
            c.Set(x, y, static_cast<std::uint32_t>(alpha) << 24);
        }
    }
}

void DrawNextMessage(Canvas& c) {
    c.Clear(Argb(255, 20, 24, 44));
    c.Polygon({{4, 4}, {12, 4}, {8, 12}}, Argb(255, 220, 220, 240));
}

}  // namespace

ASSET_FILE("telvo", "talkbar.bmp", 640, 160, DrawTalkBar);
ASSET_FILE("telvo", "blackout.dds", 64, 32, DrawBlackout);
ASSET_FILE("telvo", "nextmsg.bmp", 16, 16, DrawNextMessage);
