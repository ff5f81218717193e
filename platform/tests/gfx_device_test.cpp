// Device creation, states, scenes, clearing, presenting, loss and reset.
#include <gtest/gtest.h>

#include <vector>

#include "fixtures/gfx_test_support.h"
#include "platform/clock.h"
#include "platform/headless_host.h"
#include "platform/window.h"

namespace {

using namespace gfx_test;

// Installs the given faults for the guard's scope; the destructor puts back a default DeviceFaults
// so each loop case, and each later test, starts from its own fault set.
class FaultGuard {
  public:
    explicit FaultGuard(const DeviceFaults& f) { SetDeviceFaults(f); }
    ~FaultGuard() { SetDeviceFaults(DeviceFaults{}); }
};

// The games' chain: HAL with hardware vertex processing, HAL with software, then REF.
int CreateWithFallback(Direct3D* d3d, Device** device) {
    // One PresentParameters is shared by every attempt, so anything a failed attempt writes into
    // it is seen by the next one.
    PresentParameters pp;
    pp.windowed = 1;
    const struct {
        DeviceType type;
        std::uint32_t flags;
    } attempts[] = {{DeviceType::Hal, kCreateHardwareVertexProcessing},
                    {DeviceType::Hal, kCreateSoftwareVertexProcessing},
                    {DeviceType::Ref, kCreateSoftwareVertexProcessing}};
    // Returns the index of the first attempt that succeeds, or -1 when all three fail; later
    // attempts are never made once one wins.
    for (int i = 0; i < 3; ++i) {
        if (Succeeded(
                d3d->CreateDevice(0, attempts[i].type, nullptr, attempts[i].flags, &pp, device))) {
            return i;
        }
        // A failed CreateDevice must leave the output pointer null, so a caller can test it
        // without checking the result code.
        EXPECT_EQ(*device, nullptr);
    }
    return -1;
}

TEST(GfxDevice, FallbackChainReachesEachAttemptAndTheFailurePath) {
    struct Case {
        DeviceFaults faults;
        int winner;
    };
    // The fault flags are positional. Judged by the expected winners, the third, fourth and fifth
    // flags fail the three attempts in order. The last case shows that faults on later attempts do
    // not matter once the first attempt succeeds.
    const Case cases[] = {
        {{}, 0},
        {{false, false, true, false, false}, 1},
        {{false, false, true, true, false}, 2},
        {{false, false, true, true, true}, -1},
        {{false, false, false, true, true}, 0},
    };
    for (const Case& c : cases) {
        // Constructed inside the loop body, so each case's faults are cleared before the next case
        // installs its own.
        FaultGuard guard(c.faults);
        Direct3D* d3d = Direct3D::Create(32);
        ASSERT_NE(d3d, nullptr);
        Device* device = nullptr;
        EXPECT_EQ(CreateWithFallback(d3d, &device), c.winner);
        // A device exists exactly when some attempt won; the -1 case must leave it null.
        EXPECT_EQ(device != nullptr, c.winner >= 0);
        if (device != nullptr) {
            device->Release();
        }
        d3d->Release();
    }
    {
        // The first flag makes Direct3D::Create itself return null. The inner block ends this
        // guard before the next fault set is installed.
        FaultGuard guard({true, false, false, false, false});
        EXPECT_EQ(Direct3D::Create(32), nullptr);
    }
    // The second flag leaves Create working but makes the display-mode query fail; this guard
    // lasts to the end of the test.
    FaultGuard guard({false, true, false, false, false});
    Direct3D* d3d = Direct3D::Create(32);
    DisplayMode mode;
    EXPECT_TRUE(Failed(d3d->GetAdapterDisplayMode(0, &mode)));
    d3d->Release();
}

TEST(GfxDevice, CreationFillsInThePresentParameters) {
    Direct3D* d3d = Direct3D::Create(32);
    DisplayMode mode;
    ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &mode), kOk);
    EXPECT_EQ(mode.format, Format::X8R8G8B8);
    PresentParameters pp;
    pp.windowed = 1;
    pp.back_buffer_format = mode.format;
    pp.enable_auto_depth_stencil = 1;
    pp.auto_depth_stencil_format = Format::D24S8;
    Device* device = nullptr;
    // CreateDevice writes the chosen back-buffer size and count back into pp. With no window
    // given, the test expects 640 × 480 and a single buffer.
    ASSERT_EQ(d3d->CreateDevice(0, DeviceType::Hal, nullptr, kCreateHardwareVertexProcessing, &pp,
                                &device),
              kOk);
    EXPECT_EQ(pp.back_buffer_width, 640u);
    EXPECT_EQ(pp.back_buffer_height, 480u);
    EXPECT_EQ(pp.back_buffer_count, 1u);
    // The back buffer and the initial viewport both take the size that was filled into pp.
    const platform::FrameView frame = device->BackBuffer();
    EXPECT_EQ(frame.width, 640);
    EXPECT_EQ(frame.height, 480);
    Viewport vp;
    device->GetViewport(&vp);
    EXPECT_EQ(vp.width, 640u);
    EXPECT_EQ(vp.height, 480u);
    // Both kinds of vertex processing at once is not a valid request.
    Device* other = nullptr;
    // The request is refused outright with kErrInvalidCall, and the output pointer is still set to
    // null.
    EXPECT_EQ(d3d->CreateDevice(0, DeviceType::Hal, nullptr,
                                kCreateHardwareVertexProcessing | kCreateSoftwareVertexProcessing,
                                &pp, &other),
              kErrInvalidCall);
    EXPECT_EQ(other, nullptr);
    device->Release();
    d3d->Release();
}

