// Tavulora's sprites, each the size of the quad it is drawn in (straight alpha in the DDS files):
// Data/Game/neko1.dds, neko2.dds   a falling cat, and a second pose the game never draws
// Data/Game/catch.bmp              the catcher bar
// Data/Game/Point/point.dds        "SCORE"; 0.dds ... 9.dds one bold digit each, centred
// Data/Game/Point/your.dds         a right-pointing marker in rows 36..63 (it serves as 64 x 64
//                                  cursor, 56 x 64 gauge marker and 24 x 64 row cursor)
// Data/Game/Point/life.dds         the miss gauge: safe at the top, lost at the bottom
// Data/Game/Event/clear.dds, failed.dds, result.dds   the banners and the clear result labels
#include <cstdint>

#include "assets/canvas.h"
#include "assets/registry.h"

namespace {

using assets::Argb;
using assets::Canvas;
using assets::Paint;
using assets::SansFont;

constexpr std::uint32_t kInk = Argb(255, 40, 30, 50);
constexpr std::uint32_t kWhite = Argb(255, 255, 255, 255);
constexpr std::uint32_t kCentred = platform::text::kDtCenter | platform::text::kDtVCenter |
                                   platform::text::kDtSingleLine | platform::text::kDtNoPrefix;
constexpr std::uint32_t kLeftCentred = platform::text::kDtLeft | platform::text::kDtVCenter |
                                       platform::text::kDtSingleLine | platform::text::kDtNoPrefix;

// White lettering with a dark outline, centred in the whole canvas.
void OutlinedText(Canvas& c, int size, const char* text, std::uint32_t colour = kWhite) {
    c.DrawText(SansFont(size), text, {0, 0, c.Width(), c.Height()}, kCentred, colour);
    c.Outline(kInk, 2);
}

// A cat seen from above with its paws spread, as it drops; fur and stripe colours vary.
void CatFigure(Canvas& c, std::uint32_t fur, std::uint32_t stripe, bool paws_up) {
    const float paw_y = paws_up ? 12.0f : 40.0f;
    for (float side : {-1.0f, 1.0f}) {
        c.Line(32 + side * 8, 36, 32 + side * 24, paw_y, 6, fur);
        c.Disc(32 + side * 24, paw_y, 4.5f, Argb(255, 255, 228, 220));
    }
    c.Line(32, 50, 50, 60, 5, fur);                 // tail
    c.Disc(32, 40, 14, fur);                        // body
    c.Polygon({{17, 20}, {21, 3}, {30, 14}}, fur);  // ears
    c.Polygon({{47, 20}, {43, 3}, {34, 14}}, fur);
    c.Polygon({{20, 16}, {22, 8}, {27, 14}}, Argb(255, 255, 170, 180));
    c.Polygon({{44, 16}, {42, 8}, {37, 14}}, Argb(255, 255, 170, 180));
    c.Disc(32, 22, 14, fur);  // head
    c.Line(26, 10, 28, 15, 2, stripe);
    c.Line(32, 9, 32, 15, 2, stripe);
    c.Line(38, 10, 36, 15, 2, stripe);
    c.Line(24, 38, 40, 38, 2.5f, stripe);
    c.Line(25, 44, 39, 44, 2.5f, stripe);
    c.Disc(26, 21, 3, kInk);  // eyes, wide open in the fall
    c.Disc(38, 21, 3, kInk);
    c.Disc(27, 20, 1, kWhite);
    c.Disc(39, 20, 1, kWhite);
    c.Disc(32, 26, 1.6f, Argb(255, 230, 100, 120));
    c.Ring(32, 30, 2.2f, 1, kInk);  // a small "o" of a mouth
    for (float side : {-1.0f, 1.0f}) {
        c.Line(32 + side * 5, 27, 32 + side * 16, 25, 1, Argb(220, 60, 50, 60));
        c.Line(32 + side * 5, 29, 32 + side * 16, 30, 1, Argb(220, 60, 50, 60));
    }
    c.Outline(Argb(255, 70, 45, 30), 1);
}

void DrawCat(Canvas& c) {
    CatFigure(c, Argb(255, 245, 160, 70), Argb(255, 200, 105, 40), true);
}
void DrawCatPose(Canvas& c) {
    CatFigure(c, Argb(255, 170, 170, 180), Argb(255, 110, 110, 125), false);
}

// A padded basket rim: opaque across the whole 128 x 12 picture.
void DrawCatcher(Canvas& c) {
    c.FillRect(0, 0, 128, 12,
               Paint::Linear(0, 0, Argb(255, 255, 214, 120), 0, 12, Argb(255, 190, 110, 40)));
    c.FillRect(0, 0, 128, 2, Argb(255, 255, 240, 190));
    c.FillRect(0, 10, 128, 2, Argb(255, 120, 60, 20));
    for (int x = 8; x < 128; x += 16) {
        c.FillRect(static_cast<float>(x), 3, 2, 6, Argb(255, 150, 80, 30));
    }
    c.FillRect(0, 0, 2, 12, Argb(255, 120, 60, 20));
    c.FillRect(126, 0, 2, 12, Argb(255, 120, 60, 20));
}

void DrawScoreLabel(Canvas& c) {
    OutlinedText(c, 17, "SCORE", Argb(255, 255, 230, 120));
}

template <int Digit>
void DrawDigit(Canvas& c) {
    const char text[2] = {static_cast<char>('0' + Digit), '\0'};
    OutlinedText(c, 28, text);
}

// The marker: a right-pointing paw-yellow arrow in rows 36..63, nothing above.
void DrawMarker(Canvas& c) {
    const std::uint32_t fill = Argb(255, 255, 210, 60);
    c.Polygon({{6, 40}, {34, 40}, {34, 36}, {60, 49.5f}, {34, 63}, {34, 59}, {6, 59}}, fill);
    c.Polygon({{10, 43}, {36, 43}, {36, 42}, {52, 49.5f}, {10, 49.5f}}, Argb(255, 255, 245, 180));
    c.Outline(kInk, 2);
}

// The miss gauge, 56 x 240: green while safe at the top through amber to red at the bottom.
void DrawGauge(Canvas& c) {
    c.RoundedRect(16, 2, 24, 236, 10, Argb(200, 30, 25, 40));
    c.RoundedRect(20, 6, 16, 228, 7,
                  Paint::Linear(0, 6, Argb(255, 90, 210, 110), 0, 234, Argb(255, 230, 50, 50)));
    c.FillRect(20, 118, 16, 2, Argb(160, 255, 255, 255));
    c.RoundedRectOutline(16, 2, 24, 236, 10, 2, kWhite);
}

void Banner(Canvas& c, const char* text, std::uint32_t from, std::uint32_t to) {
    c.RoundedRect(8, 20, 496, 88, 28, Paint::Linear(0, 20, from, 0, 108, to));
    c.RoundedRectOutline(8, 20, 496, 88, 28, 4, kWhite);
    Canvas words(512, 128);
    OutlinedText(words, 52, text);
    c.Blit(words, 0, 0);
    c.Glow(Argb(255, 255, 255, 200), 6, 0.5f);
}

void DrawClearBanner(Canvas& c) {
    Banner(c, "STAGE CLEAR!", Argb(235, 255, 170, 60), Argb(235, 240, 100, 40));
}
void DrawFailedBanner(Canvas& c) {
    Banner(c, "FAILED...", Argb(235, 110, 110, 190), Argb(235, 50, 40, 100));
}

// The clear result, drawn at (0, 112): labels in x 8..206 beside the value rows at screen y 150
// (score at the clear), 198 (stage), 230 (gauge bonus) and 290 (total); transparent to the right.
void DrawResultPanel(Canvas& c) {
    c.RoundedRect(0, 22, 206, 204, 14, Argb(190, 30, 25, 50));
    c.RoundedRectOutline(0, 22, 206, 204, 14, 2, Argb(255, 255, 220, 140));
    struct Row {
        int screen_y;
        const char* label;
    };
    constexpr Row kRows[] = {
        {150, "SCORE"}, {198, "STAGE BONUS"}, {230, "GAUGE BONUS"}, {290, "TOTAL"}};
    for (const Row& row : kRows) {
        const int y = row.screen_y - 112;
        c.DrawText(SansFont(20), row.label, {14, y, 206, y + 32}, kLeftCentred,
                   Argb(255, 255, 236, 180));
    }
    c.FillRect(14, 169, 186, 2, Argb(200, 255, 220, 140));
}

}  // namespace

