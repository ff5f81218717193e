// Whole scenes through the transformed path against an independent double-precision model
// (fixtures/reference_3d.h): coverage must match exactly, colours exactly where constant on a
// face and within one where interpolated.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fixtures/gfx_test_support.h"
#include "fixtures/reference_3d.h"
#include "platform/gfx/math.h"

namespace {

using namespace gfx_test;

// Each test draws a scene on the 640 × 480 software device, then replays the same geometry and
// states into the double-precision ref3d model, and Scene3d::Compare checks every pixel of the two
// frames against each other. A Scene3d clears the device, sets the projection and starts the
// reference frame at the clear colour; Base then copies that projection into a ref3d::Scene. The
// tests draw on the device first, then fill the scene from Base, call DrawTriangles or DrawLines
// into s.ref, and finally call Compare. Two tests instead compare two device paths with each
// other, bit for bit.
constexpr std::uint32_t kClear = 0xFF0A0B0Cu;  // no scene produces this colour

struct TexVertex {  // format 0x112
    float x, y, z, nx, ny, nz, u, v;
};
struct ColorVertex {  // format 0x42
    float x, y, z;
    std::uint32_t color;
};

struct Scene3d {
    // Compare loops over exactly 640 × 480 pixels, so these sizes must stay in step with it.
    TestDevice t{640, 480};
    ref3d::Frame ref;
    Scene3d() {
        t.ClearTo(kClear);
        // The near plane at 0.1 and far plane at 20 are what the near-plane tests (z 0.03, 0.1002)
        // and the grid lines (z 0 to 20) are built around.
        const Matrix projection = MatrixPerspectiveFovLH(120.0f, 1.3333334f, 0.1f, 20.0f);
        t.device->SetTransform(TransformState::Projection, &projection);
        // Reference pixels that no primitive reaches keep the same clear colour as the device.
        for (auto& c : ref.color) {
            c = kClear;
        }
    }
    ref3d::Scene Base() const {
        ref3d::Scene s;
        // The projection is read back from the device, so the reference uses the very float matrix
        // the device holds rather than a recomputed one.
        t.device->GetTransform(TransformState::Projection, &s.projection);
        return s;
    }
    // Counts the pixels the scene covers; every mismatch is reported.
    int Compare() const {
        int covered = 0, coverage_errors = 0, colour_errors = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * 640 + x;
                // Alpha is forced to 0xFF so alpha never counts, and the result can be compared
                // with kClear, whose alpha is also 0xFF.
                const std::uint32_t got = t.Pixel(x, y) | 0xFF000000u;
                // A device pixel counts as covered only when it differs from kClear, which relies
                // on no scene producing that colour.
                const bool dev_covered = got != kClear;
                covered += ref.covered[i] ? 1 : 0;
                if (dev_covered != ref.covered[i]) {
                    // Every mismatch is counted, but only the first five of each kind are printed,
                    // to keep the log short.
                    if (++coverage_errors <= 5) {
                        ADD_FAILURE()
                            << "coverage at " << x << "," << y << ": device " << dev_covered;
                    }
                    // A pixel whose coverage is wrong has no meaningful colour to check, so the
                    // colour test is skipped.
                    continue;
                }
                if (!ref.covered[i] || ref.match[i] == ref3d::Match::CoverageOnly) {
                    continue;
                }
                const std::uint32_t want = ref.color[i];
                // Exact pixels allow no difference; interpolated ones allow one step per channel,
                // e.g. device 0x0080CC against reference 0x0081CB passes.
                const int tol = ref.match[i] == ref3d::Match::Exact ? 0 : 1;
                bool ok = true;
                // Shifts 0, 8 and 16 check blue, green and red; the alpha byte is never compared.
                for (int shift = 0; shift < 24; shift += 8) {
                    const int a = static_cast<int>((got >> shift) & 0xFF);
                    const int b = static_cast<int>((want >> shift) & 0xFF);
                    ok = ok && std::abs(a - b) <= tol;
                }
                if (!ok && ++colour_errors <= 5) {
                    ADD_FAILURE() << "colour at " << x << "," << y << ": device " << std::hex << got
                                  << " reference " << want << " tolerance " << tol;
                }
            }
        }
        EXPECT_EQ(coverage_errors, 0);
        EXPECT_EQ(colour_errors, 0);
        // The count returned comes from the reference coverage; when there are no coverage errors,
        // it equals the device's count.
        return covered;
    }
};