TEST(GfxDevice, FreshDeviceDefaults) {
    // The third argument asks for a depth buffer; the device further down without one shows how
    // the ZEnable default depends on it.
    TestDevice t(16, 16, true);
    struct Rs {
        RenderState state;
        std::uint32_t value;
    };
    // Expected values of a fresh device that has a depth buffer. Enum values are cast to the raw
    // uint32 the getter returns.
    const Rs render[] = {
        {RenderState::ZEnable, 1},
        {RenderState::ZWriteEnable, 1},
        {RenderState::ZFunc, static_cast<std::uint32_t>(Cmp::LessEqual)},
        {RenderState::AlphaBlendEnable, 0},
        {RenderState::SrcBlend, static_cast<std::uint32_t>(Blend::One)},
        {RenderState::DestBlend, static_cast<std::uint32_t>(Blend::Zero)},
        {RenderState::BlendOp, static_cast<std::uint32_t>(BlendOp::Add)},
        {RenderState::CullMode, static_cast<std::uint32_t>(Cull::Ccw)},
        {RenderState::Lighting, 1},
        {RenderState::AlphaTestEnable, 0},
        {RenderState::AlphaFunc, static_cast<std::uint32_t>(Cmp::Always)},
        {RenderState::ShadeMode, 2},
        {RenderState::Ambient, 0},
    };
    for (const Rs& r : render) {
        // Seeded with a value no entry expects, so a getter that returns kOk without writing still
        // fails the comparison.
        std::uint32_t v = 0xDEAD;
        ASSERT_EQ(t.device->GetRenderState(r.state, &v), kOk);
        // Streams the state's numeric value so a failure names the state that differed.
        EXPECT_EQ(v, r.value) << static_cast<int>(r.state);
    }
    // Stage 0 starts as texture modulated by the current colour, with alpha taken from its first
    // argument. Stage 1 starts disabled, which ends the stage cascade after stage 0.
    std::uint32_t v = 0;
    t.device->GetTextureStageState(0, StageState::ColorOp, &v);
    EXPECT_EQ(v, static_cast<std::uint32_t>(TextureOp::Modulate));
    t.device->GetTextureStageState(0, StageState::AlphaOp, &v);
    EXPECT_EQ(v, static_cast<std::uint32_t>(TextureOp::SelectArg1));
    t.device->GetTextureStageState(0, StageState::ColorArg1, &v);
    EXPECT_EQ(v, kTaTexture);
    t.device->GetTextureStageState(0, StageState::ColorArg2, &v);
    EXPECT_EQ(v, kTaCurrent);
    t.device->GetTextureStageState(1, StageState::ColorOp, &v);
    EXPECT_EQ(v, static_cast<std::uint32_t>(TextureOp::Disable));
    // Sampler 0 starts with point filtering in both directions and wrap addressing on U and V.
    for (SamplerState s : {SamplerState::MinFilter, SamplerState::MagFilter}) {
        t.device->GetSamplerState(0, s, &v);
        EXPECT_EQ(v, static_cast<std::uint32_t>(Filter::Point));
    }
    for (SamplerState s : {SamplerState::AddressU, SamplerState::AddressV}) {
        t.device->GetSamplerState(0, s, &v);
        EXPECT_EQ(v, static_cast<std::uint32_t>(Address::Wrap));
    }
    // Without a depth buffer the depth test starts off.
    TestDevice no_depth(16, 16, false);
    no_depth.device->GetRenderState(RenderState::ZEnable, &v);
    EXPECT_EQ(v, 0u);
}

