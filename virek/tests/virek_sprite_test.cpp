// The game's sprite angle: 225 upright for squares, the framework's rule otherwise.
#include "virek_sprite.h"

#include <gtest/gtest.h>

#include "game_harness.h"

namespace virek {
namespace {

// Compares the four corners in order to within 0.001, naming the corner on a mismatch.
void ExpectCorners(const framework::QuadCorners& c, const framework::QuadCorners& want) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(c[i].x, want[i].x, 1e-3) << "corner " << i;
        EXPECT_NEAR(c[i].y, want[i].y, 1e-3) << "corner " << i;
    }
}

TEST(VirekSpriteTest, NewPictureIsUprightAtAngle225) {
    VirekSprite sprite;
    sprite.Reset();
    EXPECT_EQ(sprite.Angle(), 225);
    EXPECT_EQ(sprite.Alpha(), 255);
    // At 225 a square is upright, its corners clockwise from the top-left at (10, 20), 64 on a
    // side.
    ExpectCorners(sprite.ComputeCorners(10, 20, 64, 64),
                  {{{10, 20}, {74, 20}, {74, 84}, {10, 84}}});
}

TEST(VirekSpriteTest, SquareTurnsByAngleMinus225) {
    VirekSprite sprite;
    sprite.Reset();
    sprite.SetAngle(0);  // standing on a corner: a diamond around (32, 32)
    // The half-diagonal of a 64 square is 32 * sqrt(2) = 45.254834. At angle 0 the square turns by
    // -225 degrees, which puts its corners on the axes through the centre.
    const float r = 45.254834f;
    ExpectCorners(sprite.ComputeCorners(0, 0, 64, 64),
                  {{{32 + r, 32}, {32, 32 + r}, {32 - r, 32}, {32, 32 - r}}});
    sprite.SetAngle(315);  // 90 degrees clockwise from upright
    // 315 - 225 = 90 degrees, so corner 0, the top-left, moves to the top-right at (64, 0).
    ExpectCorners(sprite.ComputeCorners(0, 0, 64, 64), {{{64, 0}, {64, 64}, {0, 64}, {0, 0}}});
}

TEST(VirekSpriteTest, NonSquareKeepsTheFrameworkRule) {
    VirekSprite sprite;
    sprite.Reset();
    // At both 225 and 0, a non-square 512 x 260 picture at (64, 32) stays axis-aligned.
    ExpectCorners(sprite.ComputeCorners(64, 32, 512, 260),
                  {{{64, 32}, {576, 32}, {576, 292}, {64, 292}}});
    sprite.SetAngle(0);
    ExpectCorners(sprite.ComputeCorners(64, 32, 512, 260),
                  {{{64, 32}, {576, 32}, {576, 292}, {64, 292}}});
    sprite.SetAngle(90);  // turned by the angle itself
    // The 64 x 32 picture turns 90 degrees about its centre (32, 16), so its width becomes height:
    // corners span x 16..48 and y -16..48.
    ExpectCorners(sprite.ComputeCorners(0, 0, 64, 32),
                  {{{48, -16}, {48, 48}, {16, 48}, {16, -16}}});
}

using VirekSpriteDrawingTest = testing::DrawingTest;

TEST_F(VirekSpriteDrawingTest, MissingSquarePictureDrawsAnUprightRectangle) {
    VirekSprite page;
    // Loading fails, but setting the size to 512 x 512 still makes the page a square, so the 225
    // angle keeps it upright without a texture.
    EXPECT_TRUE(platform::gfx::Failed(page.LoadTexture(Device(), "data\\no_such_page.png")));
    page.SetTextureSize(512, 512);
    EXPECT_EQ(page.GetTexture(), nullptr);
    EXPECT_EQ(page.Angle(), 225);
    BeginFrame();
    Graphics().SetBlendMode(framework::kBlendAlpha);
    // Untextured, the square draws white over x 64..575 from y 0 down.
    page.DrawWhole(64, 0, 0, 512, 512);
    EndFrame();
    EXPECT_EQ(Pixel(65, 1), 0xFFFFFFu);  // the square's own corner, not a diamond's gap
    EXPECT_EQ(Pixel(574, 1), 0xFFFFFFu);
    EXPECT_EQ(Pixel(65, 479), 0xFFFFFFu);
    EXPECT_EQ(Pixel(62, 240), 0u);
    EXPECT_EQ(Pixel(577, 240), 0u);
}

}  // namespace
}  // namespace virek