// A unit cube's 24 vertices (four a face, own normals) and 36 indices, every face clockwise
// seen from outside, so the default culling keeps the faces turned to the camera.
void UnitCube(std::vector<TexVertex>* vertices, std::vector<std::uint16_t>* indices) {
    // One outward normal per face; each face's centre lies at half its normal, e.g. (0, 0, -0.5).
    const float n[6][3] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (int f = 0; f < 6; ++f) {
        const ref3d::V3 nn{n[f][0], n[f][1], n[f][2]};
        // a along a face axis, b = a × n so that the corners run clockwise seen from outside.
        const ref3d::V3 a = std::fabs(nn.x) > 0 ? ref3d::V3{0, 0, 1} : ref3d::V3{1, 0, 0};
        // Cross product a × n. For n = (0,0,-1) and a = (1,0,0), b = (0,1,0), so the corners go
        // (-.5,.5), (.5,.5), (.5,-.5), (-.5,-.5) in x,y: clockwise seen from z < 0.
        const ref3d::V3 b{a.y * nn.z - a.z * nn.y, a.z * nn.x - a.x * nn.z,
                          a.x * nn.y - a.y * nn.x};
        const double corners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
        // This is the index of the face's first vertex; 24 vertices in all fit easily in 16 bits.
        const auto base = static_cast<std::uint16_t>(vertices->size());
        for (const auto& c : corners) {
            const ref3d::V3 p{0.5 * (nn.x + c[0] * a.x + c[1] * b.x),
                              0.5 * (nn.y + c[0] * a.y + c[1] * b.y),
                              0.5 * (nn.z + c[0] * a.z + c[1] * b.z)};
            // (c + 1) / 2 maps each corner's -1..1 onto texture coordinates 0..1, so corner (-1,
            // 1) gets u 0 and v 1.
            vertices->push_back({static_cast<float>(p.x), static_cast<float>(p.y),
                                 static_cast<float>(p.z), n[f][0], n[f][1], n[f][2],
                                 static_cast<float>(c[0] + 1) / 2,
                                 static_cast<float>(c[1] + 1) / 2});
        }
        // Triangles 0-1-2 and 0-2-3 keep the corners' clockwise order.
        for (int k : {0, 1, 2, 0, 2, 3}) {
            indices->push_back(static_cast<std::uint16_t>(base + k));
        }
    }
}

// Expands an indexed list into one reference vertex per index, e.g. 36 for the cube, because the
// reference takes plain triangle lists.
std::vector<ref3d::Vertex> ToReference(const std::vector<TexVertex>& v,
                                       const std::vector<std::uint16_t>& idx) {
    std::vector<ref3d::Vertex> out;
    for (std::uint16_t i : idx) {
        ref3d::Vertex r;
        r.pos = {v[i].x, v[i].y, v[i].z};
        r.has_normal = true;
        r.normal = {v[i].nx, v[i].ny, v[i].nz};
        r.u = v[i].u;
        r.v = v[i].v;
        out.push_back(r);
    }
    return out;
}