TEST(GfxDevice, BlendFactorsSetWhileBlendingIsOffAreKept) {
    // The blend factors are stored even while blending is off. With One/One, 0x40 + 0x10 gives
    // 0x50 in each channel once blending is enabled.
    TestDevice t(8, 8);
    t.Set(RenderState::AlphaBlendEnable, 0);
    t.Set(RenderState::SrcBlend, Blend::One);
    t.Set(RenderState::DestBlend, Blend::One);
    t.ClearTo(0xFF404040u);
    t.Quad(0, 0, 8, 8, 0xFF101010u);
    EXPECT_EQ(t.Pixel(1, 1), 0xFF101010u);  // blending off: replaced
    t.ClearTo(0xFF404040u);
    t.Set(RenderState::AlphaBlendEnable, 1);
    t.Quad(0, 0, 8, 8, 0xFF101010u);
    EXPECT_EQ(t.Pixel(1, 1), 0xFF505050u);  // the factors set earlier now add
}

TEST(GfxDevice, ClearTargetDepthAndRects) {
    TestDevice t(16, 16, true);
    // A count of 0 with null rectangles clears the whole target, here together with depth.
    ASSERT_EQ(t.device->Clear(0, nullptr, kClearTarget | kClearZBuffer, 0xFF00FF00u, 1.0f, 0), kOk);
    EXPECT_EQ(t.Pixel(15, 15), 0xFF00FF00u);
    // The rectangles are left, top, right, bottom, with right and bottom excluded: the first fills
    // (2,2) to (3,3) but not (4,4). The second runs past the 16 × 16 buffer and is cut to it.
    const Rect rects[2] = {{2, 2, 4, 4}, {10, 12, 40, 40}};
    ASSERT_EQ(t.device->Clear(2, rects, kClearTarget, 0x00FF0000u, 1.0f, 0), kOk);
    EXPECT_EQ(t.Pixel(1, 1), 0xFF00FF00u);
    EXPECT_EQ(t.Pixel(2, 2), 0xFFFF0000u);  // X8R8G8B8 keeps no alpha: reads opaque
    EXPECT_EQ(t.Pixel(3, 3), 0xFFFF0000u);
    EXPECT_EQ(t.Pixel(4, 4), 0xFF00FF00u);
    EXPECT_EQ(t.Pixel(15, 15), 0xFFFF0000u);  // clipped to the buffer
    // A non-zero count with a null rectangle array is refused.
    EXPECT_EQ(t.device->Clear(1, nullptr, kClearTarget, 0, 1.0f, 0), kErrInvalidCall);
    // Rectangles outside the buffer or turned inside out clear nothing.
    const Rect odd[3] = {{-40, 0, -20, 8}, {12, 12, 4, 4}, {100, 100, 120, 120}};
    ASSERT_EQ(t.device->Clear(3, odd, kClearTarget, 0xFF000000u, 1.0f, 0), kOk);
    EXPECT_EQ(t.Pixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(t.Pixel(8, 8), 0xFF00FF00u);
    // Depth cleared to 0.25 only in one rect: a quad at 0.5 shows only outside it.
    const Rect near_rect = {0, 0, 8, 16};
    // Depth becomes 0.25 for x 0–7, and the rest keeps 1.0 from the first clear. Under the default
    // LessEqual test, a fragment at 0.5 fails against 0.25 and passes against 1.0, so (4,4) stays
    // green and (12,4) turns blue.
    t.device->Clear(1, &near_rect, kClearZBuffer, 0, 0.25f, 0);
    t.Quad(0, 0, 16, 16, 0xFF0000FFu, 0.5f);
    EXPECT_EQ(t.Pixel(4, 4), 0xFF00FF00u);
    EXPECT_EQ(t.Pixel(12, 4), 0xFF0000FFu);

    // Without a depth buffer, any clear naming depth or stencil fails as a whole, even when the
    // target flag is also given.
    TestDevice no_depth(8, 8, false);
    EXPECT_EQ(no_depth.device->Clear(0, nullptr, kClearTarget | kClearZBuffer, 0, 1.0f, 0),
              kErrInvalidCall);
    EXPECT_EQ(no_depth.device->Clear(0, nullptr, kClearStencil, 0, 1.0f, 0), kErrInvalidCall);
}

// Whole targets and viewports of many widths: the fill's wide stores and their tails stay
// inside the rectangle.
TEST(GfxDevice, ClearFillsExactlyItsRectangleAtAnyWidth) {
    struct Case {
        std::uint32_t width, height;
        Viewport viewport;  // width 0: the whole target
    };
    // The widths sit on and around multiples of 16, plus 1 and 640. Viewports are x, y, width,
    // height; the last case is a single pixel.
    const Case cases[] = {
        {1, 1, {}},
        {7, 3, {}},
        {16, 2, {}},
        {17, 5, {}},
        {33, 4, {}},
        {640, 3, {}},
        {40, 6, {1, 1, 15, 4}},
        {40, 6, {0, 2, 33, 3}},
        {40, 6, {7, 0, 33, 6}},
        {64, 3, {3, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " viewport " << c.viewport.x << ","
                     << c.viewport.y << " " << c.viewport.width << "x" << c.viewport.height);
        TestDevice t(c.width, c.height, false);
        // The viewport is still the whole target here, so this clear paints every pixel the later
        // check treats as outside.
        ASSERT_EQ(t.device->Clear(0, nullptr, kClearTarget, 0xFF102030u, 1.0f, 0), kOk);
        Viewport vp = c.viewport;
        // Turns the width-0 marker into a viewport covering the whole target.
        if (vp.width == 0) {
            vp = {0, 0, c.width, c.height};
        }
        ASSERT_EQ(t.device->SetViewport(&vp), kOk);
        // A clear with no rectangles is limited to the current viewport, which the per-pixel check
        // below confirms.
        ASSERT_EQ(t.device->Clear(0, nullptr, kClearTarget, 0xFFA0B0C0u, 1.0f, 0), kOk);
        for (std::uint32_t y = 0; y < c.height; ++y) {
            for (std::uint32_t x = 0; x < c.width; ++x) {
                const bool inside =
                    x >= vp.x && x < vp.x + vp.width && y >= vp.y && y < vp.y + vp.height;
                // ASSERT stops at the first wrong pixel, so one bad case does not flood the
                // output.
                ASSERT_EQ(t.Pixel(static_cast<int>(x), static_cast<int>(y)),
                          inside ? 0xFFA0B0C0u : 0xFF102030u)
                    << x << "," << y;
            }
        }
    }
}

TEST(GfxDevice, AlphaTargetKeepsAlpha) {
    // The fourth argument gives the target an alpha channel, unlike the default used elsewhere, so
    // the clear's alpha of 0x20 is kept.
    TestDevice t(4, 4, false, Format::A8R8G8B8);
    t.device->Clear(0, nullptr, kClearTarget, 0x20304050u, 1.0f, 0);
    EXPECT_EQ(t.Pixel(0, 0), 0x20304050u);
    // DESTALPHA reads it back: 0x20 of a white source over black is 0x20.
    t.Set(RenderState::AlphaBlendEnable, 1);
    t.Set(RenderState::SrcBlend, Blend::DestAlpha);
    t.Set(RenderState::DestBlend, Blend::Zero);
    t.Quad(0, 0, 4, 4, 0xFFFFFFFFu);
    // A DestAlpha factor of 0x20/0xFF scales each white channel from 0xFF to 0x20, and Zero drops
    // the black destination. The mask ignores the alpha result.
    EXPECT_EQ(t.Pixel(1, 1) & 0xFFFFFFu, 0x202020u);
}

TEST(GfxDevice, SceneBracketsAndDrawArguments) {
    TestDevice t(8, 8);  // already inside BeginScene
    // A second BeginScene inside a scene fails. So does a second EndScene once the scene is
    // closed.
    EXPECT_EQ(t.device->BeginScene(), kErrInvalidCall);
    EXPECT_EQ(t.device->EndScene(), kOk);
    EXPECT_EQ(t.device->EndScene(), kErrInvalidCall);
    // Quad returns the draw call's result, so drawing outside a scene reports kErrInvalidCall.
    EXPECT_EQ(t.Quad(0, 0, 8, 8, 0xFFFFFFFFu), kErrInvalidCall);  // outside a scene
    ASSERT_EQ(t.device->BeginScene(), kOk);
    EXPECT_EQ(t.Quad(0, 0, 8, 8, 0xFFFFFFFFu), kOk);
    // The vertex contents do not matter; only the pointer and stride are being validated.
    const ScreenVertex v[3] = {};
    // Null vertex data is refused. A 20-byte stride is refused under the FVF in effect here, while
    // the same stride is accepted once SetFVF selects position and colour only.
    EXPECT_EQ(t.device->DrawPrimitiveUP(Primitive::TriangleList, 1, nullptr, 28), kErrInvalidCall);
    EXPECT_EQ(t.device->DrawPrimitiveUP(Primitive::TriangleList, 1, v, 20), kErrInvalidCall);
    // Vertex formats without texture coordinates, or without colour (reads white).
    t.ClearTo(0xFF000000u);
    struct NoUv {
        float x, y, z, rhw;
        std::uint32_t color;
    } tri[3] = {{0, 0, 0, 1, 0xFFFF0000u}, {8, 0, 0, 1, 0xFFFF0000u}, {0, 8, 0, 1, 0xFFFF0000u}};
    // The FVF must match NoUv's layout, which is 20 bytes: four floats and one colour.
    t.device->SetFVF(kFvfXyzRhw | kFvfDiffuse);
    EXPECT_EQ(t.device->DrawPrimitiveUP(Primitive::TriangleList, 1, tri, sizeof(NoUv)), kOk);
    EXPECT_EQ(t.Pixel(1, 1), 0xFFFF0000u);
    struct NoColour {
        float x, y, z, rhw, u, v;
    } white[3] = {{0, 0, 0, 1, 0, 0}, {8, 0, 0, 1, 0, 0}, {0, 8, 0, 1, 0, 0}};
    // With no diffuse component the vertices read as white, and no texture is bound, so the pixel
    // comes out white.
    t.device->SetFVF(kFvfXyzRhw | kFvfTex1);
    EXPECT_EQ(t.device->DrawPrimitiveUP(Primitive::TriangleList, 1, white, sizeof(NoColour)), kOk);
    EXPECT_EQ(t.Pixel(1, 1), 0xFFFFFFFFu);
}

TEST(GfxDevice, LostDeviceFailsPresentUntilResetWhichRestoresDefaults) {
    TestDevice t(32, 32);
    // The generator makes every texel opaque blue. Binding it and enabling blending gives Reset
    // state to discard.
    Texture* tex = MakeTexture(t.device, 2, 2, [](int, int) { return 0xFF0000FFu; });
    t.device->SetTexture(0, tex);
    t.Set(RenderState::AlphaBlendEnable, 1);
    t.Quad(0, 0, 8, 8, 0xFFFFFFFFu);
    // TestDevice opens a scene, so it is closed before presenting.
    t.device->EndScene();
    EXPECT_EQ(t.device->Present(nullptr, nullptr, nullptr, nullptr), kOk);
    EXPECT_EQ(t.device->TestCooperativeLevel(), kOk);

    // After the injected loss, TestCooperativeLevel reports not-reset rather than lost, and each
    // Present keeps failing until Reset.
    t.device->InjectLost();
    EXPECT_EQ(t.device->TestCooperativeLevel(), kErrDeviceNotReset);
    EXPECT_EQ(t.device->Present(nullptr, nullptr, nullptr, nullptr), kErrDeviceLost);
    EXPECT_EQ(t.device->Present(nullptr, nullptr, nullptr, nullptr), kErrDeviceLost);
    // Drawing while lost succeeds and changes nothing.
    const std::uint32_t before = t.Pixel(5, 5);
    ASSERT_EQ(t.device->BeginScene(), kOk);
    EXPECT_EQ(t.device->Clear(0, nullptr, kClearTarget, 0xFFABCDEFu, 1.0f, 0), kOk);
    EXPECT_EQ(t.Pixel(5, 5), before);
    t.device->EndScene();

    // Reset takes a new back-buffer size and an immediate interval. It puts render states back to
    // their defaults and unbinds textures, while the texture object stays usable.
    PresentParameters pp;
    pp.back_buffer_width = 48;
    pp.back_buffer_height = 24;
    pp.windowed = 1;
    pp.presentation_interval = kPresentIntervalImmediate;
    ASSERT_EQ(t.device->Reset(&pp), kOk);
    EXPECT_EQ(t.device->TestCooperativeLevel(), kOk);
    EXPECT_EQ(t.device->Present(nullptr, nullptr, nullptr, nullptr), kOk);
    EXPECT_EQ(t.device->BackBuffer().width, 48);
    // Seeded non-zero so an unwritten value cannot pass as the default 0.
    std::uint32_t v = 1;
    t.device->GetRenderState(RenderState::AlphaBlendEnable, &v);
    EXPECT_EQ(v, 0u);
    EXPECT_EQ(t.device->GetBoundTexture(0), nullptr);
    // The texture itself survives the reset and still draws.
    t.device->SetTexture(0, tex);
    // The FVF is set again for Quad's vertices before drawing after the reset.
    t.device->SetFVF(kScreenFvf);
    ASSERT_EQ(t.device->BeginScene(), kOk);
    // Under the default Modulate, white vertex colour times the blue texture gives blue.
    t.Quad(0, 0, 8, 8, 0xFFFFFFFFu);
    EXPECT_EQ(t.Pixel(4, 4), 0xFF0000FFu);
    // Draws reach the whole of the new back buffer.
    t.Quad(32, 16, 48, 24, 0xFFFFFFFFu);
    EXPECT_EQ(t.Pixel(47, 23), 0xFF0000FFu);
    // Unbinding first lets this Release drop the last reference.
    t.device->SetTexture(0, nullptr);
    tex->Release();
}

TEST(GfxDevice, TexturesAreReferenceCountedByBinding) {
    TestDevice t(8, 8);
    Texture* tex = nullptr;
    ASSERT_EQ(t.device->CreateTexture(3, 5, 1, 0, Format::A8R8G8B8, 1, &tex), kOk);
    EXPECT_EQ(tex->Width(), 3);  // no rounding to powers of two
    EXPECT_EQ(tex->Height(), 5);
    t.device->SetTexture(0, tex);
    // Creation holds one reference and binding adds one, so AddRef returns 3 and Release returns
    // 2. Unbinding then leaves only the creator's reference, which the next Release ends.
    EXPECT_EQ(tex->AddRef(), 3u);
    EXPECT_EQ(tex->Release(), 2u);
    t.device->SetTexture(0, nullptr);
    EXPECT_EQ(tex->Release(), 0u);
    // Seeded with a non-null value to prove that a failed creation writes nullptr; a width of 0 is
    // invalid.
    Texture* bad = reinterpret_cast<Texture*>(1);
    EXPECT_EQ(t.device->CreateTexture(0, 5, 1, 0, Format::A8R8G8B8, 1, &bad), kErrInvalidCall);
    EXPECT_EQ(bad, nullptr);
}

platform::LResult TestProc(platform::WindowHandle w, std::uint32_t m, platform::WParam wp,
                           platform::LParam lp) {
    // Every message goes to the default handling; the window only has to exist.
    return platform::DefWindowProc(w, m, wp, lp);
}

// A 640 × 480 popup of its own class on the current host.
platform::WindowHandle TestWindow(const char* class_name) {
    // Each test passes its own class name, so registrations from separate tests do not share a
    // class.
    platform::WindowClass wc;
    wc.procedure = TestProc;
    wc.class_name = class_name;
    platform::RegisterClassEx(wc);
    return platform::CreateWindowEx(0, class_name, "t", platform::kWsPopup | platform::kWsVisible,
                                    0, 0, 640, 480, nullptr, nullptr);
}

TEST(GfxDevice, PresentHandsTheFrameToTheHostAndWaitsForTheRetrace) {
    platform::HeadlessHost host;
    // Presents go to the current host. host.Time() is the clock that retrace waits and
    // platform::Sleep advance, as the exact timings below rely on.
    platform::SetCurrentHost(&host);
    platform::WindowHandle window = TestWindow("GfxDeviceTest");
    ASSERT_NE(window, nullptr);
    Direct3D* d3d = Direct3D::Create(32);
    PresentParameters pp;
    pp.windowed = 1;
    Device* device = nullptr;
    ASSERT_EQ(d3d->CreateDevice(0, DeviceType::Hal, window, kCreateHardwareVertexProcessing, &pp,
                                &device),
              kOk);
    device->Clear(0, nullptr, kClearTarget, 0xFF123456u, 1.0f, 0);
    const std::uint32_t start = host.Time();
    for (int i = 0; i < 60; ++i) {
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), kOk);
    }
    // The default interval waits for each 60 Hz retrace: 60 presents take about a second.
    const std::uint32_t elapsed = host.Time() - start;
    EXPECT_GE(elapsed, 980u);
    EXPECT_LE(elapsed, 1020u);
    // Each successful Present hands exactly one frame to the host.
    EXPECT_EQ(host.FrameCount(), 60u);
    const auto frame = host.LastFrame();
    ASSERT_EQ(frame.width, 640);
    // The alpha byte is masked off; only the colour channels are compared.
    EXPECT_EQ(frame.Pixel(10, 10) & 0xFFFFFFu, 0x123456u);

    // Immediate presents do not wait; nor do those of a device from the Direct3D 8 interface.
    pp.presentation_interval = kPresentIntervalImmediate;
    device->Reset(&pp);
    const std::uint32_t before = host.Time();
    for (int i = 0; i < 10; ++i) {
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }
    // Ten immediate presents leave the clock exactly where it was.
    EXPECT_EQ(host.Time(), before);
    device->Release();
    d3d->Release();

    // A new device on the same window, created after the first one was released.
    Direct3D* d3d8 = Direct3D::Create(120);
    PresentParameters pp8;
    pp8.windowed = 1;
    ASSERT_EQ(d3d8->CreateDevice(0, DeviceType::Hal, window, kCreateHardwareVertexProcessing, &pp8,
                                 &device),
              kOk);
    for (int i = 0; i < 10; ++i) {
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }
    // Still compared with `before`, since the immediate presents did not move the clock.
    EXPECT_EQ(host.Time(), before);
    device->Release();
    d3d8->Release();
    platform::DestroyWindow(window);
    // The host is a local object, so it is unset before it goes out of scope.
    platform::SetCurrentHost(nullptr);
}

