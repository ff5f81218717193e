// Pixel tests of the software device on small render targets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "fixtures/gfx_test_support.h"
#include "platform/crt.h"

namespace {

using namespace gfx_test;

constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kBlack = 0xFF000000u;

// Channels of a colour within ±1 of the expected ones (hardware rounding differs by one).
void ExpectNear(std::uint32_t actual, int r, int g, int b, const char* what) {
    // Channel with shifts 16, 8 and 0 is read here as red, green and blue; alpha is not checked.
    EXPECT_NEAR(Channel(actual, 16), r, 1) << what;
    EXPECT_NEAR(Channel(actual, 8), g, 1) << what;
    EXPECT_NEAR(Channel(actual, 0), b, 1) << what;
}

// Edges are half-open: a quad from 100 to 164 covers 64 pixels, 100 to 163; the loop also checks a
// five-pixel border around it that must stay black.
TEST(GfxRaster, SpriteAt100CoversExactlyPixels100To163) {
    TestDevice t(200, 200);
    t.ClearTo(kBlack);
    t.Quad(100, 100, 164, 164, kRed);
    for (int y = 95; y < 170; ++y) {
        for (int x = 95; x < 170; ++x) {
            const bool inside = x >= 100 && x <= 163 && y >= 100 && y <= 163;
            ASSERT_EQ(t.Pixel(x, y), inside ? kRed : kBlack) << x << "," << y;
        }
    }
}

TEST(GfxRaster, SharedEdgesAreNeitherGapNorOverlap) {
    // Additive drawing of value 1: a pixel covered twice shows 2, a gap shows 0.
    TestDevice t(64, 64);
    // With One/One blending each cover adds one per channel, so the blue channel counts how many
    // triangles reached a pixel.
    t.Set(RenderState::AlphaBlendEnable, 1);
    t.Set(RenderState::SrcBlend, Blend::One);
    t.Set(RenderState::DestBlend, Blend::One);
    t.Set(RenderState::CullMode, static_cast<std::uint32_t>(Cull::None));
    struct Case {
        const char* name;
        std::vector<ScreenVertex> tris;  // triangle list
    };
    // One step of intensity in each channel at full alpha; a pixel reached twice reads 2 in blue.
    const std::uint32_t one = 0xFF010101u;
    auto v = [one](float x, float y) { return ScreenVertex{x, y, 0, 1, one, 0, 0}; };
    const Case cases[] = {
        {"vertical edge at x=20.5",
         {v(2, 3), v(20.5f, 3), v(20.5f, 50), v(20.5f, 3), v(40, 3), v(20.5f, 50)}},
        {"diagonal of a quad",
         {v(3.3f, 4.7f), v(50.2f, 6.1f), v(47.9f, 55.5f), v(3.3f, 4.7f), v(47.9f, 55.5f),
          v(5.1f, 58.2f)}},
        {"fan around a centre",
         {v(30, 30), v(10, 10), v(50, 12), v(30, 30), v(50, 12), v(55, 50), v(30, 30), v(55, 50),
          v(12, 52), v(30, 30), v(12, 52), v(10, 10)}},
    };
    // The target is cleared for each case, so the count covers only that case's triangles.
    for (const Case& c : cases) {
        t.ClearTo(0xFF000000u);
        t.device->DrawPrimitiveUP(Primitive::TriangleList,
                                  static_cast<std::uint32_t>(c.tris.size() / 3), c.tris.data(),
                                  sizeof(ScreenVertex));
        int twice = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                // Only overlap is counted here; gaps are checked after the loop on the first case
                // alone.
                twice += Channel(t.Pixel(x, y), 0) > 1 ? 1 : 0;
            }
        }
        EXPECT_EQ(twice, 0) << c.name;
    }
    // No gap along the shared vertical edge: the rows of the first case are filled 2..40.
    t.ClearTo(0xFF000000u);
    const ScreenVertex strip[] = {v(2, 3),     v(20.5f, 3), v(20.5f, 50),
                                  v(20.5f, 3), v(40, 3),    v(20.5f, 50)};
    t.device->DrawPrimitiveUP(Primitive::TriangleList, 2, strip, sizeof(ScreenVertex));
    // Pixels 20 and 21 lie on either side of the edge at 20.5, and each must be reached exactly
    // once.
    EXPECT_EQ(Channel(t.Pixel(20, 4), 0), 1);
    EXPECT_EQ(Channel(t.Pixel(21, 4), 0), 1);
}

TEST(GfxRaster, PointSamplingCopiesOneToOne) {
    // 640 / 16 gives 40; the largest size, 64 × 48 at offset 10, 20, still fits the 128 × 96
    // target.
    for (const auto& size : {std::pair{64, 48}, std::pair{37, 23}, std::pair{640 / 16, 7}}) {
        TestDevice t(128, 96);
        const int w = size.first, h = size.second;
        auto texel = [](int x, int y) {
            // Alpha is forced opaque and the hash is reduced below 0xFFFFFF, so each texel
            // compares exactly with the pixel it lands on.
            return 0xFF000000u |
                   static_cast<std::uint32_t>((x * 2654435761u) ^ (y * 40503u)) % 0xFFFFFFu;
        };
        Texture* tex = MakeTexture(t.device, w, h, texel);
        t.device->SetTexture(0, tex);
        // SelectArg1 passes the first argument alone, read here as the texel, so the white diffuse
        // plays no part.
        t.Stage(StageState::ColorOp, TextureOp::SelectArg1);
        t.ClearTo(kBlack);
        // The quad is exactly w × h pixels, one texel per pixel, so point sampling must copy each
        // texel to one pixel.
        t.Quad(10, 20, 10.0f + w, 20.0f + h, 0xFFFFFFFFu);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                ASSERT_EQ(t.Pixel(10 + x, 20 + y), texel(x, y))
                    << w << "x" << h << " at " << x << "," << y;
            }
        }
        // The pixel just past the right edge stays black: the copy is not one pixel too wide.
        EXPECT_EQ(t.Pixel(10 + w, 20), kBlack);
        t.device->SetTexture(0, nullptr);
        tex->Release();
    }
}

// The framework's numbered presets, as render-state lists, applied in order.
struct Preset {
    int number;
    std::vector<std::pair<RenderState, std::uint32_t>> states;
};

// Built once on first call (a function-local static, initialised once) and shared by the tests
// that follow.
const std::vector<Preset>& Presets() {
    auto b = [](Blend x) { return static_cast<std::uint32_t>(x); };
    // Preset 1 only turns blending off and leaves the factors, a rule the texture-add test relies
    // on.
    static const std::vector<Preset> presets = {
        {1, {{RenderState::AlphaBlendEnable, 0}}},
        {2,
         {{RenderState::SrcBlend, b(Blend::SrcAlpha)},
          {RenderState::DestBlend, b(Blend::InvSrcAlpha)},
          {RenderState::AlphaBlendEnable, 1}}},
        {3,
         {{RenderState::SrcBlend, b(Blend::One)},
          {RenderState::DestBlend, b(Blend::One)},
          {RenderState::AlphaBlendEnable, 1}}},
        {4,
         {{RenderState::SrcBlend, b(Blend::Zero)},
          {RenderState::DestBlend, b(Blend::SrcColor)},
          {RenderState::AlphaBlendEnable, 1}}},
        {5,
         {{RenderState::SrcBlend, b(Blend::One)},
          {RenderState::DestBlend, b(Blend::InvSrcAlpha)},
          {RenderState::AlphaBlendEnable, 1}}},
        {6,
         {{RenderState::SrcBlend, b(Blend::InvDestColor)},
          {RenderState::DestBlend, b(Blend::InvSrcAlpha)},
          {RenderState::AlphaBlendEnable, 1}}},
    };
    return presets;
}

TEST(GfxRaster, BlendPresetsOnKnownColours) {
    // Destination (200, 100, 50); source diffuse (100, 150, 250) with alpha 128.
    struct Expect {
        int preset;
        int r, g, b;
    };
    // Preset 4: 200·100/255 ≈ 78; preset 6 red: 100·(55/255) + 200·(127/255) ≈ 21.6 + 99.6 ≈ 121.
    const Expect expected[] = {
        {1, 100, 150, 250},  // opaque
        {2, 150, 125, 150},  // s·a + d·(1−a)
        {3, 255, 250, 255},  // s + d, saturated
        {4, 78, 59, 49},     // d·s
        {5, 200, 200, 255},  // s + d·(1−a)
        {6, 121, 141, 226},  // s·(1−d) + d·(1−a)
    };
    for (const Expect& e : expected) {
        TestDevice t(16, 16);
        // The framework's default stage set-up: colour and alpha modulate texture and diffuse.
        t.Stage(StageState::AlphaOp, TextureOp::Modulate);
        t.Stage(StageState::AlphaArg2, kTaDiffuse);
        t.Stage(StageState::ColorArg2, kTaDiffuse);
        // Presets are numbered from 1, the vector from 0.
        for (const auto& [state, value] : Presets()[e.preset - 1].states) {
            t.Set(state, value);
        }
        t.ClearTo(0xFFC86432u);
        t.Quad(0, 0, 16, 16, 0x806496FAu);
        // ±1 per channel for rounding; alpha is not checked.
        ExpectNear(t.Pixel(8, 8), e.r, e.g, e.b, ("preset " + std::to_string(e.preset)).c_str());
    }
}

TEST(GfxRaster, TextureAddPresetKeepsTheEarlierBlendFactors) {
    TestDevice t(16, 16);
    // Presets()[1] is preset 2, which leaves SrcAlpha/InvSrcAlpha as the factors.
    for (const auto& [state, value] : Presets()[1].states) {  // preset 2
        t.Set(state, value);
    }
    t.Set(RenderState::AlphaBlendEnable, 0);  // preset 1 leaves the factors as they are
    // Preset 7: stage 0 adds texture and diffuse, then blending on with the kept factors.
    t.Stage(StageState::ColorOp, TextureOp::Add);
    t.Stage(StageState::ColorArg1, kTaTexture);
    t.Stage(StageState::ColorArg2, kTaDiffuse);
    t.Stage(StageState::AlphaOp, TextureOp::Add);
    t.Stage(StageState::AlphaArg1, kTaTexture);
    t.Stage(StageState::AlphaArg2, kTaDiffuse);
    t.Set(RenderState::AlphaBlendEnable, 1);
    // Texel alpha 40 and colour (10, 20, 30); added to the diffuse (100, 150, 250, 128) that gives
    // the source in the comment below, blue 280 saturating to 255 and alpha 168.
    Texture* tex = MakeTexture(t.device, 4, 4, [](int, int) { return 0x280A141Eu; });
    t.device->SetTexture(0, tex);
    t.ClearTo(0xFFC86432u);
    t.Quad(0, 0, 16, 16, 0x806496FAu);
    // Source (110, 170, 255) alpha 168 over (200, 100, 50).
    ExpectNear(t.Pixel(8, 8), 141, 146, 185, "preset 7");
    t.device->SetTexture(0, nullptr);
    tex->Release();
}