// Draws the two cubes: the turned, specular one from buffers or memory, the emissive one in
// front of it from memory.
void DrawCubes(Scene3d& s, bool from_buffers, ref3d::Frame* reference) {
    std::vector<TexVertex> cube;
    std::vector<std::uint16_t> idx;
    UnitCube(&cube, &idx);
    Device* d = s.t.device;
    // Position, normal and one coordinate pair must match TexVertex's eight floats, the stride
    // passed below.
    d->SetFVF(kFvfXyz | kFvfNormal | kFvfTex1);
    s.t.Set(RenderState::Ambient, 0xFF333333u);
    s.t.Set(RenderState::SpecularEnable, 1);
    const Light light = BattleLight();
    d->SetLight(0, &light);
    d->LightEnable(0, true);

    Material shiny;
    shiny.diffuse = {0.6f, 0.5f, 0.4f, 1};
    shiny.specular = {0.4f, 0.4f, 0.4f, 1};
    shiny.emissive = {0.05f, 0, 0.1f, 0};
    shiny.power = 12;
    const Matrix turned = MatrixMultiply(MatrixRotationYawPitchRoll(0.5f, 0.3f, 0.2f),
                                         MatrixTranslation(0.3f, 0.2f, 5));
    Material glow;
    glow.emissive = {0, 0.5f, 0.8f, 0};
    const Matrix front = MatrixMultiply(MatrixRotationYawPitchRoll(-0.3f, 0.1f, 0),
                                        MatrixTranslation(-0.7f, -0.1f, 3.6f));

    d->SetMaterial(&shiny);
    d->SetTransform(TransformState::World, &turned);
    if (from_buffers) {
        VertexBuffer* vb = nullptr;
        IndexBuffer* ib = nullptr;
        // The sizes are 24 × 32 bytes of vertices and 36 × 2 bytes of 16-bit indices.
        ASSERT_EQ(d->CreateVertexBuffer(static_cast<std::uint32_t>(cube.size() * sizeof(TexVertex)),
                                        0, kFvfXyz | kFvfNormal | kFvfTex1, kPoolManaged, &vb),
                  kOk);
        ASSERT_EQ(d->CreateIndexBuffer(static_cast<std::uint32_t>(idx.size() * 2), 0,
                                       Format::Index16, kPoolManaged, &ib),
                  kOk);
        void* p = nullptr;
        vb->Lock(0, 0, &p, 0);
        std::memcpy(p, cube.data(), cube.size() * sizeof(TexVertex));
        ib->Lock(0, 0, &p, 0);
        std::memcpy(p, idx.data(), idx.size() * 2);
        d->SetStreamSource(0, vb, 0, sizeof(TexVertex));
        d->SetIndices(ib);
        // Draws 24 vertices starting at index 0 as 12 triangles, i.e. all 36 indices.
        ASSERT_EQ(d->DrawIndexedPrimitive(Primitive::TriangleList, 0, 0, 24, 0, 12), kOk);
        // Unbinding the stream and indices before the releases keeps the released buffers from
        // staying bound.
        d->SetStreamSource(0, nullptr, 0, 0);
        d->SetIndices(nullptr);
        vb->Release();
        ib->Release();
    } else {
        // The memory path needs the 36 vertices written out in index order, because
        // DrawPrimitiveUP takes no indices.
        std::vector<TexVertex> list;
        for (std::uint16_t i : idx) {
            list.push_back(cube[i]);
        }
        ASSERT_EQ(d->DrawPrimitiveUP(Primitive::TriangleList, 12, list.data(), sizeof(TexVertex)),
                  kOk);
    }
    d->SetMaterial(&glow);
    d->SetTransform(TransformState::World, &front);
    // The emissive cube always comes from memory, so only the turned cube's path differs between
    // the two frames.
    std::vector<TexVertex> list;
    for (std::uint16_t i : idx) {
        list.push_back(cube[i]);
    }
    ASSERT_EQ(d->DrawPrimitiveUP(Primitive::TriangleList, 12, list.data(), sizeof(TexVertex)), kOk);

    // A null reference draws on the device only, as in BuffersAndMemoryDrawIdenticalFrames.
    if (reference != nullptr) {
        ref3d::Scene sc = s.Base();
        // Ccw culling in the reference drops the back faces, which appear counter-clockwise
        // because UnitCube winds every face clockwise from outside.
        sc.cull = Cull::Ccw;
        sc.specular = true;
        sc.ambient = 0xFF333333u;
        sc.light_on = true;
        sc.light = light;
        sc.material = shiny;
        sc.world = turned;
        // The reference draws the cubes in the same order as the device, so both resolve the
        // overlap with the same depths.
        ref3d::DrawTriangles(*reference, sc, ToReference(cube, idx));
        sc.material = glow;
        sc.world = front;
        ref3d::DrawTriangles(*reference, sc, ToReference(cube, idx));
    }
}