// With a frame latency Present queues frames as a swap chain does: a game presenting every
// 20 ms is never held back to the retrace, one presenting as fast as it can still gets one
// frame per retrace after the queue fills; without one, each present waits for a retrace.
TEST(GfxDevice, FrameLatencyQueuesPresentsInsteadOfWaiting) {
    platform::HeadlessHost host;
    platform::SetCurrentHost(&host);
    platform::WindowHandle window = TestWindow("GfxLatencyTest");
    Direct3D* d3d = Direct3D::Create(32);
    const struct {
        std::uint32_t latency, work_ms, lo, hi;
    } cases[] = {
        {0, 20, 1980, 2020},  // 60 presents at 20 ms of work wait for every second retrace
        {3, 20, 1200, 1200},  // queued: 60 × 20 ms exactly
        {3, 0, 940, 970},     // three frames ahead, then one per retrace: 57 × 16.7 ms
        {0, 0, 980, 1020},
    };
    // With no latency, each present after 20 ms of work waits for the retrace at 33.3 ms, so 60
    // presents take about 2000 ms. Three frames of latency with no work let three presents through
    // at once, and the remaining 57 each wait a retrace.
    for (const auto& c : cases) {
        PresentParameters pp;
        pp.windowed = 1;
        // Each case gets a fresh device with its own present queue on the shared window.
        Device* device = nullptr;
        ASSERT_EQ(d3d->CreateDevice(0, DeviceType::Hal, window, kCreateHardwareVertexProcessing,
                                    &pp, &device),
                  kOk);
        ASSERT_EQ(device->SetMaximumFrameLatency(c.latency), kOk);
        const std::uint32_t start = host.Time();
        for (int i = 0; i < 60; ++i) {
            // Stands in for the game's per-frame work and advances the host clock by exactly
            // work_ms.
            platform::Sleep(c.work_ms);
            ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), kOk);
        }
        const std::uint32_t elapsed = host.Time() - start;
        EXPECT_GE(elapsed, c.lo) << "latency " << c.latency << ", work " << c.work_ms;
        EXPECT_LE(elapsed, c.hi) << "latency " << c.latency << ", work " << c.work_ms;
        // A latency of 17 is refused with kErrInvalidCall, while 0 and 3 are accepted above.
        EXPECT_EQ(device->SetMaximumFrameLatency(17), kErrInvalidCall);
        device->Release();
    }
    d3d->Release();
    platform::DestroyWindow(window);
    platform::SetCurrentHost(nullptr);
}

}  // namespace