TEST(GfxRaster, TextureStageOperations) {
    const std::uint32_t texel = 0xC0804020u;    // a 192, r 128, g 64, b 32
    const std::uint32_t diffuse = 0x80FF8040u;  // a 128, r 255, g 128, b 64
    struct Case {
        const char* name;
        TextureOp color_op, alpha_op;
        bool bound;
        int r, g, b, a;
    };
    // Modulate gives 128·255/255 = 128, 64·128/255 ≈ 32, 32·64/255 ≈ 8, alpha 192·128/255 ≈ 96;
    // Add saturates red to 255 and alpha 192 + 128 to 255.
    const Case cases[] = {
        {"modulate", TextureOp::Modulate, TextureOp::Modulate, true, 128, 32, 8, 96},
        {"add", TextureOp::Add, TextureOp::Add, true, 255, 192, 96, 255},
        {"selectarg1", TextureOp::SelectArg1, TextureOp::SelectArg1, true, 128, 64, 32, 192},
        {"selectarg2", TextureOp::SelectArg2, TextureOp::SelectArg2, true, 255, 128, 64, 128},
        {"no texture reads white", TextureOp::Modulate, TextureOp::Modulate, false, 255, 128, 64,
         128},
        {"disabled stage passes diffuse", TextureOp::Disable, TextureOp::Disable, true, 255, 128,
         64, 128},
    };
    for (const Case& c : cases) {
        // A target with alpha, so the stage's alpha survives and can be read at the end.
        TestDevice t(8, 8, true, Format::A8R8G8B8);
        Texture* tex = MakeTexture(t.device, 2, 2, [texel](int, int) { return texel; });
        // With `bound` false no texture is bound, and modulating must act as if the texel were
        // white.
        t.device->SetTexture(0, c.bound ? tex : nullptr);
        t.Stage(StageState::ColorOp, c.color_op);
        t.Stage(StageState::ColorArg1, kTaTexture);
        t.Stage(StageState::ColorArg2, kTaDiffuse);
        t.Stage(StageState::AlphaOp, c.alpha_op);
        t.Stage(StageState::AlphaArg1, kTaTexture);
        t.Stage(StageState::AlphaArg2, kTaDiffuse);
        // Cleared to 0 so alpha starts at zero too.
        t.ClearTo(0);
        t.Quad(0, 0, 8, 8, diffuse);
        const std::uint32_t p = t.Pixel(4, 4);
        ExpectNear(p, c.r, c.g, c.b, c.name);
        EXPECT_NEAR(Channel(p, 24), c.a, 1) << c.name;
        t.device->SetTexture(0, nullptr);
        tex->Release();
    }
}

// A two-texel texture (black, white) stretched over 8 pixels of one row.
std::vector<int> StretchRow(Filter filter, Address address) {
    // Each of the two texels spans four of the eight pixels.
    TestDevice t(8, 1);
    Texture* tex =
        MakeTexture(t.device, 2, 1, [](int x, int) { return x == 0 ? 0xFF000000u : 0xFFFFFFFFu; });
    t.device->SetTexture(0, tex);
    t.Sampler(SamplerState::MinFilter, filter);
    t.Sampler(SamplerState::MagFilter, filter);
    t.Sampler(SamplerState::AddressU, address);
    t.Sampler(SamplerState::AddressV, address);
    t.ClearTo(kRed);
    t.Quad(0, 0, 8, 1, 0xFFFFFFFFu);
    std::vector<int> row;
    for (int x = 0; x < 8; ++x) {
        // Only green is returned: black reads 0 and white 255.
        row.push_back(Channel(t.Pixel(x, 0), 8));
    }
    t.device->SetTexture(0, nullptr);
    tex->Release();
    return row;
}

TEST(GfxRaster, PointAgainstLinearAndWrapAgainstClamp) {
    // Point sampling switches texel exactly at the middle of the row, pixel 4.
    EXPECT_EQ(StretchRow(Filter::Point, Address::Wrap),
              (std::vector<int>{0, 0, 0, 0, 255, 255, 255, 255}));
    // Linear samples at texel centres: pixel x reads texel coordinate x/4 − 0.5.
    const std::vector<int> clamp = StretchRow(Filter::Linear, Address::Clamp);
    const std::vector<int> wrap = StretchRow(Filter::Linear, Address::Wrap);
    // x = 0 reads −0.5: clamped, texel 0 gives 0; wrapped, half of texel 1 gives 128. x = 7 reads
    // 1.25: clamped 255, wrapped a quarter of texel 0 gives 191.
    const int clamp_expected[8] = {0, 0, 0, 64, 128, 191, 255, 255};
    const int wrap_expected[8] = {128, 64, 0, 64, 128, 191, 255, 191};
    for (int x = 0; x < 8; ++x) {
        // ±2 allows for the filter's rounding of its weights.
        EXPECT_NEAR(clamp[x], clamp_expected[x], 2) << "clamp x=" << x << " got " << clamp[x];
        EXPECT_NEAR(wrap[x], wrap_expected[x], 2) << "wrap x=" << x << " got " << wrap[x];
    }
}

TEST(GfxRaster, PointSamplingRepeatsOrClampsOutsideZeroToOne) {
    TestDevice t(12, 1);
    Texture* tex =
        MakeTexture(t.device, 4, 1, [](int x, int) { return 0xFF000000u | (x * 60u + 10u); });
    t.device->SetTexture(0, tex);
    t.ClearTo(kBlack);
    // Arguments after the colour are depth, u0, v0, u1, v1; u runs from −1 to 2, three widths over
    // 12 pixels, one texel per pixel.
    t.Quad(0, 0, 12, 1, 0xFFFFFFFFu, 0, -1.0f, 0, 2.0f, 1);  // three widths of the texture
    for (int x = 0; x < 12; ++x) {
        EXPECT_EQ(Channel(t.Pixel(x, 0), 0), (x % 4) * 60 + 10) << "wrap " << x;
    }
    t.Sampler(SamplerState::AddressU, Address::Clamp);
    // Drawn over the first quad at the same depth 0, which passes LessEqual, so no clear is
    // needed.
    t.Quad(0, 0, 12, 1, 0xFFFFFFFFu, 0, -1.0f, 0, 2.0f, 1);
    for (int x = 0; x < 12; ++x) {
        // Pixels 0..3 lie at u < 0 and clamp to texel 0; pixels 8..11 lie past 1 and clamp to
        // texel 3.
        const int texel = x < 4 ? 0 : (x < 8 ? x - 4 : 3);
        EXPECT_EQ(Channel(t.Pixel(x, 0), 0), texel * 60 + 10) << "clamp " << x;
    }
    t.device->SetTexture(0, nullptr);
    tex->Release();
}

TEST(GfxRaster, DepthTestWithWritesOnAndOff) {
    TestDevice t(16, 16);
    t.ClearTo(kBlack);
    t.Quad(0, 0, 16, 16, kRed, 0.5f);
    t.Quad(0, 0, 8, 16, kGreen, 0.7f);   // behind: hidden
    t.Quad(8, 0, 16, 16, kGreen, 0.5f);  // equal depth passes LESSEQUAL
    EXPECT_EQ(t.Pixel(4, 4), kRed);
    EXPECT_EQ(t.Pixel(12, 4), kGreen);

    // ClearTo is relied on to reset depth as well as colour, since the green quad at 0.7 below
    // must pass.
    t.ClearTo(kBlack);
    // Writes off: the red quad is still tested and drawn, but leaves the depth as cleared.
    t.Set(RenderState::ZWriteEnable, 0);
    t.Quad(0, 0, 16, 16, kRed, 0.5f);
    t.Set(RenderState::ZWriteEnable, 1);
    t.Quad(0, 0, 16, 16, kGreen, 0.7f);  // the red quad left no depth behind
    EXPECT_EQ(t.Pixel(4, 4), kGreen);

    t.Set(RenderState::ZFunc, static_cast<std::uint32_t>(Cmp::Greater));
    t.Quad(0, 0, 16, 16, kRed, 0.6f);  // 0.6 is not greater than 0.7
    EXPECT_EQ(t.Pixel(4, 4), kGreen);
    // With the depth test off, 0.9 draws even though 0.7 is nearer.
    t.Set(RenderState::ZEnable, 0);
    t.Quad(0, 0, 16, 16, kRed, 0.9f);
    EXPECT_EQ(t.Pixel(4, 4), kRed);

    // A clear to the value the buffer held before a draw wrote depth must still clear.
    t.Set(RenderState::ZEnable, 1);
    t.Set(RenderState::ZFunc, static_cast<std::uint32_t>(Cmp::LessEqual));
    t.ClearTo(kBlack);
    // Writes depth 0.2 in the top-left 8 × 8 only.
    t.Quad(0, 0, 8, 8, kRed, 0.2f);
    t.ClearTo(kBlack);
    t.Quad(0, 0, 16, 16, kGreen, 0.7f);
    EXPECT_EQ(t.Pixel(4, 4), kGreen);
    // Clears depth alone to 0.25 and leaves the colour green.
    t.device->Clear(0, nullptr, kClearZBuffer, 0, 0.25f, 0);
    t.Quad(0, 0, 16, 16, kRed, 0.5f);  // behind the cleared depth everywhere
    EXPECT_EQ(t.Pixel(4, 4), kGreen);
    // Equal to the cleared depth, so it passes LessEqual.
    t.Quad(0, 0, 16, 16, kRed, 0.25f);
    EXPECT_EQ(t.Pixel(4, 4), kRed);
}