TEST(Gfx3dReference, LitCubeHalfHiddenByAnEmissiveCube) {
    Scene3d s;
    DrawCubes(s, true, &s.ref);
    // Requiring more than 20000 covered pixels keeps an empty or mostly clipped frame from
    // passing.
    EXPECT_GT(s.Compare(), 20000);
    // The front cube is one emissive colour wherever it shows.
    const int fx = 320 + static_cast<int>(749.9 * -0.7 / 3.6);
    // Emissive (0, 0.5, 0.8) gives green 0x80 and blue 0.8 × 255 = 204 = 0xCC.
    EXPECT_EQ(s.t.Pixel(fx, 250) | 0xFF000000u, 0xFF0080CCu);
}

TEST(Gfx3dReference, BuffersAndMemoryDrawIdenticalFrames) {
    Scene3d a, b;
    DrawCubes(a, true, nullptr);
    DrawCubes(b, false, nullptr);
    const platform::FrameView fa = a.t.device->BackBuffer(), fb = b.t.device->BackBuffer();
    // 640 × 480 pixels of four bytes each must match byte for byte.
    EXPECT_EQ(std::memcmp(fa.pixels, fb.pixels, 640 * 480 * 4), 0);
}

// Texture coordinates across 0..3 (wrap) on a 4 × 4 texture of distinct texels; lighting off.
struct Textured {
    std::vector<std::uint32_t> texels;
    Texture* texture = nullptr;
    explicit Textured(Device* d) {
        d->CreateTexture(4, 4, 1, 0, Format::A8R8G8B8, kPoolManaged, &texture);
        for (int i = 0; i < 16; ++i) {
            // Texel i is i × 0x0F1030 + 0x102040, which runs from 0x102040 to 0xF21310 at i = 15,
            // so it never carries into the alpha byte, and the 16 texels are distinct.
            texels.push_back(0xFF000000u | static_cast<std::uint32_t>(i * 0x0F1030 + 0x102040));
            texture->Pixels()[i] = texels.back();
        }
    }
    // The texture is released when Textured goes out of scope, which is why the draw unbinds it
    // before returning.
    ~Textured() { texture->Release(); }
};

void DrawTexturedTriangles(Scene3d& s, const std::vector<TexVertex>& tri) {
    Textured tex(s.t.device);
    s.t.device->SetTexture(0, tex.texture);
    s.t.device->SetFVF(kFvfXyz | kFvfNormal | kFvfTex1);
    s.t.Set(RenderState::Lighting, 0);
    // With no culling, the winding of the test triangles does not matter.
    s.t.Set(RenderState::CullMode, static_cast<std::uint32_t>(Cull::None));
    ASSERT_EQ(s.t.device->DrawPrimitiveUP(Primitive::TriangleList,
                                          static_cast<std::uint32_t>(tri.size() / 3), tri.data(),
                                          sizeof(TexVertex)),
              kOk);
    s.t.device->SetTexture(0, nullptr);
    ref3d::Scene sc = s.Base();
    sc.lighting = false;
    // The pointer into tex.texels stays valid only until this function returns, and DrawTriangles
    // runs before that.
    sc.texels = tex.texels.data();
    sc.tex_w = sc.tex_h = 4;
    std::vector<std::uint16_t> idx;
    // Identity indices, so ToReference keeps the triangles in the order given.
    for (std::size_t i = 0; i < tri.size(); ++i) {
        idx.push_back(static_cast<std::uint16_t>(i));
    }
    auto ref = ToReference(tri, idx);
    for (auto& r : ref) {
        r.has_normal = false;
    }
    ref3d::DrawTriangles(s.ref, sc, ref);
}

TEST(Gfx3dReference, TexturedTriangleCrossingTheNearPlane) {
    Scene3d s;
    // Two vertices at z 0.03 and 0.05 lie in front of the 0.1 near plane, and u runs 0..3, so both
    // clipping and wrapping are exercised.
    DrawTexturedTriangles(s, {{-1.0f, -0.6f, 0.03f, 0, 0, -1, 0, 0},
                              {1.2f, -0.5f, 0.05f, 0, 0, -1, 3, 0},
                              {0.1f, 0.7f, 4.0f, 0, 0, -1, 1.5f, 3}});
    EXPECT_GT(s.Compare(), 20000);
}

