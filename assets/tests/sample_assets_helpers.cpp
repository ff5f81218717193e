// Pictures of every kind the generator writes, registered under the game "selftest".
#include "assets/canvas.h"
#include "assets/registry.h"
#include "platform/crt.h"

namespace {

// The vertical gradient from y 0 to 64 covers the whole canvas before any shape is drawn. The
// final line has alpha 0xC0, so blending is exercised.
void DrawBadge(assets::Canvas& c) {
    c.Gradient(assets::Paint::Linear(0, 0, 0xFF203060, 0, 64, 0xFF000010));
    c.RoundedRect(8, 8, 48, 48, 10, 0xFFE0C040);
    c.Ring(32, 32, 14, 3, 0xFF802000);
    c.Line(12, 52, 52, 12, 2.5f, 0xC0FFFFFF);
}

// The ten points alternate between outer tips and inner corners, forming a five-pointed star. The
// outline and glow applied afterwards go behind it.
void DrawStar(assets::Canvas& c) {
    c.Polygon({{32, 4},
               {40, 24},
               {60, 26},
               {44, 40},
               {50, 60},
               {32, 48},
               {14, 60},
               {20, 40},
               {4, 26},
               {24, 24}},
              0xFFFFD020);
    c.Outline(0xFF000000, 2);
    c.Glow(0xFFFF8000, 6);
}

// Pixel values come from platform::crt::rand, so this picture repeats across runs only as far as
// that sequence does. The generator test compares two runs byte by byte.
void DrawNoise(assets::Canvas& c) {
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            const int v = platform::crt::rand() & 0xFF;
            c.Set(x, y, assets::Argb(255, v, v, v));
        }
    }
}

void DrawLabel(assets::Canvas& c) {
    platform::text::FontRequest font;
    font.face = "ＭＳ Ｐゴシック";
    font.height = 24;
    c.DrawText(
        font, "質問 OK", {0, 0, c.Width(), c.Height()},
        platform::text::kDtCenter | platform::text::kDtVCenter | platform::text::kDtSingleLine,
        0xFFFFFFFF);
}

void BuildBytes(std::vector<std::uint8_t>& out) {
    const char text[] = "xof 0303txt 0032\n";
    // sizeof counts the terminating NUL, so subtracting one stores only the visible text.
    out.assign(text, text + sizeof(text) - 1);
}

}  // namespace

ASSET_FILE("selftest", "data\\badge.png", 64, 64, DrawBadge);
ASSET_FILE("selftest", "Image\\star.bmp", 64, 64, DrawStar);
ASSET_FILE("selftest", "noise.dds", 32, 16, DrawNoise);
// These two entries choose their encoding explicitly instead of leaving it to the registry.
ASSET_FILE_AS("selftest", "Data\\Game\\star5.dds", 64, 64, DrawStar, assets::Encoding::kDdsDxt5);
ASSET_FILE_AS("selftest", "data\\label.png", 128, 32, DrawLabel, assets::Encoding::kPngOpaque);
ASSET_BYTES("selftest", "model\\empty.x", BuildBytes);