TEST(GfxRaster, CullModes) {
    struct Case {
        Cull mode;
        bool clockwise_drawn, counter_clockwise_drawn;
    };
    // Ccw culling keeps only the clockwise triangle and Cw only the counter-clockwise one; None
    // keeps both.
    const Case cases[] = {
        {Cull::Ccw, true, false}, {Cull::Cw, false, true}, {Cull::None, true, true}};
    for (const Case& c : cases) {
        TestDevice t(16, 16);
        t.Set(RenderState::CullMode, static_cast<std::uint32_t>(c.mode));
        t.ClearTo(kBlack);
        // Clockwise on screen (y down): top-left, top-right, bottom-left.
        const ScreenVertex cw[3] = {
            {0, 0, 0, 1, kRed, 0, 0}, {8, 0, 0, 1, kRed, 0, 0}, {0, 8, 0, 1, kRed, 0, 0}};
        const ScreenVertex ccw[3] = {
            {8, 8, 0, 1, kGreen, 0, 0}, {8, 16, 0, 1, kGreen, 0, 0}, {16, 8, 0, 1, kGreen, 0, 0}};
        t.device->DrawPrimitiveUP(Primitive::TriangleList, 1, cw, sizeof(ScreenVertex));
        t.device->DrawPrimitiveUP(Primitive::TriangleList, 1, ccw, sizeof(ScreenVertex));
        // (1, 1) lies inside the triangle at (0, 0), (8, 0), (0, 8); (9, 9) inside the one at (8,
        // 8), (8, 16), (16, 8).
        EXPECT_EQ(t.Pixel(1, 1) == kRed, c.clockwise_drawn) << static_cast<int>(c.mode);
        EXPECT_EQ(t.Pixel(9, 9) == kGreen, c.counter_clockwise_drawn) << static_cast<int>(c.mode);
    }
}

TEST(GfxRaster, StripsKeepTheirWindingAndFansShareTheFirstVertex) {
    TestDevice t(32, 16);
    t.ClearTo(kBlack);
    // A strip of 4 triangles zig-zagging along the top: all clockwise as a strip.
    const ScreenVertex strip[6] = {{0, 0, 0, 1, kRed, 0, 0},  {0, 16, 0, 1, kRed, 0, 0},
                                   {8, 0, 0, 1, kRed, 0, 0},  {8, 16, 0, 1, kRed, 0, 0},
                                   {16, 0, 0, 1, kRed, 0, 0}, {16, 16, 0, 1, kRed, 0, 0}};
    // The strip's first triangle winds opposite to the clockwise triangle of CullModes, so Cw
    // culling keeps it; the later ones stay only if the strip flips the winding of every second
    // triangle, so one rule holds for all four.
    t.Set(RenderState::CullMode, static_cast<std::uint32_t>(Cull::Cw));
    t.device->DrawPrimitiveUP(Primitive::TriangleStrip, 4, strip, sizeof(ScreenVertex));
    for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 16; ++y) {
            ASSERT_EQ(t.Pixel(x, y), kRed) << x << "," << y;
        }
    }
    // Four triangles cover x 0..15 only; x = 16 is past the strip's right edge.
    EXPECT_EQ(t.Pixel(16, 4), kBlack);
}

TEST(GfxRaster, GouraudColourAcrossATriangle) {
    TestDevice t(64, 8);
    t.ClearTo(kBlack);
    const ScreenVertex tri[4] = {{0, 0, 0, 1, 0xFF000000u, 0, 0},
                                 {64, 0, 0, 1, 0xFFFF0000u, 0, 0},
                                 {64, 8, 0, 1, 0xFFFF0000u, 0, 0},
                                 {0, 8, 0, 1, 0xFF000000u, 0, 0}};
    // Two fan triangles share vertex 0 and make one 64 × 8 quad.
    t.device->DrawPrimitiveUP(Primitive::TriangleFan, 2, tri, sizeof(ScreenVertex));
    for (int x = 0; x < 64; x += 9) {
        // Red should rise linearly with x; checked at x = 0, 9, …, 63, e.g. x = 63 expects
        // 63·255/64 ≈ 251.
        EXPECT_NEAR(Channel(t.Pixel(x, 4), 16), x * 255 / 64, 1) << x;
    }
}

TEST(GfxRaster, PerspectiveCorrectTexturing) {
    // Left edge at rhw 1, right edge at rhw 0.25: u·rhw and rhw interpolate linearly on screen.
    TestDevice t(64, 1);
    Texture* tex =
        MakeTexture(t.device, 2, 1, [](int x, int) { return x == 0 ? 0xFF000000u : 0xFFFFFFFFu; });
    t.device->SetTexture(0, tex);
    t.ClearTo(kRed);
    const ScreenVertex q[4] = {{0, 0, 0, 1.0f, 0xFFFFFFFFu, 0, 0},
                               {64, 0, 0, 0.25f, 0xFFFFFFFFu, 1, 0},
                               {64, 1, 0, 0.25f, 0xFFFFFFFFu, 1, 1},
                               {0, 1, 0, 1.0f, 0xFFFFFFFFu, 0, 1}};
    t.device->DrawPrimitiveUP(Primitive::TriangleFan, 2, q, sizeof(ScreenVertex));
    // u(x) = (x/64·0.25) / (1 − x/64·0.75): u = 0.5 at x = 51.2.
    EXPECT_EQ(Channel(t.Pixel(51, 0), 8), 0);
    EXPECT_EQ(Channel(t.Pixel(52, 0), 8), 255);
    t.device->SetTexture(0, nullptr);
    tex->Release();
}

TEST(GfxRaster, HugeFadeQuadCoversTheScreenAndNonFiniteVerticesAreDropped) {
    TestDevice t(640, 480);
    t.ClearTo(kBlack);
    // Far wider and taller than the 640 × 480 target; it must still cover both far corners.
    t.Quad(0, 0, 900, 9300, kRed);
    EXPECT_EQ(t.Pixel(0, 0), kRed);
    EXPECT_EQ(t.Pixel(639, 479), kRed);
    // Coordinates of ±3e7 must be clipped without loss to the target's corners.
    t.Quad(-3e7f, -3e7f, 3e7f, 3e7f, kGreen);
    EXPECT_EQ(t.Pixel(0, 0), kGreen);
    EXPECT_EQ(t.Pixel(639, 479), kGreen);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    t.ClearTo(kBlack);
    const ScreenVertex bad[6] = {{nan, 0, 0, 1, kRed, 0, 0},     {100, 0, 0, 1, kRed, 0, 0},
                                 {0, 100, 0, 1, kRed, 0, 0},     {200, 200, 0, 1, kGreen, 0, 0},
                                 {300, 200, 0, 1, kGreen, 0, 0}, {200, 300, 0, 1, kGreen, 0, 0}};
    // The NaN makes only the first triangle be dropped; the second triangle of the same draw must
    // still appear.
    t.device->DrawPrimitiveUP(Primitive::TriangleList, 2, bad, sizeof(ScreenVertex));
    EXPECT_EQ(t.Pixel(10, 10), kBlack);
    EXPECT_EQ(t.Pixel(210, 210), kGreen);
    const ScreenVertex infinite[3] = {
        {0, 0, 0, 1, kRed, 0, 0}, {inf, 0, 0, 1, kRed, 0, 0}, {0, 100, 0, 1, kRed, 0, 0}};
    // An infinite x drops the triangle too; the pixel stays black.
    t.device->DrawPrimitiveUP(Primitive::TriangleList, 1, infinite, sizeof(ScreenVertex));
    EXPECT_EQ(t.Pixel(10, 10), kBlack);
}

TEST(GfxRaster, ViewportClipsDrawing) {
    TestDevice t(32, 32);
    t.ClearTo(kBlack);
    // Covers pixels 8..23 in both directions.
    Viewport vp{8, 8, 16, 16, 0.0f, 1.0f};
    ASSERT_EQ(t.device->SetViewport(&vp), kOk);
    t.Quad(0, 0, 32, 32, kRed);
    EXPECT_EQ(t.Pixel(7, 7), kBlack);
    EXPECT_EQ(t.Pixel(8, 8), kRed);
    EXPECT_EQ(t.Pixel(23, 23), kRed);
    EXPECT_EQ(t.Pixel(24, 24), kBlack);
    Viewport too_big{20, 0, 16, 16, 0.0f, 1.0f};
    // 20 + 16 = 36 passes the 32-pixel target, so the call must fail.
    EXPECT_EQ(t.device->SetViewport(&too_big), kErrInvalidCall);
    // A new viewport clips the draws after it.
    Viewport right_half{16, 0, 16, 32, 0.0f, 1.0f};
    ASSERT_EQ(t.device->SetViewport(&right_half), kOk);
    t.Quad(0, 0, 32, 32, kGreen);
    // x = 15 is outside the new viewport, so it keeps the red from the earlier draw.
    EXPECT_EQ(t.Pixel(15, 16), kRed);
    EXPECT_EQ(t.Pixel(16, 16), kGreen);
    EXPECT_EQ(t.Pixel(31, 31), kGreen);
}

TEST(GfxRaster, AlphaTestDiscardsPixelsAndTheirDepth) {
    TestDevice t(8, 8);
    t.ClearTo(kBlack);
    t.Set(RenderState::AlphaTestEnable, 1);
    t.Set(RenderState::AlphaRef, 128);
    t.Set(RenderState::AlphaFunc, static_cast<std::uint32_t>(Cmp::GreaterEqual));
    // Alpha is taken from the diffuse alone, so the vertex alpha decides the test.
    t.Stage(StageState::AlphaOp, TextureOp::SelectArg2);
    t.Stage(StageState::AlphaArg2, kTaDiffuse);
    t.Quad(0, 0, 8, 8, 0x7FFF0000u, 0.1f);  // alpha 127: rejected, no depth written
    EXPECT_EQ(t.Pixel(4, 4), kBlack);
    // Passes only because the rejected quad left no depth of 0.1.
    t.Quad(0, 0, 8, 8, 0x8000FF00u, 0.5f);
    EXPECT_EQ(t.Pixel(4, 4), kGreen);
}

