// The lit, textured 3D span and the constant-colour line against the general per-pixel
// pipeline, bit for bit. The general pipeline is forced by an alpha test every pixel passes
// (triangles) or by a white texture (lines); both leave every colour as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fixtures/gfx_test_support.h"
#include "platform/gfx/math.h"

namespace {

using namespace gfx_test;

// Coverage counts OR 0xFF000000 into each pixel before comparing with this colour, so the alpha
// byte a target stores plays no part in whether a pixel counts as drawn.
constexpr std::uint32_t kClear = 0xFF0A0B0Cu;

// Eight floats, 32 bytes, laid out in the order of kFvfXyz | kFvfNormal | kFvfTex1;
// sizeof(LitVertex) is passed as the stride, so the field order must match that format.
struct LitVertex {  // position, normal, texture coordinates
    float x, y, z, nx, ny, nz, u, v;
};
// 24 bytes in the order of kFvfXyz | kFvfDiffuse | kFvfTex1, with the packed colour between
// position and texture coordinates.
struct ColourVertex {  // position, diffuse, texture coordinates
    float x, y, z;
    std::uint32_t color;
    float u, v;
};

// A linear congruential generator with a fixed seed, so the fast and the general render of one
// case build identical textures and geometry as long as both consume it in the same order.
struct Random {
    std::uint32_t seed;
    std::uint32_t Next() {
        seed = seed * 1664525u + 1013904223u;
        return seed;
    }
    // The top 24 bits over 2^24 give a float in [0, 1) with no rounding up to 1; for example
    // Next() = 0xFFFFFFFF gives 16777215 / 16777216.
    float Unit() { return static_cast<float>(Next() >> 8) / 16777216.0f; }
    // Maps Unit() onto [lo, hi); In(-9, 9) with Unit() = 0.5 gives 0.
    float In(float lo, float hi) { return lo + (hi - lo) * Unit(); }
};

// The first pass lays depth with LessEqual, the second meets it with `second`, its colours
// flipped by `flip`.
void DrawTwice(TestDevice& t, Primitive type, std::vector<ScreenVertex> v, std::uint32_t flip,
               Cmp second) {
    // Two vertices per line and three per triangle, so the count at the draw is vertices divided
    // by this; any trailing vertices that don't make a whole primitive are not drawn.
    const std::size_t per_primitive = type == Primitive::LineList ? 2 : 3;
    for (int pass = 0; pass < 2; ++pass) {
        // The depth function is set before each pass, so the device is left with `second` after
        // the call.
        t.Set(RenderState::ZFunc, static_cast<std::uint32_t>(pass == 0 ? Cmp::LessEqual : second));
        // `v` is taken by value, so flipping here never changes the caller's vertices.
        for (ScreenVertex& x : v) {
            // On pass 0 the factor is 0 and colours stay as given; on pass 1 they are XORed with
            // `flip`, e.g. 0x00FF00FF turns red and blue over and keeps green and alpha.
            x.color ^= flip * static_cast<std::uint32_t>(pass);
        }
        t.device->DrawPrimitiveUP(type, static_cast<std::uint32_t>(v.size() / per_primitive),
                                  v.data(), sizeof(ScreenVertex));
    }
}

// Lit draws LitVertex with normals; Unlit and Emissive draw ColourVertex, Unlit with lighting off,
// Emissive with one diffuse colour for each face.
enum class Vertices { Lit, Unlit, Emissive };

// One render-state combination run through both pipelines; tex_w and tex_h need not be powers of
// two, and z_func is used only by the second of the two passes.
struct SpanCase {
    const char* name;
    int tex_w, tex_h;
    Format tex_format;
    Address address;
    Format target;
    Cmp z_func;
    bool z_write;
    bool specular;
    Vertices vertices;
    float min_z, max_z;  // the viewport's depth range
};

// gtest appends this to the suite name, so each case needs a distinct name made only of letters,
// digits and underscores.
std::string Name(const ::testing::TestParamInfo<SpanCase>& info) {
    return info.param.name;
}

class ModulatedSpan : public ::testing::TestWithParam<SpanCase> {};

// Random triangles around the view, some crossing the viewport's edges or the near plane,
// spans of every length; each set is drawn twice with different colours so that equal
// depths meet. Then screen-space triangles (no perspective) the same way.
std::vector<std::uint32_t> DrawSpanScene(const SpanCase& c, bool general, int* covered) {
    TestDevice t(320, 240, true, c.target);
    Device* d = t.device;
    // Depth cleared half way so that every depth function passes somewhere; the whole target
    // cleared before the viewport narrows what Clear reaches.
    d->Clear(0, nullptr, kClearTarget | kClearZBuffer, kClear, 0.5f, 0);
    // The viewport spans x 21..283 and y 13..213 inside the 320 × 240 target, so clipping at all
    // four viewport edges is compared and a band of cleared target remains around it.
    Viewport vp;
    vp.x = 21;
    vp.y = 13;
    vp.width = 263;
    vp.height = 201;
    vp.min_z = c.min_z;
    vp.max_z = c.max_z;
    d->SetViewport(&vp);
    // Texels, triangles and screen triangles all come from this one generator in a fixed order, so
    // both calls of DrawSpanScene for a case see the same data.
    Random rnd{0x5EED1234u};
    Texture* tex = MakeTexture(
        d, c.tex_w, c.tex_h, [&rnd](int, int) { return rnd.Next(); }, c.tex_format);
    d->SetTexture(0, tex);
    t.Stage(StageState::ColorOp, TextureOp::Modulate);
    t.Stage(StageState::AlphaOp, TextureOp::Modulate);
    t.Sampler(SamplerState::AddressU, c.address);
    t.Sampler(SamplerState::AddressV, c.address);
    // Sampled only where the address mode is Border, as in BorderWithoutDepthWrites; other cases
    // don't depend on this value.
    d->SetSamplerState(0, SamplerState::BorderColor, 0x80C06040u);
    // The random vertices wind both ways, so culling is turned off to draw every triangle.
    t.Set(RenderState::CullMode, static_cast<std::uint32_t>(Cull::None));
    t.Set(RenderState::ZWriteEnable, c.z_write ? 1u : 0u);
    t.Set(RenderState::SpecularEnable, c.specular ? 1u : 0u);
    t.Set(RenderState::Lighting, c.vertices == Vertices::Unlit ? 0u : 1u);
    t.Set(RenderState::Ambient, 0xFF333333u);
    // Every alpha is at most 255, so this test rejects nothing; it moves drawing onto the general
    // pipeline without changing any pixel.
    if (general) {
        t.Set(RenderState::AlphaTestEnable, 1);
        t.Set(RenderState::AlphaFunc, static_cast<std::uint32_t>(Cmp::LessEqual));
        t.Set(RenderState::AlphaRef, 255);
    }
    const Light light = BattleLight();
    d->SetLight(0, &light);
    d->LightEnable(0, true);
    // Near plane 0.5: a centre at cz = 0.2 with size 4 can give a vertex at z = -3.8, so some
    // triangles cross the near plane and must be clipped the same way by both paths.
    const Matrix projection = MatrixPerspectiveFovLH(1.2f, 4.0f / 3.0f, 0.5f, 30.0f);
    d->SetTransform(TransformState::Projection, &projection);

    std::vector<LitVertex> lit;
    std::vector<ColourVertex> coloured;
    // 240 triangles, 720 vertices in each array; both arrays share positions and texture
    // coordinates, so the case's vertex kind changes only where colour comes from.
    for (int i = 0; i < 240; ++i) {
        const float cx = rnd.In(-9, 9), cy = rnd.In(-7, 7), cz = rnd.In(0.2f, 14);
        const float size = rnd.In(0.3f, 4);
        // Now and then coordinates beyond int range after scaling to texels.
        const float far_u = i % 37 == 0 ? 3e8f : 0.0f;
        const std::uint32_t one_colour = rnd.Next();  // emissive vertices: one colour a face
        for (int k = 0; k < 3; ++k) {
            const float x = cx + rnd.In(-size, size), y = cy + rnd.In(-size, size),
                        z = cz + rnd.In(-size, size);
            const float u = rnd.In(-1.5f, 2.5f) + far_u, v = rnd.In(-1.5f, 2.5f);
            // Elements of a braced initializer list are evaluated left to right, so the
            // generator's calls land in the same order on every compiler.
            lit.push_back({x, y, z, rnd.In(-1, 1), rnd.In(-1, 1), rnd.In(-1, 1), u, v});
            coloured.push_back(
                {x, y, z, c.vertices == Vertices::Emissive ? one_colour : rnd.Next(), u, v});
        }
    }
    // The first pass lays depth, the second meets it with the case's function.
    auto depth_function = [&](int pass) {
        const Cmp f = pass == 0 ? Cmp::LessEqual : c.z_func;
        t.Set(RenderState::ZFunc, static_cast<std::uint32_t>(f));
    };
    for (int pass = 0; pass < 2; ++pass) {
        depth_function(pass);
        // Each pass has its own material, so where equal depths meet, the second pass's colour
        // shows whether the depth function let it through.
        Material m;
        m.diffuse =
            pass == 0 ? ColorValue{0.7f, 0.6f, 0.5f, 0.8f} : ColorValue{0.3f, 0.9f, 0.4f, 0.6f};
        m.ambient = {0.3f, 0.3f, 0.3f, 1};
        m.specular = {0.5f, 0.5f, 0.5f, 1};
        m.emissive = pass == 0 ? ColorValue{0.1f, 0.2f, 0.3f, 0} : ColorValue{0.4f, 0.1f, 0.2f, 0};
        m.power = 6;
        d->SetMaterial(&m);
        // Lit triangles go through lighting with their normals; the other kinds feed the packed
        // vertex colour with the diffuse format.
        if (c.vertices == Vertices::Lit) {
            d->SetFVF(kFvfXyz | kFvfNormal | kFvfTex1);
            d->DrawPrimitiveUP(Primitive::TriangleList, static_cast<std::uint32_t>(lit.size() / 3),
                               lit.data(), sizeof(LitVertex));
        } else {
            d->SetFVF(kFvfXyz | kFvfDiffuse | kFvfTex1);
            d->DrawPrimitiveUP(Primitive::TriangleList,
                               static_cast<std::uint32_t>(coloured.size() / 3), coloured.data(),
                               sizeof(ColourVertex));
        }
    }
    // 80 pre-transformed triangles drawn after the 3D ones into the same depth buffer, so they
    // also meet the depths the 3D passes left.
    std::vector<ScreenVertex> screen;
    for (int i = 0; i < 80; ++i) {
        const float cx = rnd.In(0, 320), cy = rnd.In(0, 240), size = rnd.In(2, 70);
        const std::uint32_t one_colour = rnd.Next();
        for (int k = 0; k < 3; ++k) {
            // Fields are x, y, z, rhw, colour, u, v; rhw 1 means no perspective, and u, v in -1..2
            // exercise the address modes. Even i uses one colour for the whole face.
            screen.push_back({cx + rnd.In(-size, size), cy + rnd.In(-size, size), rnd.In(0, 1), 1,
                              i % 2 == 0 ? one_colour : rnd.Next(), rnd.In(-1, 2), rnd.In(-1, 2)});
        }
    }
    d->SetFVF(kScreenFvf);
    // The second pass flips red and blue and meets the first pass's depths with the case's
    // function.
    DrawTwice(t, Primitive::TriangleList, screen, 0x00FF00FFu, c.z_func);
    // The texture is unbound before it is released, so the device holds no pointer to it
    // afterwards.
    d->SetTexture(0, nullptr);
    tex->Release();
    const platform::FrameView f = d->BackBuffer();
    // Copies pitch × 240 elements, row padding included, so both renders are compared over
    // identical ranges.
    std::vector<std::uint32_t> frame(f.pixels, f.pixels + static_cast<std::size_t>(f.pitch) * 240);
    *covered = 0;
    for (std::uint32_t p : frame) {
        *covered += (p | 0xFF000000u) != kClear ? 1 : 0;
    }
    return frame;
}

TEST_P(ModulatedSpan, MatchesTheGeneralPipeline) {
    const SpanCase& c = GetParam();
    int covered_fast = 0, covered_general = 0;
    const std::vector<std::uint32_t> fast = DrawSpanScene(c, false, &covered_fast);
    const std::vector<std::uint32_t> general = DrawSpanScene(c, true, &covered_general);
    ASSERT_EQ(fast.size(), general.size());
    int different = 0;
    for (std::size_t i = 0; i < fast.size(); ++i) {
        // `different` is incremented only when the pixels differ; failures are reported for the
        // first five, but every difference is counted.
        if (fast[i] != general[i] && ++different <= 5) {
            ADD_FAILURE() << "pixel " << i % 320 << "," << i / 320 << ": " << std::hex << fast[i]
                          << " against " << general[i];
        }
    }
    EXPECT_EQ(different, 0);
    EXPECT_GT(covered_general, 5000);  // the scene is drawn, not just cleared
}

// Depth is cleared to 0.5: in NarrowDepthRange every depth maps into 0.25..0.5 and the first pass
// lands everywhere, while Never keeps only the first pass, which still covers more than 5000
// pixels.
INSTANTIATE_TEST_SUITE_P(
    States, ModulatedSpan,
    ::testing::Values(
        SpanCase{"WrapPowerOfTwo", 16, 16, Format::A8R8G8B8, Address::Wrap, Format::X8R8G8B8,
                 Cmp::LessEqual, true, true, Vertices::Lit, 0, 1},
        SpanCase{"WrapOddSize", 5, 7, Format::A8R8G8B8, Address::Wrap, Format::X8R8G8B8,
                 Cmp::LessEqual, true, true, Vertices::Lit, 0, 1},
        SpanCase{"ClampOpaqueTextureAlphaTarget", 8, 32, Format::X8R8G8B8, Address::Clamp,
                 Format::A8R8G8B8, Cmp::Less, true, true, Vertices::Lit, 0, 1},
        SpanCase{"MirrorEqualDepths", 16, 8, Format::A8R8G8B8, Address::Mirror, Format::X8R8G8B8,
                 Cmp::Equal, true, true, Vertices::Lit, 0, 1},
        SpanCase{"BorderWithoutDepthWrites", 4, 4, Format::A8R8G8B8, Address::Border,
                 Format::A8R8G8B8, Cmp::Less, false, true, Vertices::Lit, 0, 1},
        SpanCase{"GreaterEqualWithoutSpecular", 32, 32, Format::A8R8G8B8, Address::Wrap,
                 Format::X8R8G8B8, Cmp::GreaterEqual, true, false, Vertices::Lit, 0, 1},
        SpanCase{"NotEqualConstantColour", 16, 16, Format::A8R8G8B8, Address::Wrap,
                 Format::A8R8G8B8, Cmp::NotEqual, true, true, Vertices::Emissive, 0, 1},
        SpanCase{"UnlitVertexColours", 16, 16, Format::A8R8G8B8, Address::Clamp, Format::X8R8G8B8,
                 Cmp::LessEqual, true, false, Vertices::Unlit, 0, 1},
        SpanCase{"NarrowDepthRange", 16, 16, Format::A8R8G8B8, Address::Wrap, Format::X8R8G8B8,
                 Cmp::LessEqual, true, true, Vertices::Lit, 0.25f, 0.5f},
        SpanCase{"Always", 16, 16, Format::A8R8G8B8, Address::Wrap, Format::X8R8G8B8, Cmp::Always,
                 true, true, Vertices::Lit, 0, 1},
        SpanCase{"Never", 16, 16, Format::A8R8G8B8, Address::Wrap, Format::X8R8G8B8, Cmp::Never,
                 true, true, Vertices::Lit, 0, 1}),
    Name);

// A line configuration; z_func is used only by the second pass, and `blend` turns
// SrcAlpha/InvSrcAlpha blending on or off.
struct LineCase {
    const char* name;
    bool blend;
    Cmp z_func;
    Format target;
};

std::string LineName(const ::testing::TestParamInfo<LineCase>& info) {
    return info.param.name;
}

class ConstantLines : public ::testing::TestWithParam<LineCase> {};

// Random screen-space lines in every direction, many starting or ending far outside the
// viewport, each set drawn twice so that equal depths meet. `viewport` false draws to the
// whole target.
std::vector<std::uint32_t> DrawLineScene(const LineCase& c, bool general, bool viewport) {
    // Depth is cleared to 0.5, so the Greater case's second pass has depth to beat where the first
    // pass drew nothing.
    TestDevice t(300, 220, true, c.target);
    Device* d = t.device;
    d->Clear(0, nullptr, kClearTarget | kClearZBuffer, kClear, 0.5f, 0);
    // The viewport covers x 17..267 and y 29..191; the check in the test repeats these numbers, so
    // the two must change together.
    if (viewport) {
        Viewport vp;
        vp.x = 17;
        vp.y = 29;
        vp.width = 251;
        vp.height = 163;
        d->SetViewport(&vp);
    }
    // A 1 × 1 white texel: modulating by it leaves each colour as it is, and binding it sends the
    // general run off the untextured line path.
    Texture* white = MakeTexture(d, 1, 1, [](int, int) { return 0xFFFFFFFFu; });
    d->SetTexture(0, general ? white : nullptr);
    t.Stage(StageState::ColorOp, TextureOp::Modulate);
    t.Stage(StageState::AlphaOp, TextureOp::Modulate);
    // Blend factors are set even when blending is off, so only the enable differs between the
    // cases.
    t.Set(RenderState::AlphaBlendEnable, c.blend ? 1u : 0u);
    t.Set(RenderState::SrcBlend, Blend::SrcAlpha);
    t.Set(RenderState::DestBlend, Blend::InvSrcAlpha);
    Random rnd{0xC0FFEEu};
    std::vector<ScreenVertex> lines;
    for (int i = 0; i < 300; ++i) {
        // Every third line reaches up to 20000 pixels away, far beyond the 300 × 220 target, while
        // the other end always lies on the target.
        const float reach = i % 3 == 0 ? 20000.0f : 400.0f;
        const std::uint32_t colour = rnd.Next();
        const float z = rnd.In(0, 1);
        const float x0 = rnd.In(-reach, reach), y0 = rnd.In(-reach, reach);
        const float x1 = rnd.In(0, 300), y1 = rnd.In(0, 220);
        // Even lines are stored end first, so each direction of drawing is met.
        const bool reversed = i % 2 == 0;
        const ScreenVertex a{x0, y0, z, 1, colour, 0.3f, 0.7f};
        // Every fifth line keeps one depth along its length; the others interpolate between two
        // random depths.
        const ScreenVertex b{x1, y1, i % 5 == 0 ? z : rnd.In(0, 1), 1, colour, 0.6f, 0.1f};
        lines.push_back(reversed ? b : a);
        lines.push_back(reversed ? a : b);
    }
    // The second pass flips red and green.
    DrawTwice(t, Primitive::LineList, lines, 0x00FFFF00u, c.z_func);
    d->SetTexture(0, nullptr);
    white->Release();
    const platform::FrameView f = d->BackBuffer();
    return {f.pixels, f.pixels + static_cast<std::size_t>(f.pitch) * 220};
}

TEST_P(ConstantLines, MatchTheGeneralPipelineAndClipExactly) {
    const LineCase& c = GetParam();
    // The third render draws without a viewport; inside the viewport the clipped render must equal
    // it pixel for pixel, so clipping can't move or shorten any line.
    const std::vector<std::uint32_t> fast = DrawLineScene(c, false, true);
    const std::vector<std::uint32_t> general = DrawLineScene(c, true, true);
    const std::vector<std::uint32_t> whole = DrawLineScene(c, false, false);
    int different = 0, clipped_wrong = 0, lit = 0;
    for (int y = 0; y < 220; ++y) {
        for (int x = 0; x < 300; ++x) {
            // Rows are indexed as 300 pixels wide, the width of the target.
            const std::size_t i = static_cast<std::size_t>(y) * 300 + x;
            different += fast[i] != general[i] ? 1 : 0;
            // Inside the viewport as drawn to the whole target; outside untouched.
            const bool inside = x >= 17 && x < 17 + 251 && y >= 29 && y < 29 + 163;
            // Outside the viewport only the cleared colour, alpha byte included, may remain.
            clipped_wrong += fast[i] != (inside ? whole[i] : kClear) ? 1 : 0;
            // At least 5000 lit pixels keep a test in which nothing is drawn from passing.
            lit += (fast[i] | 0xFF000000u) != kClear ? 1 : 0;
        }
    }
    EXPECT_EQ(different, 0);
    EXPECT_EQ(clipped_wrong, 0);
    EXPECT_GT(lit, 5000);
}

INSTANTIATE_TEST_SUITE_P(
    States, ConstantLines,
    ::testing::Values(LineCase{"Opaque", false, Cmp::LessEqual, Format::X8R8G8B8},
                      LineCase{"BlendedAlphaTarget", true, Cmp::Less, Format::A8R8G8B8},
                      LineCase{"EqualDepths", false, Cmp::Equal, Format::X8R8G8B8},
                      LineCase{"GreaterDepths", true, Cmp::Greater, Format::X8R8G8B8}),
    LineName);

}  // namespace
