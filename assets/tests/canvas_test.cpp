// The drawing API: anti-aliased edges, gradients, compositing, effects placed behind, text.
#include "assets/canvas.h"

#include <gtest/gtest.h>

namespace assets {
namespace {

// Alpha is the top byte of a 0xAARRGGBB pixel, so 0x80FFFFFF gives 128.
int AlphaOf(std::uint32_t p) {
    return static_cast<int>(p >> 24);
}

// Along the row through the centre, the test checks for full coverage inside and none near the
// border. It also checks that exactly two pixels are partly covered, so the edge blends over one
// pixel on each side.
TEST(AssetsCanvas, DiscIsOpaqueInsideTransparentOutsideAndSoftAtTheEdge) {
    Canvas c(32, 32);
    c.Disc(16, 16, 10, 0xFFFF0000);
    EXPECT_EQ(c.Get(16, 16), 0xFFFF0000u);
    EXPECT_EQ(c.Get(0, 0), 0u);
    EXPECT_EQ(AlphaOf(c.Get(31, 16)), 0);
    int partial = 0;
    for (int x = 0; x < 32; ++x) {
        const int a = AlphaOf(c.Get(x, 16));
        partial += (a > 0 && a < 255) ? 1 : 0;
    }
    EXPECT_EQ(partial, 2);  // one soft pixel on each side of the row
}

TEST(AssetsCanvas, RectanglesAndRoundedCorners) {
    Canvas c(20, 20);
    // FillRect takes x, y, width and height, so (2, 2, 10, 5) covers columns 2..11 and rows 2..6.
    // The checks probe both sides of the far edges.
    c.FillRect(2, 2, 10, 5, 0xFF00FF00);
    EXPECT_EQ(c.Get(2, 2), 0xFF00FF00u);
    EXPECT_EQ(c.Get(11, 6), 0xFF00FF00u);
    EXPECT_EQ(c.Get(12, 6), 0u);
    EXPECT_EQ(c.Get(11, 7), 0u);
    Canvas r(20, 20);
    // With corner radius 8, pixel (0, 0) lies outside the rounded corner and stays transparent,
    // while the top edge's middle is fully covered.
    r.RoundedRect(0, 0, 20, 20, 8, 0xFFFFFFFF);
    EXPECT_EQ(r.Get(0, 0), 0u);  // cut corner
    EXPECT_EQ(r.Get(10, 0), 0xFFFFFFFFu);
    EXPECT_EQ(r.Get(10, 10), 0xFFFFFFFFu);
}

TEST(AssetsCanvas, GradientsReachTheirEndColours) {
    Canvas c(101, 3);
    // The end points at x 0.5 and 100.5 fall on the centres of columns 0 and 100, so those columns
    // get exactly the end colours. Column 50 is halfway, and 127.5 rounds to 128 in the blue byte.
    c.Gradient(Paint::Linear(0.5f, 0, 0xFF000000, 100.5f, 0, 0xFFFFFFFF));
    EXPECT_EQ(c.Get(0, 1), 0xFF000000u);
    EXPECT_EQ(c.Get(100, 1), 0xFFFFFFFFu);
    EXPECT_EQ(c.Get(50, 1) & 0xFF, 128u);
    Canvas r(21, 21);
    // The radial paint's centre and radius match the disc, so the centre pixel is pure red and
    // colours move toward blue as they near the rim.
    r.Disc(10.5f, 10.5f, 10, Paint::Radial(10.5f, 10.5f, 10, 0xFFFF0000, 0xFF0000FF));
    EXPECT_EQ(r.Get(10, 10), 0xFFFF0000u);
    EXPECT_GT(r.Get(10, 1) & 0xFF, 200u);  // near the rim: mostly blue
}

TEST(AssetsCanvas, HalfTransparentPaintCompositesOver) {
    Canvas c(4, 4, 0xFF000000);
    // Half-transparent white over opaque black must stay opaque, with each channel near 128
    // (within one for rounding).
    c.FillRect(0, 0, 4, 4, 0x80FFFFFF);
    EXPECT_EQ(AlphaOf(c.Get(1, 1)), 255);
    EXPECT_NEAR(static_cast<int>(c.Get(1, 1) & 0xFF), 128, 1);
    Canvas top(2, 2, 0xFF0000FF);
    // Only the source's top-left pixel lands inside the 4 x 4 target, and it must arrive as the
    // source's opaque blue.
    c.Blit(top, 3, 3);  // clipped at the edge
    EXPECT_EQ(c.Get(3, 3), 0xFF0000FFu);
}

TEST(AssetsCanvas, OutlineAndGlowGoBehindTheShape) {
    Canvas c(20, 20);
    c.FillRect(8, 8, 4, 4, 0xFFFFFFFF);
    // The square covers columns 8..11. A width-2 outline fills columns 6 and 7 but not column 4,
    // and leaves the square itself unchanged.
    c.Outline(0xFFFF0000, 2);
    EXPECT_EQ(c.Get(9, 9), 0xFFFFFFFFu);  // shape kept in front
    EXPECT_EQ(c.Get(7, 9), 0xFFFF0000u);
    EXPECT_EQ(c.Get(6, 9), 0xFFFF0000u);
    EXPECT_EQ(c.Get(4, 9), 0u);
    Canvas g(30, 30);
    g.Disc(15, 15, 4, 0xFFFFFFFF);
    // The glow of radius 8 around a disc of radius 4 must reach row 21, six rows below the centre.
    // It keeps its pure green colour with some alpha there.
    g.Glow(0xFF00FF00, 8);
    EXPECT_EQ(g.Get(15, 15), 0xFFFFFFFFu);
    EXPECT_GT(AlphaOf(g.Get(15, 21)), 0);
    EXPECT_EQ(g.Get(15, 21) & 0x00FFFFFF, 0x00FF00u);
    EXPECT_EQ(AlphaOf(g.Get(0, 0)), 0);
}

TEST(AssetsCanvas, TextDrawsGlyphsWithTheTextService) {
    Canvas c(96, 32);
    platform::text::FontRequest font;
    font.face = "ＭＳ Ｐゴシック";
    font.height = 24;
    c.TextOut(font, "質問", 0, 0, 0xFFFFFFFF);
    int opaque = 0;
    for (std::uint32_t p : c.Pixels()) {
        opaque += AlphaOf(p) > 128 ? 1 : 0;
    }
    EXPECT_GT(opaque, 40);
    EXPECT_EQ(AlphaOf(c.Get(95, 31)), 0);
}

}  // namespace
}  // namespace assets