TEST(Gfx3dReference, TriangleWithAVertexAtWZero) {
    Scene3d s;
    // With this perspective matrix, w equals view-space z, so the first vertex, at z = 0, has w =
    // 0.
    DrawTexturedTriangles(s, {{-0.2f, -0.3f, 0.0f, 0, 0, -1, 0, 0},
                              {1.0f, -0.4f, 2.0f, 0, 0, -1, 2, 0},
                              {-0.8f, 0.6f, 3.0f, 0, 0, -1, 0, 2}});
    EXPECT_GT(s.Compare(), 10000);
}

TEST(Gfx3dReference, TriangleFarToTheSideJustPastTheNearPlane) {
    Scene3d s;
    s.t.device->SetFVF(kFvfXyz | kFvfDiffuse);
    s.t.Set(RenderState::Lighting, 0);
    s.t.Set(RenderState::CullMode, static_cast<std::uint32_t>(Cull::None));
    // Two vertices sit just beyond the near plane at x = 30, far outside the view, and all three
    // share one colour.
    const ColorVertex tri[3] = {{30.0f, -2.0f, 0.1002f, 0xFF20C040u},
                                {30.0f, 2.0f, 0.1002f, 0xFF20C040u},
                                {0.2f, 0.0f, 1.0f, 0xFF20C040u}};
    ASSERT_EQ(s.t.device->DrawPrimitiveUP(Primitive::TriangleList, 1, tri, sizeof(ColorVertex)),
              kOk);
    ref3d::Scene sc = s.Base();
    sc.lighting = false;
    std::vector<ref3d::Vertex> ref;
    for (const ColorVertex& v : tri) {
        ref3d::Vertex r;
        r.pos = {v.x, v.y, v.z};
        r.has_diffuse = true;
        r.diffuse = v.color;
        ref.push_back(r);
    }
    ref3d::DrawTriangles(s.ref, sc, ref);
    // Only a thin part of the triangle is on screen, hence the low bar of 1000 pixels.
    EXPECT_GT(s.Compare(), 1000);
}

// The battle's floor: emissive red lines from z = 0 (behind the near plane) to 20 (the far
// plane), and cross lines; every line keeps its visible part.
TEST(Gfx3dReference, GridLinesFromTheEyeToTheFarPlane) {
    Scene3d s;
    s.t.device->SetFVF(kFvfXyz | kFvfDiffuse);
    s.t.Set(RenderState::Ambient, 0xFF333333u);
    s.t.Set(RenderState::SpecularEnable, 1);
    const Light light = BattleLight();
    s.t.device->SetLight(0, &light);
    s.t.device->LightEnable(0, true);
    Material red;
    // Lighting stays on for this test, so the lines take their red from the emissive material.
    red.emissive = {1, 0, 0, 0};
    s.t.device->SetMaterial(&red);
    std::vector<ColorVertex> lines;
    // 21 depth lines at x = -10..10 on the floor y = -1, each from z 0 (the eye) to 20.
    for (int i = 0; i <= 20; ++i) {
        lines.push_back({static_cast<float>(i - 10), -1, 0, 0xFFFF0000u});
        lines.push_back({static_cast<float>(i - 10), -1, 20, 0xFFFF0000u});
    }
    for (int i = 0; i <= 20; ++i) {
        // Cross lines at z -0.3, 0.7 … 19.7, so the first lies wholly behind the eye.
        const float z = static_cast<float>(i) - 0.3f;
        lines.push_back({-10, -1, z, 0xFFFF0000u});
        lines.push_back({10, -1, z, 0xFFFF0000u});
    }
    // 21 + 21 lines, 84 vertices.
    ASSERT_EQ(
        s.t.device->DrawPrimitiveUP(Primitive::LineList, 42, lines.data(), sizeof(ColorVertex)),
        kOk);
    ref3d::Scene sc = s.Base();
    sc.ambient = 0xFF333333u;
    sc.specular = true;
    sc.light_on = true;
    sc.light = light;
    sc.material = red;
    std::vector<ref3d::Vertex> ref;
    for (const ColorVertex& v : lines) {
        ref3d::Vertex r;
        r.pos = {v.x, v.y, v.z};
        r.has_diffuse = true;
        r.diffuse = v.color;
        ref.push_back(r);
    }
    ref3d::DrawLines(s.ref, sc, ref);
    const int covered = s.Compare();
    EXPECT_GT(covered, 3000);
    // The centre depth line (x = 0) reaches the bottom of the screen.
    EXPECT_EQ(s.t.Pixel(320, 479) | 0xFF000000u, 0xFFFF0000u);
}

}  // namespace