ASSET_FILE("tavulora", "Data/Game/neko1.dds", 64, 64, DrawCat);
ASSET_FILE("tavulora", "Data/Game/neko2.dds", 64, 64, DrawCatPose);
ASSET_FILE("tavulora", "Data/Game/catch.bmp", 128, 12, DrawCatcher);
ASSET_FILE("tavulora", "Data/Game/Point/point.dds", 64, 32, DrawScoreLabel);
ASSET_FILE("tavulora", "Data/Game/Point/0.dds", 64, 32, DrawDigit<0>);
ASSET_FILE("tavulora", "Data/Game/Point/1.dds", 64, 32, DrawDigit<1>);
ASSET_FILE("tavulora", "Data/Game/Point/2.dds", 64, 32, DrawDigit<2>);
ASSET_FILE("tavulora", "Data/Game/Point/3.dds", 64, 32, DrawDigit<3>);
ASSET_FILE("tavulora", "Data/Game/Point/4.dds", 64, 32, DrawDigit<4>);
ASSET_FILE("tavulora", "Data/Game/Point/5.dds", 64, 32, DrawDigit<5>);
ASSET_FILE("tavulora", "Data/Game/Point/6.dds", 64, 32, DrawDigit<6>);
ASSET_FILE("tavulora", "Data/Game/Point/7.dds", 64, 32, DrawDigit<7>);
ASSET_FILE("tavulora", "Data/Game/Point/8.dds", 64, 32, DrawDigit<8>);
ASSET_FILE("tavulora", "Data/Game/Point/9.dds", 64, 32, DrawDigit<9>);
ASSET_FILE("tavulora", "Data/Game/Point/your.dds", 64, 64, DrawMarker);
ASSET_FILE("tavulora", "Data/Game/Point/life.dds", 56, 240, DrawGauge);
ASSET_FILE("tavulora", "Data/Game/Event/clear.dds", 512, 128, DrawClearBanner);
ASSET_FILE("tavulora", "Data/Game/Event/failed.dds", 512, 128, DrawFailedBanner);
ASSET_FILE("tavulora", "Data/Game/Event/result.dds", 256, 256, DrawResultPanel);
