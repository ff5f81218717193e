// The Direct3D 8 utility sprite and font object on the software device.
#include <gtest/gtest.h>

#include <algorithm>

#include "fixtures/gfx_test_support.h"
#include "platform/gfx/font_object.h"
#include "platform/gfx/sprite8.h"
#include "platform/text/draw.h"

namespace {

using namespace gfx_test;

// Checks the Direct3D 8 style sprite and font objects on small software devices: the sprite's
// scale, rotation and placement, the sprite forcing alpha blending between Begin and End and then
// restoring the caller's blend states, the font's pen position with clipping off, and failure on a
// null device.
TEST(GfxSprite8, ScaleThenTurnAboutACentreOfTheScaledPicture) {
    TestDevice d(64, 64);
    d.ClearTo(0xFF000000u);
    Texture* tile = MakeTexture(d.device, 32, 32, [](int, int) { return 0xFFFFFFFFu; });
    Sprite8* sprite = nullptr;
    ASSERT_EQ(Sprite8::Create(d.device, &sprite), kOk);
    const Vector2 half{0.5f, 0.5f};
    const Vector2 centre{8, 8};
    const Vector2 at{16, 32};
    ASSERT_EQ(sprite->Begin(), kOk);
    // The 32 × 32 tile scaled by 0.5 becomes 16 × 16; turning a quarter turn about (8, 8), the
    // scaled picture's centre, leaves the square in place, so at (16, 32) it covers x 16..31 and y
    // 32..47.
    EXPECT_EQ(sprite->Draw(tile, nullptr, &half, &centre, 1.5707963f, &at, 0xFFFFFFFFu), kOk);
    ASSERT_EQ(sprite->End(), kOk);
    // The scan reaches four pixels past each edge, so spill or an offset turn is caught.
    for (int y = 28; y < 52; ++y) {
        for (int x = 12; x < 36; ++x) {
            const bool inside = x >= 16 && x < 32 && y >= 32 && y < 48;
            EXPECT_EQ(d.Pixel(x, y) & 0xFFFFFFu, inside ? 0xFFFFFFu : 0u) << x << ", " << y;
        }
    }
    sprite->Release();
    tile->Release();
}

TEST(GfxSprite8, BeginAlwaysBlendsAndEndPutsTheStatesBack) {
    TestDevice d(16, 16);
    d.Set(RenderState::AlphaBlendEnable, 1);
    d.Set(RenderState::SrcBlend, Blend::One);
    d.Set(RenderState::DestBlend, Blend::One);  // the engine's additive state
    d.ClearTo(0xFF0000FFu);
    Texture* half_red = MakeTexture(d.device, 4, 4, [](int, int) { return 0x80FF0000u; });
    Sprite8* sprite = nullptr;
    ASSERT_EQ(Sprite8::Create(d.device, &sprite), kOk);
    const Vector2 at{2, 2};
    sprite->Begin();
    sprite->Draw(half_red, nullptr, nullptr, nullptr, 0.0f, &at, 0xFFFFFFFFu);
    sprite->End();
    const std::uint32_t p = d.Pixel(3, 3);
    // Alpha 0x80 gives red ≈ 255 × 0.5 and keeps ≈ half the blue; the additive One/One state would
    // give 255 in both channels.
    EXPECT_NEAR(Channel(p, 16), 128, 2);  // source alpha over inverse source alpha
    EXPECT_NEAR(Channel(p, 0), 127, 2);
    std::uint32_t src = 0, dst = 0;
    d.device->GetRenderState(RenderState::SrcBlend, &src);
    d.device->GetRenderState(RenderState::DestBlend, &dst);
    // After End the caller's One/One blend states are back.
    EXPECT_EQ(src, static_cast<std::uint32_t>(Blend::One));
    EXPECT_EQ(dst, static_cast<std::uint32_t>(Blend::One));
    sprite->Release();
    half_red->Release();
}

TEST(GfxFontObject, DrawsFromTheTopLeftWithoutClipping) {
    TestDevice d(200, 80);
    d.ClearTo(0xFF000000u);
    FontObject* font = nullptr;
    ASSERT_EQ(FontObject::Create(d.device, {"ＭＳ Ｐゴシック", 14}, &font), kOk);
    // Right and bottom lie left of and above the origin: it still draws, unclipped.
    const int height =
        font->DrawText("Time\t12", {120, 30, 100, 10},
                       platform::text::kDtNoClip | platform::text::kDtExpandTabs, 0xFFFFFF00u);
    EXPECT_GT(height, 0);
    // The bounds start at the frame's size, so any lit pixel lowers them.
    int left = 200, top = 80, lit = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 200; ++x) {
            if ((d.Pixel(x, y) & 0xFFFFFFu) != 0) {
                left = std::min(left, x), top = std::min(top, y), ++lit;
            }
        }
    }
    EXPECT_GT(lit, 20);
    EXPECT_GE(left, 119);  // a glyph may reach one pixel left of the pen
    EXPECT_LE(left, 123);
    EXPECT_GE(top, 30);
    // The text may start up to six rows below the pen's top at y 30.
    EXPECT_LE(top, 36);
    FontObject* none = nullptr;
    // Creation without a device fails and leaves the out pointer null.
    EXPECT_NE(FontObject::Create(nullptr, {"ＭＳ Ｐゴシック", 14}, &none), kOk);
    EXPECT_EQ(none, nullptr);
    font->Release();
}

}  // namespace