namespace {

// Lit, textured, specular triangles at random through the modulate span, and again with an
// alpha test that passes every pixel but keeps them on the general per-pixel pipeline: the
// frames must be identical bit for bit.
TEST(Gfx3dReference, ModulatedSpanMatchesTheGeneralPipeline) {
    std::vector<std::uint32_t> frames[2];
    // Pass 0 uses the modulate span; pass 1 adds the alpha test and goes through the general
    // pipeline.
    for (int general = 0; general < 2; ++general) {
        Scene3d s;
        Device* d = s.t.device;
        Texture* tex = nullptr;
        ASSERT_EQ(d->CreateTexture(16, 16, 1, 0, Format::A8R8G8B8, kPoolManaged, &tex), kOk);
        // The seed is reset on each pass, so both passes build identical textures and triangles.
        std::uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return seed;
        };
        for (int i = 0; i < 256; ++i) {
            // All 256 texels of the 16 × 16 texture get random values, alpha included.
            tex->Pixels()[i] = next();
        }
        // The top 24 bits of each draw, divided by 2^24, give a value in [0, 1).
        auto unit = [&] { return static_cast<float>(next() >> 8) / 16777216.0f; };
        d->SetTexture(0, tex);
        d->SetFVF(kFvfXyz | kFvfNormal | kFvfTex1);
        s.t.Stage(StageState::ColorOp, TextureOp::Modulate);
        s.t.Stage(StageState::AlphaOp, TextureOp::Modulate);
        s.t.Set(RenderState::CullMode, static_cast<std::uint32_t>(Cull::None));
        s.t.Set(RenderState::SpecularEnable, 1);
        s.t.Set(RenderState::Ambient, 0xFF333333u);
        const Light light = BattleLight();
        d->SetLight(0, &light);
        d->LightEnable(0, true);
        Material m;
        // A diffuse alpha of 0.8 makes the modulated alpha vary from pixel to pixel.
        m.diffuse = {0.7f, 0.6f, 0.5f, 0.8f};
        m.ambient = {0.3f, 0.3f, 0.3f, 1};
        m.specular = {0.5f, 0.5f, 0.5f, 1};
        m.power = 6;
        d->SetMaterial(&m);
        if (general) {
            s.t.Set(RenderState::AlphaTestEnable, 1);
            s.t.Set(RenderState::AlphaFunc, static_cast<std::uint32_t>(Cmp::LessEqual));
            // LessEqual against 255 passes any 8-bit alpha, so only the path taken changes, not
            // the pixels kept.
            s.t.Set(RenderState::AlphaRef, 255);
        }
        std::vector<TexVertex> tris;
        for (int i = 0; i < 300; ++i) {
            // Centres x -4..4, y -3..3, z 0.5..12.5, with corners up to ±1 away, so some triangles
            // reach behind the near plane. Normals are random and unnormalized, and u and v run
            // from -1 to 2.
            const float cx = unit() * 8 - 4, cy = unit() * 6 - 3, cz = unit() * 12 + 0.5f;
            for (int k = 0; k < 3; ++k) {
                tris.push_back({cx + unit() * 2 - 1, cy + unit() * 2 - 1, cz + unit() * 2 - 1,
                                unit() * 2 - 1, unit() * 2 - 1, unit() * 2 - 1, unit() * 3 - 1,
                                unit() * 3 - 1});
            }
        }
        ASSERT_EQ(d->DrawPrimitiveUP(Primitive::TriangleList, 300, tris.data(), sizeof(TexVertex)),
                  kOk);
        d->SetTexture(0, nullptr);
        tex->Release();
        const platform::FrameView f = d->BackBuffer();
        frames[general].assign(f.pixels, f.pixels + 640 * 480);
    }
    int covered = 0;
    for (std::uint32_t c : frames[0]) {
        // Same coverage test as Compare; at least 50000 pixels must be drawn so the comparison
        // means something.
        covered += (c | 0xFF000000u) != kClear ? 1 : 0;
    }
    EXPECT_GT(covered, 50000);
    EXPECT_TRUE(frames[0] == frames[1]);
}

}  // namespace
