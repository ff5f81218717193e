// Sprites and quads drawn through the real software device, read back from the back buffer.
#include <gtest/gtest.h>

#include "framework/color_quad.h"
#include "framework/sprite.h"
#include "host_fixture.h"
#include "platform/gfx/texture_loader.h"

namespace framework {
namespace {

using platform::gfx::RenderState;

class FrameworkSpritePixel : public testing::HostFixture {
  protected:
    // Default stage states and opaque blending give every test the same starting state.
    void SetUp() override {
        HostFixture::SetUp();
        InitGraphics();
        graphics_->SetDefaultStageStates();
        graphics_->SetBlendMode(kBlendOpaque);
    }
    void BeginFrame() {
        Device()->BeginScene();
        // Clears the target to opaque black and the depth to 1.0, so any pixel left untouched
        // reads as 0 through Pixel.
        Device()->Clear(0, nullptr, platform::gfx::kClearTarget | platform::gfx::kClearZBuffer,
                        0xFF000000u, 1.0f, 0);
    }
    std::uint32_t Pixel(int x, int y) {
        const platform::FrameView f = Device()->BackBuffer();
        // The pitch counts 32-bit pixels, not bytes, and the mask drops alpha, so comparisons see
        // colour only.
        return f.pixels[y * f.pitch + x] & 0x00FFFFFFu;
    }
    // A 64 x 64 picture whose every texel differs from its neighbours.
    platform::gfx::Texture* MakePattern() {
        platform::gfx::Texture* t = nullptr;
        EXPECT_EQ(Device()->CreateTexture(64, 64, 1, 0, platform::gfx::Format::A8R8G8B8,
                                          platform::gfx::kPoolManaged, &t),
                  platform::gfx::kOk);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                // Red is x*4 and green y*4 (at most 252), and blue is x^y; for example texel (3,
                // 5) is 0xFF0C1406.
                t->Pixels()[y * 64 + x] = 0xFF000000u | (static_cast<std::uint32_t>(x * 4) << 16) |
                                          (static_cast<std::uint32_t>(y * 4) << 8) |
                                          static_cast<std::uint32_t>((x ^ y) & 0xFF);
            }
        }
        return t;
    }
};

TEST_F(FrameworkSpritePixel, OneToOneSpriteCopiesItsPicture) {
    Sprite sprite;
    platform::gfx::Texture* texture = MakePattern();
    sprite.SetTexture(Device(), texture);
    sprite.SetTextureSize(64, 64);
    // Point filtering for minification and magnification makes each screen pixel take exactly one
    // texel.
    Device()->SetSamplerState(0, platform::gfx::SamplerState::MinFilter,
                              static_cast<std::uint32_t>(platform::gfx::Filter::Point));
    Device()->SetSamplerState(0, platform::gfx::SamplerState::MagFilter,
                              static_cast<std::uint32_t>(platform::gfx::Filter::Point));
    BeginFrame();
    // At 64 x 64 from (100, 100) the scale is one to one, so screen pixel (100+x, 100+y) must
    // equal texel (x, y).
    sprite.DrawWhole(100, 100, 0, 64, 64);
    Device()->EndScene();

    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            ASSERT_EQ(Pixel(100 + x, 100 + y), texture->Pixels()[y * 64 + x] & 0x00FFFFFFu)
                << x << "," << y;
        }
    }
    // The pixels one step outside each edge keep the cleared black.
    EXPECT_EQ(Pixel(99, 120), 0u);
    EXPECT_EQ(Pixel(164, 120), 0u);
    EXPECT_EQ(Pixel(120, 99), 0u);
    EXPECT_EQ(Pixel(120, 164), 0u);

    // The draw leaves z writes on and stage 0 empty, whatever they were.
    std::uint32_t zwrite = 0;
    Device()->GetRenderState(RenderState::ZWriteEnable, &zwrite);
    EXPECT_EQ(zwrite, 1u);
    EXPECT_EQ(Device()->GetBoundTexture(0), nullptr);
}

TEST_F(FrameworkSpritePixel, ColorQuadShowsItsColourAndBlendsByPreset) {
    ColorQuad quad;
    quad.Init(Device());
    quad.SetAngle(225);
    quad.SetColor(10, 200, 30);
    BeginFrame();
    // The filled area runs from (200, 50) to (239, 69), 40 x 20 pixels with the corners exclusive,
    // as the checks below show.
    quad.Draw(200, 50, 0, 40, 20);
    graphics_->SetBlendMode(kBlendAlpha);
    quad.SetColor(255, 255, 255);
    quad.SetAlpha(128);
    quad.Draw(300, 50, 0, 10, 10);
    Device()->EndScene();

    // 10, 200 and 30 are 0x0A, 0xC8 and 0x1E, so the quad shows the set colour unchanged.
    EXPECT_EQ(Pixel(200, 50), 0x0AC81Eu);
    EXPECT_EQ(Pixel(239, 69), 0x0AC81Eu);
    EXPECT_EQ(Pixel(240, 69), 0u);
    EXPECT_EQ(Pixel(239, 70), 0u);
    const std::uint32_t half = Pixel(305, 55);
    // White at alpha 128 over black gives about 255 * 128 / 255 = 128 in each channel; blue is
    // checked within 1.
    EXPECT_NEAR(static_cast<int>(half & 0xFF), 128, 1);
}

TEST_F(FrameworkSpritePixel, SpriteWithoutPictureDrawsWhiteAndNothingCrashes) {
    Sprite missing;
    // A failed load returns a negative result and leaves the sprite without a texture.
    EXPECT_LT(missing.LoadTexture(Device(), "data\\no_such_picture.png"), 0);
    EXPECT_EQ(missing.GetTexture(), nullptr);
    missing.SetTextureSize(16, 16);
    Sprite never_loaded;
    BeginFrame();
    missing.DrawWhole(10, 10, 0, 8, 8);
    never_loaded.DrawWhole(30, 10, 0, 8, 8);
    Device()->EndScene();
    EXPECT_EQ(Pixel(12, 12), 0xFFFFFFu);  // a stage with no texture reads as white
    // Only missing had a texture size set; never_loaded, with none, leaves its area black.
    EXPECT_EQ(Pixel(32, 12), 0u);
}

}  // namespace
}  // namespace framework
