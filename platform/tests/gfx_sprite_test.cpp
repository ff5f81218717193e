// The utility library's sprite renderer on the software device.
#include <gtest/gtest.h>

#include <cmath>

#include "fixtures/gfx_test_support.h"
#include "platform/gfx/sprite.h"

namespace {

using namespace gfx_test;

// Opaque and never black (black is the cleared background).
std::uint32_t Texel(int x, int y) {
    return 0xFF202020u | static_cast<std::uint32_t>((x * 0x010305) ^ (y * 0x070B0D)) % 0xFFFFFF;
}

struct SpriteFixture {
    TestDevice t{640, 480, false};
    SpriteBatch* sprite = nullptr;
    Texture* tex = nullptr;

    SpriteFixture(int w, int h) {
        SpriteBatch::Create(t.device, &sprite);
        tex = MakeTexture(t.device, w, h, Texel);
        t.ClearTo(0xFF000000u);
    }
    ~SpriteFixture() {
        sprite->Release();
        tex->Release();
    }
};

TEST(GfxSprite, StatusPanelCopiesItsSourceRectangleOneToOne) {
    // The panel's rectangle (0,0)-(159,479) at (480, 0): 159 × 479 texels, exactly.
    SpriteFixture f(160, 480);
    ASSERT_EQ(f.sprite->Begin(kSpriteAlphaBlend), kOk);
    const Vector2 at{480, 0};
    const Matrix m = MatrixTransformation2D(nullptr, 0, nullptr, nullptr, 0, &at);
    f.sprite->SetTransform(&m);
    const Rect src{0, 0, 159, 479};
    ASSERT_EQ(f.sprite->Draw(f.tex, &src, nullptr, nullptr, 0xFFFFFFFFu), kOk);
    ASSERT_EQ(f.sprite->End(), kOk);
    for (int y = 0; y < 479; ++y) {
        for (int x = 0; x < 159; ++x) {
            ASSERT_EQ(f.t.Pixel(480 + x, y), Texel(x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(f.t.Pixel(639, 10), 0xFF000000u);
    EXPECT_EQ(f.t.Pixel(500, 479), 0xFF000000u);
    EXPECT_EQ(f.t.Pixel(479, 10), 0xFF000000u);
}

TEST(GfxSprite, CentreAndPositionAndHalfScale) {
    SpriteFixture f(64, 32);
    f.sprite->Begin(kSpriteAlphaBlend);
    // Centre (15, 7) placed at (115, 57): the rectangle's top left lands at (100, 50).
    const Vector3 centre{15, 7, 0}, pos{115, 57, 0};
    f.sprite->Draw(f.tex, nullptr, &centre, &pos, 0xFFFFFFFFu);
    // Half scale at (300, 200): 32 × 16 pixels.
    const Vector2 half{0.5f, 0.5f}, at{300, 200};
    const Matrix m = MatrixTransformation2D(nullptr, 0, &half, nullptr, 0, &at);
    f.sprite->SetTransform(&m);
    f.sprite->Draw(f.tex, nullptr, nullptr, nullptr, 0xFFFFFFFFu);
    f.sprite->End();
    EXPECT_EQ(f.t.Pixel(100, 50), Texel(0, 0));
    EXPECT_EQ(f.t.Pixel(163, 81), Texel(63, 31));
    EXPECT_EQ(f.t.Pixel(99, 50), 0xFF000000u);
    EXPECT_NE(f.t.Pixel(300, 200), 0xFF000000u);
    EXPECT_NE(f.t.Pixel(331, 215), 0xFF000000u);
    EXPECT_EQ(f.t.Pixel(332, 200), 0xFF000000u);
    EXPECT_EQ(f.t.Pixel(300, 216), 0xFF000000u);
}

TEST(GfxSprite, RotationTurnsClockwiseAboutTheCentre) {
    SpriteFixture f(20, 10);
    f.sprite->Begin(kSpriteAlphaBlend);
    // 90 degrees about the sprite's centre (10, 5), placed at (200, 100).
    const Vector2 centre{10, 5}, at{200, 100};
    const Matrix m = MatrixTransformation2D(nullptr, 0, nullptr, &centre, 90 * 0.017453292f, &at);
    f.sprite->SetTransform(&m);
    f.sprite->Draw(f.tex, nullptr, nullptr, nullptr, 0xFFFFFFFFu);
    f.sprite->End();
    // The turned picture spans x 205..214 and y 95..114; its top-left texel is now top right.
    EXPECT_EQ(f.t.Pixel(204, 104), 0xFF000000u);
    EXPECT_NE(f.t.Pixel(205, 104), 0xFF000000u);
    EXPECT_NE(f.t.Pixel(214, 95), 0xFF000000u);
    EXPECT_EQ(f.t.Pixel(215, 104), 0xFF000000u);
    EXPECT_EQ(f.t.Pixel(214, 95), Texel(0, 0));
}

TEST(GfxSprite, BeginSetsStatesAndEndRestoresThem) {
    SpriteFixture f(4, 4);
    f.t.Set(RenderState::AlphaBlendEnable, 1);
    f.t.Set(RenderState::SrcBlend, Blend::One);
    f.t.Set(RenderState::DestBlend, Blend::One);
    f.t.Sampler(SamplerState::MagFilter, Filter::Point);
    f.t.Stage(StageState::ColorOp, TextureOp::Add);
    f.sprite->Begin(kSpriteAlphaBlend);
    std::uint32_t v = 0;
    f.t.device->GetRenderState(RenderState::SrcBlend, &v);
    EXPECT_EQ(v, static_cast<std::uint32_t>(Blend::SrcAlpha));
    f.t.device->GetRenderState(RenderState::AlphaTestEnable, &v);
    EXPECT_EQ(v, 1u);
    f.sprite->End();
    f.t.device->GetRenderState(RenderState::SrcBlend, &v);
    EXPECT_EQ(v, static_cast<std::uint32_t>(Blend::One));
    f.t.device->GetRenderState(RenderState::AlphaTestEnable, &v);
    EXPECT_EQ(v, 0u);
    f.t.device->GetSamplerState(0, SamplerState::MagFilter, &v);
    EXPECT_EQ(v, static_cast<std::uint32_t>(Filter::Point));
    f.t.device->GetTextureStageState(0, StageState::ColorOp, &v);
    EXPECT_EQ(v, static_cast<std::uint32_t>(TextureOp::Add));

    f.sprite->Begin(kSpriteAlphaBlend | kSpriteDoNotSaveState);
    f.sprite->End();
    f.t.device->GetRenderState(RenderState::SrcBlend, &v);
    EXPECT_EQ(v, static_cast<std::uint32_t>(Blend::SrcAlpha));
}

TEST(GfxSprite, AlphaBlendsTintsAndRejectsMisuse) {
    TestDevice t(32, 32, false);
    SpriteBatch* sprite = nullptr;
    ASSERT_EQ(SpriteBatch::Create(t.device, &sprite), kOk);
    Texture* tex = MakeTexture(t.device, 2, 1, [](int x, int) {
        return x == 0 ? 0x00FFFFFFu : 0x80FFFFFFu;  // transparent, half
    });
    t.ClearTo(0xFF000000u);
    EXPECT_EQ(sprite->Draw(tex, nullptr, nullptr, nullptr, 0xFFFFFFFFu), kErrInvalidCall);
    sprite->Begin(kSpriteAlphaBlend);
    EXPECT_EQ(sprite->Draw(nullptr, nullptr, nullptr, nullptr, 0xFFFFFFFFu), kErrInvalidCall);
    const Vector3 pos{4, 4, 0};
    sprite->Draw(tex, nullptr, nullptr, &pos, 0xFFFF0000u);  // red tint
    EXPECT_EQ(sprite->Begin(0), kErrInvalidCall);
    sprite->End();
    EXPECT_EQ(t.Pixel(4, 4), 0xFF000000u);
    EXPECT_NEAR(Channel(t.Pixel(5, 4), 16), 128, 1);
    EXPECT_EQ(Channel(t.Pixel(5, 4), 8), 0);
    sprite->Release();
    tex->Release();
}

}  // namespace