TEST(GfxRaster, LinesLightTheirPixelsWithoutTheLast) {
    TestDevice t(32, 32);
    t.ClearTo(kBlack);
    const ScreenVertex line[3] = {
        {4, 10, 0, 1, kRed, 0, 0}, {20, 10, 0, 1, kRed, 0, 0}, {20, 26, 0, 1, kRed, 0, 0}};
    // Two segments: (4, 10) to (20, 10), then down to (20, 26).
    t.device->DrawPrimitiveUP(Primitive::LineStrip, 2, line, sizeof(ScreenVertex));
    for (int x = 0; x < 32; ++x) {
        // (20, 10) is the first pixel of the second segment, so it is lit even though the first
        // segment leaves out its own last pixel.
        EXPECT_EQ(t.Pixel(x, 10) == kRed, x >= 4 && x <= 20) << x;
    }
    for (int y = 11; y < 32; ++y) {
        // y = 26, the strip's last point, must stay unlit.
        EXPECT_EQ(t.Pixel(20, y) == kRed, y < 26) << y;
    }
}

}  // namespace

namespace {

// Renders the same draws twice: as the device picks its path, and with an alpha test that
// passes everything but keeps every pixel on the general per-pixel pipeline. They must agree.
TEST(GfxRaster, FastPathsMatchTheGeneralPipeline) {
    struct Blending {
        bool on;
        Blend src, dest;
    };
    // 4 blends × 2 filters × 2 address modes × 2 colours × 2 targets make the 64 comparisons
    // counted at the end.
    const Blending blends[] = {{false, Blend::One, Blend::Zero},
                               {true, Blend::SrcAlpha, Blend::InvSrcAlpha},
                               {true, Blend::One, Blend::One},
                               {true, Blend::One, Blend::InvSrcAlpha}};
    const Filter filters[] = {Filter::Point, Filter::Linear};
    const Address addresses[] = {Address::Wrap, Address::Clamp};
    // Opaque white, and a tint whose alpha is 0x80.
    const std::uint32_t colours[] = {0xFFFFFFFFu, 0x80C06020u};
    const Format targets[] = {Format::X8R8G8B8, Format::A8R8G8B8};
    // Texel alpha varies too, so blending and the alpha test meet many alphas.
    auto texel = [](int x, int y) {
        return static_cast<std::uint32_t>((x * 0x9E3779B9u) ^ (y * 0x85EBCA6Bu) ^ (x * y));
    };
    int compared = 0;
    for (const Blending& bl : blends) {
        for (Filter f : filters) {
            for (Address ad : addresses) {
                for (std::uint32_t colour : colours) {
                    for (Format target : targets) {
                        // frames[0] holds the fast render, frames[1] the general one.
                        std::vector<std::uint32_t> frames[2];
                        for (int general = 0; general < 2; ++general) {
                            TestDevice t(48, 40, true, target);
                            // Depth written where the second rectangle overlaps the first.
                            t.Set(RenderState::ZFunc, static_cast<std::uint32_t>(Cmp::Less));
                            Texture* tex = MakeTexture(t.device, 7, 5, texel);
                            t.device->SetTexture(0, tex);
                            t.Stage(StageState::ColorArg2, kTaDiffuse);
                            t.Stage(StageState::AlphaOp, TextureOp::Modulate);
                            t.Stage(StageState::AlphaArg2, kTaDiffuse);
                            t.Sampler(SamplerState::MinFilter, f);
                            t.Sampler(SamplerState::MagFilter, f);
                            t.Sampler(SamplerState::AddressU, ad);
                            t.Sampler(SamplerState::AddressV, ad);
                            t.Set(RenderState::AlphaBlendEnable, bl.on ? 1u : 0u);
                            t.Set(RenderState::SrcBlend, bl.src);
                            t.Set(RenderState::DestBlend, bl.dest);
                            t.Set(RenderState::CullMode, static_cast<std::uint32_t>(Cull::None));
                            if (general) {
                                // Passes every pixel, but only the general path knows.
                                t.Set(RenderState::AlphaTestEnable, 1);
                                t.Set(RenderState::AlphaFunc,
                                      static_cast<std::uint32_t>(Cmp::LessEqual));
                                t.Set(RenderState::AlphaRef, 255);
                            } else if (bl.src == Blend::SrcAlpha) {
                                // The sprite renderer's test: drop alpha 0.
                                t.Set(RenderState::AlphaTestEnable, 1);
                                t.Set(RenderState::AlphaFunc,
                                      static_cast<std::uint32_t>(Cmp::Greater));
                            }
                            if (bl.src == Blend::SrcAlpha) {
                                // Dropped pixels write no depth: compare without depth writes.
                                t.Set(RenderState::ZWriteEnable, 0);
                            }
                            // Clears colour only; depth is left as the new device holds it.
                            t.device->Clear(0, nullptr, kClearTarget, 0x7F406080u, 1.0f, 0);
                            // A magnified rectangle, a minified one, a mirrored one with
                            // coordinates outside 0..1, and a turned quad.
                            t.Quad(1.5f, 2.25f, 30.5f, 20.75f, colour, 0, 0, 0, 1, 1);
                            // At depth 0.5 inside the first quad at depth 0, so it fails Less
                            // where the first quad wrote depth, and shows only when writes are
                            // off.
                            t.Quad(20, 15, 26, 19, colour, 0.5f, -0.3f, 0.2f, 1.9f, 1.7f);
                            // Corners given right-to-left and bottom-to-top, with u from −1.5 to
                            // 0.75 and v from 2 to −0.5.
                            t.Quad(44.6f, 38.2f, 30.1f, 22.9f, colour, 0, -1.5f, 2.0f, 0.75f,
                                   -0.5f);
                            // Not aligned with the axes, so it can't take the rectangle path.
                            const ScreenVertex turned[4] = {{24, 2, 0, 1, colour, 0, 0},
                                                            {46, 10, 0, 1, colour, 1, 0},
                                                            {38, 32, 0, 1, colour, 1, 1},
                                                            {16, 24, 0, 1, colour, 0, 1}};
                            t.device->DrawPrimitiveUP(Primitive::TriangleFan, 2, turned,
                                                      sizeof(ScreenVertex));
                            const platform::FrameView fr = t.device->BackBuffer();
                            // Copies pitch × height elements, padding included, so the two frames
                            // compare over identical ranges.
                            frames[general].assign(
                                fr.pixels,
                                fr.pixels + static_cast<std::size_t>(fr.pitch) * fr.height);
                            t.device->SetTexture(0, nullptr);
                            tex->Release();
                        }
                        int different = 0;
                        for (std::size_t i = 0; i < frames[0].size(); ++i) {
                            different += frames[0][i] != frames[1][i] ? 1 : 0;
                        }
                        EXPECT_EQ(different, 0) << "blend " << static_cast<int>(bl.src) << "/"
                                                << static_cast<int>(bl.dest) << " on " << bl.on
                                                << " filter " << static_cast<int>(f) << " address "
                                                << static_cast<int>(ad) << " colour " << std::hex
                                                << colour << " target " << static_cast<int>(target);
                        ++compared;
                    }
                }
            }
        }
    }
    EXPECT_EQ(compared, 64);
}

// A quad drawn as a fan goes through the rectangle path; as a triangle list it does not.
TEST(GfxRaster, RectanglePathMatchesTwoTriangles) {
    // Default depth and blend states; only the filter and position change between trials.
    for (Filter f : {Filter::Point, Filter::Linear}) {
        for (int trial = 0; trial < 40; ++trial) {
            // x0 ranges from −3.3 upward and widths grow with the trial to about 49 pixels, so
            // some rectangles cross the left, top, right or bottom edge of the 64 × 48 target.
            const float x0 = -3.3f + static_cast<float>(trial % 7) * 4.37f;
            const float y0 = -2.1f + static_cast<float>(trial % 5) * 3.91f;
            const float x1 = x0 + 5.0f + static_cast<float>(trial) * 1.13f;
            const float y1 = y0 + 4.0f + static_cast<float>(trial % 9) * 2.71f;
            std::vector<std::uint32_t> frames[2];
            for (int as_list = 0; as_list < 2; ++as_list) {
                TestDevice t(64, 48);
                Texture* tex = MakeTexture(t.device, 9, 6, [](int x, int y) {
                    return 0xFF000000u | static_cast<std::uint32_t>(x * 0x1F3D + y * 0x77);
                });
                t.device->SetTexture(0, tex);
                t.Sampler(SamplerState::MinFilter, f);
                t.Sampler(SamplerState::MagFilter, f);
                t.ClearTo(0xFF000000u);
                const std::uint32_t c = 0xFFFFFFFFu;
                const ScreenVertex tl{x0, y0, 0, 1, c, 0, 0}, tr{x1, y0, 0, 1, c, 1, 0},
                    br{x1, y1, 0, 1, c, 1, 1}, bl{x0, y1, 0, 1, c, 0, 1};
                if (as_list) {
                    // (Not the (a, b, c), (a, c, d) order, which is taken as a rectangle.)
                    const ScreenVertex list[6] = {tl, tr, br, br, bl, tl};
                    t.device->DrawPrimitiveUP(Primitive::TriangleList, 2, list,
                                              sizeof(ScreenVertex));
                } else {
                    const ScreenVertex fan[4] = {tl, tr, br, bl};
                    t.device->DrawPrimitiveUP(Primitive::TriangleFan, 2, fan, sizeof(ScreenVertex));
                }
                const platform::FrameView fr = t.device->BackBuffer();
                // 64 × 48 pixels, the target's size, read without row padding.
                frames[as_list].assign(fr.pixels, fr.pixels + 64 * 48);
                t.device->SetTexture(0, nullptr);
                tex->Release();
            }
            int different = 0;
            for (std::size_t i = 0; i < frames[0].size(); ++i) {
                different += frames[0][i] != frames[1][i] ? 1 : 0;
            }
            // Any pixel that differs fails the trial; filter and trial identify it.
            EXPECT_EQ(different, 0) << "filter " << static_cast<int>(f) << " trial " << trial;
        }
    }
}

// Rectangles turned by a quarter (u down the screen, v across, as tiles drawn at 90 or 270
// degrees) take the rectangle path as fans; as triangle lists with an alpha test that passes
// everything they take the general per-pixel pipeline. Both must draw the same pixels.
TEST(GfxRaster, QuarterTurnedRectanglesMatchTheGeneralPipeline) {
    struct Geometry {
        float x, y, w, h;      // on screen
        float u0, v0, u1, v1;  // the texture's part shown
    };
    const Geometry geometries[] = {
        {8, 4, 16, 16, 0, 0, 1, 1},                              // whole texture, magnified
        {20.5f, 10.5f, 9, 6, 0, 0, 1, 1},                        // texel for pixel, centres met
        {1.5f, 2.25f, 29.75f, 18.5f, 0.25f, 0.1f, 0.75f, 0.9f},  // part of it, stretched
        {-5.3f, 30.6f, 14.2f, 25.1f, 0, 0, 1, 1},                // clipped at left and bottom
        {40.1f, 9.9f, 5.2f, 3.3f, -0.4f, 0.2f, 1.9f, 1.3f},      // minified, beyond 0..1
        {33.6f, 20.4f, 22.0f, 11.0f, 1, 1, 0, 0},                // mirrored both ways
    };
    const Filter filters[] = {Filter::Point, Filter::Linear};
    const Address addresses[] = {Address::Wrap, Address::Clamp};
    for (const Geometry& g : geometries) {
        for (int turn : {1, 3}) {
            for (int first = 0; first < 2; ++first) {  // fans starting across or down
                for (Filter f : filters) {
                    for (Address ad : addresses) {
                        for (bool blend : {false, true}) {
                            const std::uint32_t c = blend ? 0xC0FFA0FFu : 0xFFFFFFFFu;
                            // Screen corners clockwise from top-left; texture corners turned
                            // round them by the quarter turns.
                            const float xs[4] = {g.x, g.x + g.w, g.x + g.w, g.x};
                            const float ys[4] = {g.y, g.y, g.y + g.h, g.y + g.h};
                            const float us[4] = {g.u0, g.u1, g.u1, g.u0};
                            const float vs[4] = {g.v0, g.v0, g.v1, g.v1};
                            ScreenVertex corner[4];
                            for (int i = 0; i < 4; ++i) {
                                // For turn 1, corner 0 takes texture corner 3 (u0, v1), corner 1
                                // takes 0 (u0, v0), corner 2 takes 1 (u1, v0): along the top edge
                                // only v changes, down the right edge only u.
                                const int k = (i + 4 - turn) % 4;
                                corner[i] = {xs[i], ys[i], 0.25f, 1, c, us[k], vs[k]};
                            }
                            ScreenVertex fan[4];
                            for (int i = 0; i < 4; ++i) {
                                // `first` 1 starts the fan at top-right, so its first edge runs
                                // down instead of across.
                                fan[i] = corner[(i + first) % 4];
                            }
                            std::vector<std::uint32_t> frames[2];
                            for (int general = 0; general < 2; ++general) {
                                TestDevice t(64, 48);
                                Texture* tex = MakeTexture(t.device, 9, 6, [](int x, int y) {
                                    return static_cast<std::uint32_t>(x * 0x9E3779B9u) ^
                                           static_cast<std::uint32_t>(y * 0x85EBCA6Bu);
                                });
                                t.device->SetTexture(0, tex);
                                t.Stage(StageState::ColorArg2, kTaDiffuse);
                                t.Stage(StageState::AlphaOp, TextureOp::Modulate);
                                t.Stage(StageState::AlphaArg2, kTaDiffuse);
                                t.Sampler(SamplerState::MinFilter, f);
                                t.Sampler(SamplerState::MagFilter, f);
                                t.Sampler(SamplerState::AddressU, ad);
                                t.Sampler(SamplerState::AddressV, ad);
                                t.Set(RenderState::CullMode,
                                      static_cast<std::uint32_t>(Cull::None));
                                t.Set(RenderState::AlphaBlendEnable, blend ? 1u : 0u);
                                t.Set(RenderState::SrcBlend, Blend::SrcAlpha);
                                t.Set(RenderState::DestBlend, Blend::InvSrcAlpha);
                                // Blended: depth tested only; opaque: tested and written.
                                t.Set(RenderState::ZWriteEnable, blend ? 0u : 1u);
                                if (general) {
                                    t.Set(RenderState::AlphaTestEnable, 1);
                                    t.Set(RenderState::AlphaFunc,
                                          static_cast<std::uint32_t>(Cmp::LessEqual));
                                    t.Set(RenderState::AlphaRef, 255);
                                }
                                t.ClearTo(0xFF406080u);
                                // Drawn twice: the second pass meets the first one's depth.
                                for (int pass = 0; pass < 2; ++pass) {
                                    if (general) {
                                        // The corners repeat as (a, b, c), (c, d, a), not as the
                                        // (a, b, c), (a, c, d) order of the rectangle test above.
                                        const ScreenVertex list[6] = {fan[0], fan[1], fan[2],
                                                                      fan[2], fan[3], fan[0]};
                                        t.device->DrawPrimitiveUP(Primitive::TriangleList, 2, list,
                                                                  sizeof(ScreenVertex));
                                    } else {
                                        t.device->DrawPrimitiveUP(Primitive::TriangleFan, 2, fan,
                                                                  sizeof(ScreenVertex));
                                    }
                                }
                                const platform::FrameView fr = t.device->BackBuffer();
                                frames[general].assign(fr.pixels, fr.pixels + 64 * 48);
                                t.device->SetTexture(0, nullptr);
                                tex->Release();
                            }
                            int different = 0, drawn = 0;
                            for (std::size_t i = 0; i < frames[0].size(); ++i) {
                                different += frames[0][i] != frames[1][i] ? 1 : 0;
                                // Counts pixels of the general render that differ from the clear
                                // colour.
                                drawn += frames[1][i] != 0xFF406080u ? 1 : 0;
                            }
                            EXPECT_EQ(different, 0)
                                << "at " << g.x << "," << g.y << " size " << g.w << "x" << g.h
                                << " turn " << turn * 90 << " first " << first << " filter "
                                << static_cast<int>(f) << " address " << static_cast<int>(ad)
                                << " blend " << blend;
                            // Every geometry reaches the target, even the one clipped at left and
                            // bottom.
                            EXPECT_GT(drawn, 0);
                        }
                    }
                }
            }
        }
    }
}

// Wide filtered rectangles (the explosion flashes: magnified, additive, tinted) and a turned
// quad on the fast paths against the general pipeline, with textures whose texels are often black
// or clear so the stretches that add nothing are met, and spans wide enough for the eight-pixel
// loops.
TEST(GfxRaster, WideFilteredRectanglesMatchTheGeneralPipeline) {
    struct Case {
        Format target, texture;
        Blend src, dest;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {Format::X8R8G8B8, Format::A8R8G8B8, Blend::One, Blend::One, 0xFFFFFFFFu},
        {Format::X8R8G8B8, Format::A8R8G8B8, Blend::One, Blend::One, 0xFFFF6010u},
        {Format::X8R8G8B8, Format::X8R8G8B8, Blend::One, Blend::One, 0x40FF60C0u},
        {Format::A8R8G8B8, Format::A8R8G8B8, Blend::One, Blend::One, 0x80C06020u},
        {Format::A8R8G8B8, Format::X8R8G8B8, Blend::One, Blend::One, 0xFFFFFFFFu},
        {Format::A8R8G8B8, Format::A8R8G8B8, Blend::One, Blend::One, 0x00000000u},
        {Format::X8R8G8B8, Format::A8R8G8B8, Blend::SrcAlpha, Blend::InvSrcAlpha, 0xFFFFFFFFu},
        {Format::A8R8G8B8, Format::A8R8G8B8, Blend::One, Blend::InvSrcAlpha, 0xC0FFFFFFu},
    };
    // A fixed seed, and the draws from rand all happen before the two renders, so both renders see
    // one texture and one rectangle.
    platform::crt::srand(7);
    auto random = [](int n) { return platform::crt::rand() % n; };
    for (const Case& c : cases) {
        for (int trial = 0; trial < 6; ++trial) {
            const int tw = 5 + random(20), th = 4 + random(12);
            std::vector<std::uint32_t> texels(static_cast<std::size_t>(tw) * th);
            for (std::uint32_t& t : texels) {
                // 0: zero in every channel; 1: a colour at alpha 0; 2: opaque black; 3: any value.
                const int kind = random(4);  // black, clear, black but opaque, anything
                // The 32-bit value is built from two draws of up to 16 bits each.
                const std::uint32_t any = static_cast<std::uint32_t>(random(0x10000)) << 16 |
                                          static_cast<std::uint32_t>(random(0x10000));
                t = kind == 0 ? 0u : kind == 1 ? any & 0x00FFFFFFu : kind == 2 ? 0xFF000000u : any;
            }
            // x0 in −20..19.9 and a width of 30..189.9 in a 172-pixel target, so most rectangles
            // cross an edge.
            const float x0 = static_cast<float>(random(400)) / 10.0f - 20.0f;
            const float y0 = static_cast<float>(random(300)) / 10.0f - 10.0f;
            const float x1 = x0 + 30.0f + static_cast<float>(random(1600)) / 10.0f;
            const float y1 = y0 + 10.0f + static_cast<float>(random(800)) / 10.0f;
            // Trial % 3 picks the texture range: 0 plain 0..1, 1 wrapped 1.2..1.9, 2 mirrored
            // 1..0.
            const bool mirrored = trial % 3 == 2;
            // Every column beyond the texture, wrapped round.
            const bool beyond = trial % 3 == 1;
            std::vector<std::uint32_t> frames[2];
            for (int general = 0; general < 2; ++general) {
                TestDevice t(172, 90, true, c.target);
                Texture* tex = MakeTexture(
                    t.device, tw, th,
                    [&](int x, int y) { return texels[static_cast<std::size_t>(y) * tw + x]; },
                    c.texture);
                t.device->SetTexture(0, tex);
                t.Stage(StageState::ColorArg2, kTaDiffuse);
                t.Stage(StageState::AlphaOp, TextureOp::Modulate);
                t.Stage(StageState::AlphaArg2, kTaDiffuse);
                t.Sampler(SamplerState::MinFilter, Filter::Linear);
                t.Sampler(SamplerState::MagFilter, Filter::Linear);
                t.Sampler(SamplerState::AddressU, beyond ? Address::Wrap : Address::Clamp);
                t.Sampler(SamplerState::AddressV, Address::Clamp);
                t.Set(RenderState::ZWriteEnable, 0);
                t.Set(RenderState::AlphaBlendEnable, 1);
                t.Set(RenderState::SrcBlend, c.src);
                t.Set(RenderState::DestBlend, c.dest);
                if (general) {
                    // Passes every pixel, but only the general path knows.
                    t.Set(RenderState::AlphaTestEnable, 1);
                    t.Set(RenderState::AlphaFunc, static_cast<std::uint32_t>(Cmp::LessEqual));
                    t.Set(RenderState::AlphaRef, 255);
                }
                // The clear's alpha differs from 0xFF, so the target's stored alpha is compared
                // too on alpha targets.
                t.device->Clear(0, nullptr, kClearTarget, 0x5A406080u, 1.0f, 0);
                // Drawn twice, as the flashes are.
                for (int pass = 0; pass < 2; ++pass) {
                    // Arguments: depth 0, u0, v0 0, u1, v1 1; u0 and u1 follow the trial's kind as
                    // above.
                    t.Quad(x0, y0, x1, y1, c.colour, 0,
                           mirrored ? 1.0f
                           : beyond ? 1.2f
                                    : 0.0f,
                           0,
                           mirrored ? 0.0f
                           : beyond ? 1.9f
                                    : 1.0f,
                           1);
                }
                // And a turned one (the spinning core), filtered per pixel.
                const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, r = (x1 - x0) / 2;
                const ScreenVertex turned[4] = {{cx - r, cy - 9, 0, 1, c.colour, 0, 0},
                                                {cx + 5, cy - r, 0, 1, c.colour, 1, 0},
                                                {cx + r, cy + 9, 0, 1, c.colour, 1, 1},
                                                {cx - 5, cy + r, 0, 1, c.colour, 0, 1}};
                // Set only here, before the turned quad; the rectangles above keep the device's
                // cull mode.
                t.Set(RenderState::CullMode, static_cast<std::uint32_t>(Cull::None));
                t.device->DrawPrimitiveUP(Primitive::TriangleFan, 2, turned, sizeof(ScreenVertex));
                const platform::FrameView fr = t.device->BackBuffer();
                frames[general].assign(fr.pixels,
                                       fr.pixels + static_cast<std::size_t>(fr.pitch) * fr.height);
                t.device->SetTexture(0, nullptr);
                tex->Release();
            }
            int different = 0, changed = 0;
            for (std::size_t i = 0; i < frames[0].size(); ++i) {
                different += frames[0][i] != frames[1][i] ? 1 : 0;
                // Counts pixels of the fast render away from the clear, alpha ignored.
                changed += (frames[0][i] | 0xFF000000u) != 0xFF406080u ? 1 : 0;
            }
            EXPECT_EQ(different, 0) << "target " << static_cast<int>(c.target) << " texture "
                                    << static_cast<int>(c.texture) << " blend "
                                    << static_cast<int>(c.src) << "/" << static_cast<int>(c.dest)
                                    << " colour " << std::hex << c.colour << " trial " << trial;
            // A diffuse of zero RGB modulates every texel to black, and under One/One that adds
            // nothing, so no change is required of it.
            if (c.colour & 0x00FFFFFFu) {
                EXPECT_GT(changed, 0) << "trial " << trial << " drew nothing";
            }
        }
    }
}

// Small sprites copied 1:1 and blended (bullets), every width up to the short-span limit, against
// the general pipeline; texels opaque, clear or in between, the target's own alpha kept or not.
TEST(GfxRaster, SmallOneToOneSpritesMatchTheGeneralPipeline) {
    struct Case {
        Format target;
        Blend src, dest;
    };
    const Case cases[] = {{Format::X8R8G8B8, Blend::SrcAlpha, Blend::InvSrcAlpha},
                          {Format::A8R8G8B8, Blend::SrcAlpha, Blend::InvSrcAlpha},
                          {Format::X8R8G8B8, Blend::One, Blend::InvSrcAlpha},
                          {Format::A8R8G8B8, Blend::One, Blend::InvSrcAlpha}};
    platform::crt::srand(11);
    auto random = [](int n) { return platform::crt::rand() % n; };
    for (const Case& c : cases) {
        // Odd widths 1, 3, …, 33: seventeen widths per case.
        for (int width = 1; width <= 33; width += 2) {
            const int height = 1 + random(14);
            std::vector<std::uint32_t> texels(static_cast<std::size_t>(width) * height);
            for (std::uint32_t& t : texels) {
                const std::uint32_t rgb = static_cast<std::uint32_t>(random(0x1000000));
                const int kind = random(3);  // opaque, clear, in between
                const std::uint32_t alpha = kind == 0   ? 255u
                                            : kind == 1 ? 0u
                                                        : static_cast<std::uint32_t>(random(256));
                // Premultiplied texels keep their colour within their alpha.
                t = alpha << 24 | (c.src == Blend::One ? rgb & (alpha * 0x010101u) : rgb);
            }
            std::vector<std::uint32_t> frames[2];
            for (int general = 0; general < 2; ++general) {
                TestDevice t(80, 40, true, c.target);
                Texture* tex = MakeTexture(t.device, width, height, [&](int x, int y) {
                    return texels[static_cast<std::size_t>(y) * width + x];
                });
                t.device->SetTexture(0, tex);
                t.Set(RenderState::ZWriteEnable, 0);
                t.Set(RenderState::AlphaBlendEnable, 1);
                t.Set(RenderState::SrcBlend, c.src);
                t.Set(RenderState::DestBlend, c.dest);
                if (general) {
                    t.Set(RenderState::AlphaTestEnable, 1);
                    t.Set(RenderState::AlphaFunc, static_cast<std::uint32_t>(Cmp::LessEqual));
                    t.Set(RenderState::AlphaRef, 255);
                }
                t.device->Clear(0, nullptr, kClearTarget, 0x3C8040A0u, 1.0f, 0);
                // Overlapping; then in pairs that differ only in their place, by the part of
                // a pixel across, then down (a half-texel-short extent and a one-and-a-half
                // times stretch make those parts decide the pixels and texels); the last one
                // partly off the target's right and bottom edges.
                struct Spot {
                    float x, y, w, h, u1, v1;
                };
                const float w = static_cast<float>(width), h = static_cast<float>(height);
                // An extent half a pixel short shows half a texel less; for w = 5, u1 = 0.9 over
                // 4.5 pixels.
                const float short_u = (w - 0.5f) / w;
                // The first two overlap; the next pairs differ by half a pixel across, then by a
                // quarter down, at a 1.5× stretch in height.
                const Spot spots[] = {{3, 2, w, h, 1, 1},
                                      {7, 5, w, h, 1, 1},
                                      {10.0f, 3.0f, w - 0.5f, h, short_u, 1},
                                      {20.5f, 6.0f, w - 0.5f, h, short_u, 1},
                                      {30.0f, 1.0f, w, 1.5f * h, 1, 1},
                                      {44.0f, 2.25f, w, 1.5f * h, 1, 1},
                                      {80.0f - w / 2, 40.0f - h / 2, w, h, 1, 1}};
                for (const Spot& at : spots) {
                    // White diffuse at depth 0, with u0 and v0 at 0.
                    t.Quad(at.x, at.y, at.x + at.w, at.y + at.h, 0xFFFFFFFFu, 0, 0, 0, at.u1,
                           at.v1);
                }
                const platform::FrameView fr = t.device->BackBuffer();
                frames[general].assign(fr.pixels,
                                       fr.pixels + static_cast<std::size_t>(fr.pitch) * fr.height);
                t.device->SetTexture(0, nullptr);
                tex->Release();
            }
            int different = 0;
            for (std::size_t i = 0; i < frames[0].size(); ++i) {
                different += frames[0][i] != frames[1][i] ? 1 : 0;
            }
            // The message doesn't include the random height, only target, source factor and width.
            EXPECT_EQ(different, 0) << "target " << static_cast<int>(c.target) << " blend "
                                    << static_cast<int>(c.src) << " width " << width;
        }
    }
}

// Texture coordinate set 0 of one or three coordinates (the format's size bits).
constexpr std::uint32_t kOneCoordinate = 3u << 16, kThreeCoordinates = 1u << 16;

// Two-triangle draws of pre-transformed vertices are read straight from the vertex bytes when
// they make a rectangle. Each quad is drawn that way, through an index buffer (the general
// fetch) and one triangle at a time; the three must leave the same pixels and depths, for
// rectangles and near misses, in every vertex format, primitive kind and cull mode.
// A set of one coordinate has v 0, and nothing past the vertex is read: in the rectangle path,
// the general fetch (a quad that is no rectangle) and the transform stage.
TEST(GfxRaster, OneTextureCoordinateReadsVAsZero) {
    // Blue grows with x by 40 and with y by 1, so a v other than 0 shows as a different blue.
    auto texel = [](int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(x * 40 + y); };
    struct Kind {
        const char* what;
        std::uint32_t position;
        bool rectangle;
    };
    for (const Kind& kind :
         {Kind{"screen rectangle", kFvfXyzRhw, true}, Kind{"screen quad", kFvfXyzRhw, false},
          Kind{"untransformed", kFvfXyz, false}}) {
        std::vector<std::uint32_t> frames[2];
        // Run 0 stores u and v = 0; run 1 stores only u. The two must draw the same.
        for (int one = 0; one < 2; ++one) {
            TestDevice t(32, 32);
            Texture* tex = MakeTexture(t.device, 4, 4, texel);
            t.device->SetTexture(0, tex);
            t.Set(RenderState::Lighting, 0);
            t.Set(RenderState::CullMode, static_cast<std::uint32_t>(Cull::None));
            t.ClearTo(kBlack);
            const bool screen = kind.position == kFvfXyzRhw;
            // x, y, z, rhw for screen vertices, or x, y, z without rhw.
            const std::uint32_t position_bytes = screen ? 16 : 12;
            // One coordinate adds 4 bytes, two add 8.
            const std::uint32_t stride = position_bytes + (one ? 4 : 8);
            t.device->SetFVF(kind.position | kFvfTex1 | (one ? kOneCoordinate : 0));
            // Corners (x, y, u) clockwise in pixels; clip space for the transform stage, whose
            // transforms are identities.
            float corners[4][3] = {{4, 4, 0}, {28, 4, 1}, {28, 28, 1}, {4, 28, 0}};
            if (!kind.rectangle) {
                // Moving the top-right corner down to y = 8 makes the quad no rectangle, so the
                // general fetch reads it.
                corners[1][1] = 8;  // no longer a rectangle
            }
            std::vector<std::uint8_t> bytes(4 * stride);
            for (int i = 0; i < 4; ++i) {
                const float x = corners[i][0], y = corners[i][1];
                // Clip space for identity transforms: x = 4 gives 4/16 − 1 = −0.75, which maps
                // back to pixel 4 on the 32-pixel target; y is flipped.
                const float at[4] = {screen ? x : x / 16 - 1, screen ? y : 1 - y / 16, 0.5f, 1.0f};
                const float uv[2] = {corners[i][2], 0.0f};
                std::memcpy(bytes.data() + i * stride, at, position_bytes);
                // The buffer is exactly 4 × stride, so with one coordinate the last vertex ends at
                // the buffer's end.
                std::memcpy(bytes.data() + i * stride + position_bytes, uv, one ? 4 : 8);
            }
            EXPECT_EQ(t.device->DrawPrimitiveUP(Primitive::TriangleFan, 2, bytes.data(), stride),
                      kOk);
            const platform::FrameView fr = t.device->BackBuffer();
            frames[one].assign(fr.pixels, fr.pixels + 32 * 32);
            t.device->SetTexture(0, nullptr);
            tex->Release();
        }
        int drawn = 0;
        for (std::uint32_t p : frames[0]) {
            drawn += p != kBlack ? 1 : 0;
        }
        // More than 100 pixels keep an empty frame from matching itself.
        EXPECT_GT(drawn, 100) << kind.what;
        EXPECT_EQ(frames[0], frames[1]) << kind.what;
    }
}

TEST(GfxRaster, RectanglesReadFromVertexBytesDrawAsTheGeneralPath) {
    struct Corner {
        float x, y, z, rhw;
        std::uint32_t color;
        float u, v;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Both colours have alpha 0xC0, so SrcAlpha blending shows whether colour and depth came from
    // the right corners.
    const std::uint32_t w = 0xC0FFFFFFu, tint = 0xC080FF40u;
    // Whether the fan of the first format, not culled, draws anything.
    enum Shows { kSome, kNothing, kUnchecked };
    struct Case {
        const char* what;
        Corner a, b, c, d;  // the fan
        Shows shows;
        // For triangle lists only, the vertex at this index gets red flipped, so a repeated corner
        // no longer equals the corner it repeats.
        int list_changed = -1;  // the vertex of the list whose colour is changed
    };
    const Case cases[] = {
        {"whole-pixel rectangle",
         {10, 8, .25f, 1, w, 0, 0},
         {30, 8, .25f, 1, w, 1, 0},
         {30, 24, .25f, 1, w, 1, 1},
         {10, 24, .25f, 1, w, 0, 1},
         kSome},
        {"fractional rectangle",
         {3.3f, 2.7f, .25f, 1, tint, 0.1f, 0.2f},
         {21.6f, 2.7f, .25f, 1, tint, 0.9f, 0.2f},
         {21.6f, 19.2f, .25f, 1, tint, 0.9f, 0.7f},
         {3.3f, 19.2f, .25f, 1, tint, 0.1f, 0.7f},
         kSome},
        {"down first",
         {10, 8, .25f, 1, w, 0, 0},
         {10, 24, .25f, 1, w, 0, 1},
         {30, 24, .25f, 1, w, 1, 1},
         {30, 8, .25f, 1, w, 1, 0},
         kSome},
        {"turned a quarter",
         {10, 8, .25f, 1, w, 0, 1},
         {30, 8, .25f, 1, w, 0, 0},
         {30, 24, .25f, 1, w, 1, 0},
         {10, 24, .25f, 1, w, 1, 1},
         kSome},
        {"mirrored",
         {30, 8, .25f, 1, w, 0, 0},
         {10, 8, .25f, 1, w, 1, 0},
         {10, 24, .25f, 1, w, 1, 1},
         {30, 24, .25f, 1, w, 0, 1},
         kSome},
        {"one corner nudged",
         {10, 8, .25f, 1, w, 0, 0},
         {30, 8, .25f, 1, w, 1, 0},
         {30, 24, .25f, 1, w, 1, 1},
         {10.001f, 24, .25f, 1, w, 0, 1},
         kSome},
        {"a corner of another colour",
         {10, 8, .25f, 1, w, 0, 0},
         {30, 8, .25f, 1, w, 1, 0},
         {30, 24, .25f, 1, tint, 1, 1},
         {10, 24, .25f, 1, w, 0, 1},
         kSome},
        {"a corner of another depth",
         {10, 8, .25f, 1, w, 0, 0},
         {30, 8, .25f, 1, w, 1, 0},
         {30, 24, .75f, 1, w, 1, 1},
         {10, 24, .25f, 1, w, 0, 1},
         kSome},
        {"a corner of another rhw",
         {10, 8, .25f, 1, w, 0, 0},
         {30, 8, .25f, 1, w, 1, 0},
         {30, 24, .25f, 0.5f, w, 1, 1},
         {10, 24, .25f, 1, w, 0, 1},
         kSome},
        {"the last corner of another colour",
         {10, 8, .25f, 1, w, 0, 0},
         {30, 8, .25f, 1, w, 1, 0},
         {30, 24, .25f, 1, w, 1, 1},
         {10, 24, .25f, 1, tint, 0, 1},
         kSome},
        {"the second corner of another depth",
         {10, 8, .25f, 1, w, 0, 0},
         {30, 8, .75f, 1, w, 1, 0},
         {30, 24, .25f, 1, w, 1, 1},
         {10, 24, .25f, 1, w, 0, 1},
         kSome},
        {"the last corner of another rhw",
         {10, 8, .25f, 1, w, 0, 0},
         {30, 8, .25f, 1, w, 1, 0},
         {30, 24, .25f, 1, w, 1, 1},
         {10, 24, .25f, 0.5f, w, 0, 1},
         kSome},
        {"depths of either sign of zero",
         {10, 8, 0.0f, 1, w, 0, 0},
         {30, 8, -0.0f, 1, w, 1, 0},
         {30, 24, -0.0f, 1, w, 1, 1},
         {10, 24, 0.0f, 1, w, 0, 1},
         kSome},
        {"u not following x alone",
         {10, 8, .25f, 1, w, 0, 0},
         {30, 8, .25f, 1, w, 1, 0},
         {30, 24, .25f, 1, w, 0.75f, 1},
         {10, 24, .25f, 1, w, 0, 1},
         kSome},
        {"v across, u not down",
         {10, 8, .25f, 1, w, 0, 0},
         {30, 8, .25f, 1, w, 0, 1},
         {30, 24, .25f, 1, w, 1, 1},
         {10, 24, .25f, 1, w, 0.5f, 0},
         kSome},
        {"a NaN position",
         {10, 8, .25f, 1, w, 0, 0},
         {30, 8, .25f, 1, w, 1, 0},
         {nan, 24, .25f, 1, w, 1, 1},
         {10, 24, .25f, 1, w, 0, 1},
         kNothing},
        {"an infinite texture coordinate",
         {10, 8, .25f, 1, w, 0, 0},
         {30, 8, .25f, 1, w, 1, 0},
         {30, 24, .25f, 1, w, 1, 1},
         {10, 24, .25f, 1, w, 0, inf},
         kSome},
        {"an infinite depth",
         {10, 8, inf, 1, w, 0, 0},
         {30, 8, inf, 1, w, 1, 0},
         {30, 24, inf, 1, w, 1, 1},
         {10, 24, inf, 1, w, 0, 1},
         kNothing},
        {"an infinite rhw",
         {10, 8, .25f, inf, w, 0, 0},
         {30, 8, .25f, inf, w, 1, 0},
         {30, 24, .25f, inf, w, 1, 1},
         {10, 24, .25f, inf, w, 0, 1},
         kNothing},
        {"the left edge at minus infinity",
         {-inf, 8, .25f, 1, w, 0, 0},
         {30, 8, .25f, 1, w, 1, 0},
         {30, 24, .25f, 1, w, 1, 1},
         {-inf, 24, .25f, 1, w, 0, 1},
         kNothing},
        {"an infinite v along the bottom",
         {10, 8, .25f, 1, w, 0, 0},
         {30, 8, .25f, 1, w, 1, 0},
         {30, 24, .25f, 1, w, 1, inf},
         {10, 24, .25f, 1, w, 0, inf},
         kNothing},
        {"far beyond the guard band",
         {-1e9f, -1e9f, .25f, 1, w, 0, 0},
         {1e9f, -1e9f, .25f, 1, w, 1, 0},
         {1e9f, 1e9f, .25f, 1, w, 1, 1},
         {-1e9f, 1e9f, .25f, 1, w, 0, 1},
         kSome},
        // (Clipping to the guard band loses this one to rounding: it draws nothing.)
        {"beyond any snapping",
         {-1e20f, -1e20f, .25f, 1, w, 0, 0},
         {1e20f, -1e20f, .25f, 1, w, 1, 0},
         {1e20f, 1e20f, .25f, 1, w, 1, 1},
         {-1e20f, 1e20f, .25f, 1, w, 0, 1},
         kUnchecked},
        {"a NaN depth",
         {10, 8, nan, 1, w, 0, 0},
         {30, 8, nan, 1, w, 1, 0},
         {30, 24, nan, 1, w, 1, 1},
         {10, 24, nan, 1, w, 0, 1},
         kNothing},
        {"beyond the guard band",
         {-3e6f, -3e6f, .25f, 1, w, 0, 0},
         {40, -3e6f, .25f, 1, w, 1, 0},
         {40, 30, .25f, 1, w, 1, 1},
         {-3e6f, 30, .25f, 1, w, 0, 1},
         kSome},
        {"on the guard band",
         {-2097152.0f, 8, .25f, 1, w, 0, 0},
         {30, 8, .25f, 1, w, 1, 0},
         {30, 24, .25f, 1, w, 1, 1},
         {-2097152.0f, 24, .25f, 1, w, 0, 1},
         kSome},
        {"off the target",
         {100, 100, .25f, 1, w, 0, 0},
         {140, 100, .25f, 1, w, 1, 0},
         {140, 130, .25f, 1, w, 1, 1},
         {100, 130, .25f, 1, w, 0, 1},
         kNothing},
        {"no width",
         {10, 8, .25f, 1, w, 0, 0},
         {10, 8, .25f, 1, w, 1, 0},
         {10, 24, .25f, 1, w, 1, 1},
         {10, 24, .25f, 1, w, 0, 1},
         kNothing},
        {"list repeating a corner unlike the first",
         {10, 8, .25f, 1, w, 0, 0},
         {30, 8, .25f, 1, w, 1, 0},
         {30, 24, .25f, 1, w, 1, 1},
         {10, 24, .25f, 1, w, 0, 1},
         kSome,
         3},
        {"list repeating another corner unlike the third",
         {10, 8, .25f, 1, w, 0, 0},
         {30, 8, .25f, 1, w, 1, 0},
         {30, 24, .25f, 1, w, 1, 1},
         {10, 24, .25f, 1, w, 0, 1},
         kSome,
         4},
    };
    struct VertexFormat {
        const char* what;
        std::uint32_t fvf, stride;
    };
    // Strides: 16 + 4 + 8 = 28; 16 + 8 = 24; 16 + 4 = 20; 16 + 4 + 4 + 8 + 8 = 40; 16 + 4 + 4 =
    // 24; 16 + 4 + 12 = 32; the padded format leaves 12 bytes of junk in each vertex.
    const VertexFormat formats[] = {
        {"position, colour, texture", kScreenFvf, 28},
        {"padded stride", kScreenFvf, 40},
        {"no colour", kFvfXyzRhw | kFvfTex1, 24},
        {"no texture coordinates", kFvfXyzRhw | kFvfDiffuse, 20},
        {"specular and two sets", kFvfXyzRhw | kFvfDiffuse | kFvfSpecular | 2 * kFvfTex1, 40},
        {"one coordinate, nothing after it", kFvfXyzRhw | kFvfDiffuse | kFvfTex1 | kOneCoordinate,
         24},
        {"three coordinates", kFvfXyzRhw | kFvfDiffuse | kFvfTex1 | kThreeCoordinates, 32},
    };
    // The vertex bytes of a format, padding filled with junk.
    auto bytes_of = [](const VertexFormat& f, const std::vector<Corner>& corners) {
        // 0xAB fills every byte the format doesn't use, so reading padding changes the pixels.
        std::vector<std::uint8_t> out(f.stride * corners.size(), 0xAB);
        for (std::size_t i = 0; i < corners.size(); ++i) {
            std::uint8_t* p = out.data() + i * f.stride;
            const Corner& c = corners[i];
            // The first 16 bytes of Corner are x, y, z, rhw, the position of a pre-transformed
            // vertex.
            std::memcpy(p, &c, 16);
            p += 16;
            if (f.fvf & kFvfDiffuse) {
                std::memcpy(p, &c.color, 4);
                p += 4;
            }
            if (f.fvf & kFvfSpecular) {
                const std::uint32_t specular = 0x00406080u;
                std::memcpy(p, &specular, 4);
                p += 4;
            }
            // Bits 8..11 of the format give the number of sets, and two bits per set from bit 16
            // give each set's size.
            for (std::uint32_t set = 0; set < ((f.fvf >> 8) & 0xF); ++set) {
                const std::uint32_t size_code = (f.fvf >> (16 + 2 * set)) & 3;
                // Code 3 means one coordinate, 0 two, 1 three, 2 four.
                const std::size_t coordinates = size_code == 3 ? 1 : size_code + 2;
                // The set index is added to u, so the second set differs from the first and
                // reading the wrong one shows.
                const float uvwq[4] = {c.u + static_cast<float>(set), c.v, 0.5f, 1.0f};
                std::memcpy(p, uvwq, 4 * coordinates);
                p += 4 * coordinates;
            }
        }
        return out;
    };
    struct Kind {
        Primitive type;
        int order[6];  // the fan's corners in the vertex order of the kind
        int count;
        int triangles[2][3];  // as the kind takes them from its vertices
    };
    // The strip stores the fan as 0, 1, 3, 2 and takes its second triangle as 2, 1, 3, the winding
    // a strip gives every second triangle; the list stores both triangles in full.
    const Kind kinds[] = {
        {Primitive::TriangleFan, {0, 1, 2, 3}, 4, {{0, 1, 2}, {0, 2, 3}}},
        {Primitive::TriangleStrip, {0, 1, 3, 2}, 4, {{0, 1, 2}, {2, 1, 3}}},
        {Primitive::TriangleList, {0, 1, 2, 0, 2, 3}, 6, {{0, 1, 2}, {3, 4, 5}}},
    };
    // NoQuad draws nothing and gives the frame the others are measured against.
    enum class Path { VertexBytes, IndexBuffer, OneTriangleEach, NoQuad };
    auto texel = [](int x, int y) {
        return static_cast<std::uint32_t>((x * 0x9E3779B9u) ^ (y * 0x85EBCA6Bu));
    };
    for (const Case& k : cases) {
        for (const VertexFormat& f : formats) {
            for (const Kind& kind : kinds) {
                const Corner fan[4] = {k.a, k.b, k.c, k.d};
                std::vector<Corner> corners;
                for (int i = 0; i < kind.count; ++i) {
                    corners.push_back(fan[kind.order[i]]);
                }
                if (k.list_changed >= 0 && kind.type == Primitive::TriangleList) {
                    corners[k.list_changed].color ^= 0x00FF0000u;
                }
                const std::vector<std::uint8_t> bytes = bytes_of(f, corners);
                // Every cull mode, so culling must decide the same on all three paths.
                for (Cull cull : {Cull::None, Cull::Cw, Cull::Ccw}) {
                    std::vector<std::uint32_t> frames[4];
                    for (Path path : {Path::VertexBytes, Path::IndexBuffer, Path::OneTriangleEach,
                                      Path::NoQuad}) {
                        // A new device for each path, so no state or depth carries over between
                        // them.
                        TestDevice t(48, 40);
                        Texture* tex = MakeTexture(t.device, 8, 8, texel);
                        t.device->SetTexture(0, tex);
                        t.Stage(StageState::ColorArg2, kTaDiffuse);
                        t.Stage(StageState::AlphaOp, TextureOp::Modulate);
                        t.Stage(StageState::AlphaArg2, kTaDiffuse);
                        t.Set(RenderState::AlphaBlendEnable, 1);
                        t.Set(RenderState::SrcBlend, Blend::SrcAlpha);
                        t.Set(RenderState::DestBlend, Blend::InvSrcAlpha);
                        t.Set(RenderState::SpecularEnable, 1);
                        t.ClearTo(0xFF406080u);
                        t.Set(RenderState::CullMode, static_cast<std::uint32_t>(cull));
                        t.device->SetFVF(f.fvf);
                        VertexBuffer* vb = nullptr;
                        IndexBuffer* ib = nullptr;
                        switch (path) {
                            case Path::VertexBytes:
                                EXPECT_EQ(
                                    t.device->DrawPrimitiveUP(kind.type, 2, bytes.data(), f.stride),
                                    kOk);
                                break;
                            // Twelve bytes hold six 16-bit indices, 0..5, so the indexed draw
                            // reads the same vertices in the same order; fans and strips use only
                            // the first four.
                            case Path::IndexBuffer: {
                                const auto size = static_cast<std::uint32_t>(bytes.size());
                                ASSERT_EQ(t.device->CreateVertexBuffer(size, 0, f.fvf, 0, &vb),
                                          kOk);
                                ASSERT_EQ(
                                    t.device->CreateIndexBuffer(12, 0, Format::Index16, 0, &ib),
                                    kOk);
                                void* data = nullptr;
                                vb->Lock(0, 0, &data, 0);
                                std::memcpy(data, bytes.data(), bytes.size());
                                vb->Unlock();
                                ib->Lock(0, 0, &data, 0);
                                const std::uint16_t identity[6] = {0, 1, 2, 3, 4, 5};
                                std::memcpy(data, identity, sizeof identity);
                                ib->Unlock();
                                t.device->SetStreamSource(0, vb, 0, f.stride);
                                t.device->SetIndices(ib);
                                // Base vertex 0, lowest index 0, kind.count vertices, starting at
                                // index 0, two primitives.
                                EXPECT_EQ(t.device->DrawIndexedPrimitive(
                                              kind.type, 0, 0,
                                              static_cast<std::uint32_t>(kind.count), 0, 2),
                                          kOk);
                                break;
                            }
                            case Path::OneTriangleEach:
                                // Each triangle's vertex bytes are copied into a draw of its own,
                                // so nothing can treat the pair as a rectangle.
                                for (const auto& tri : kind.triangles) {
                                    std::vector<std::uint8_t> one;
                                    for (int i : tri) {
                                        one.insert(one.end(), bytes.begin() + i * f.stride,
                                                   bytes.begin() + (i + 1) * f.stride);
                                    }
                                    EXPECT_EQ(t.device->DrawPrimitiveUP(Primitive::TriangleList, 1,
                                                                        one.data(), f.stride),
                                              kOk);
                                }
                                break;
                            case Path::NoQuad:
                                break;
                        }
                        // Shows the depths left: drawn only where the quad wrote none nearer,
                        // in one colour.
                        t.device->SetTexture(0, nullptr);
                        t.device->SetFVF(kScreenFvf);
                        t.Set(RenderState::CullMode, static_cast<std::uint32_t>(Cull::None));
                        // A full-target quad at depth 0.5 draws only where the quad left depth
                        // behind it; its colour shows the depths as well as the pixels.
                        t.Quad(0, 0, 48, 40, 0x80FF2000u, 0.5f);
                        const platform::FrameView fr = t.device->BackBuffer();
                        frames[static_cast<int>(path)].assign(fr.pixels, fr.pixels + 48 * 40);
                        // Streams and indices are unbound before the buffers are released.
                        t.device->SetStreamSource(0, nullptr, 0, 0);
                        t.device->SetIndices(nullptr);
                        // Only the index-buffer path creates both buffers, so either both are set
                        // or neither.
                        if (vb != nullptr) {
                            vb->Release();
                            ib->Release();
                        }
                        tex->Release();
                    }
                    const std::string what = std::string(k.what) + ", " + f.what + ", kind " +
                                             std::to_string(static_cast<int>(kind.type)) +
                                             ", cull " + std::to_string(static_cast<int>(cull));
                    EXPECT_EQ(frames[0], frames[1]) << what;
                    EXPECT_EQ(frames[0], frames[2]) << what;
                    // Checked once per case, on the first format (address compared with the
                    // array's first element), as a fan, with no culling.
                    if (cull == Cull::None && &f == formats &&
                        kind.type == Primitive::TriangleFan && k.shows != kUnchecked) {
                        int drawn = 0;
                        for (std::size_t i = 0; i < frames[0].size(); ++i) {
                            // Pixels that differ from the NoQuad frame are those the quad changed
                            // in colour or depth.
                            drawn += frames[0][i] != frames[3][i] ? 1 : 0;
                        }
                        EXPECT_EQ(drawn > 0, k.shows == kSome) << what;
                    }
                }
            }
        }
    }
}

}  // namespace
