/*
 * Checks a graphics system set up by InitGraphics on the fixture's 640 x 480 window against the
 * headless device. The tests cover the present parameters and sampling it sets up, its fallback
 * across device kinds, the render and texture-stage states that each blend mode number leaves, the
 * switch to full screen, and its keyboard and user value. The helpers read states back from the
 * device itself.
 */
#include "framework/graphics_system.h"

#include <gtest/gtest.h>

#include "host_fixture.h"

namespace framework {
namespace {

using platform::gfx::Blend;
using platform::gfx::Format;
using platform::gfx::PresentParameters;
using platform::gfx::RenderState;
using platform::gfx::StageState;
using platform::gfx::TextureOp;

class FrameworkGraphicsSystem : public testing::HostFixture {
  protected:
    // Reads a render state back from the device; a failed read fails the test and yields 0.
    std::uint32_t State(RenderState s) {
        std::uint32_t v = 0;
        EXPECT_EQ(Device()->GetRenderState(s, &v), platform::gfx::kOk);
        return v;
    }
    // Does the same for texture stage 0.
    std::uint32_t Stage(StageState s) {
        std::uint32_t v = 0;
        EXPECT_EQ(Device()->GetTextureStageState(0, s, &v), platform::gfx::kOk);
        return v;
    }
    // Colour and alpha must both use op, with the texture as the first argument and diffuse as the
    // second.
    void ExpectStage(TextureOp op) {
        const auto o = static_cast<std::uint32_t>(op);
        EXPECT_EQ(Stage(StageState::ColorOp), o);
        EXPECT_EQ(Stage(StageState::ColorArg1), platform::gfx::kTaTexture);
        EXPECT_EQ(Stage(StageState::ColorArg2), platform::gfx::kTaDiffuse);
        EXPECT_EQ(Stage(StageState::AlphaOp), o);
        EXPECT_EQ(Stage(StageState::AlphaArg1), platform::gfx::kTaTexture);
        EXPECT_EQ(Stage(StageState::AlphaArg2), platform::gfx::kTaDiffuse);
    }
};

TEST_F(FrameworkGraphicsSystem, InitKeepsWindowedParametersAndLinearSampling) {
    InitGraphics();
    PresentParameters p;
    // GetPresentParameters fills the caller's struct and returns the same pointer.
    EXPECT_EQ(graphics_->GetPresentParameters(&p), &p);
    EXPECT_EQ(p.windowed, 1);
    // Left 0 by Init; the device fills in the window's client size.
    EXPECT_EQ(p.back_buffer_width, 640u);
    EXPECT_EQ(p.back_buffer_height, 480u);
    EXPECT_EQ(p.swap_effect, platform::gfx::SwapEffect::Discard);
    EXPECT_EQ(p.enable_auto_depth_stencil, 1);
    EXPECT_EQ(p.auto_depth_stencil_format, Format::D24S8);
    EXPECT_EQ(p.presentation_interval, platform::gfx::kPresentIntervalImmediate);
    std::uint32_t filter = 0;
    Device()->GetSamplerState(0, platform::gfx::SamplerState::MinFilter, &filter);
    EXPECT_EQ(filter, static_cast<std::uint32_t>(platform::gfx::Filter::Linear));
    Device()->GetSamplerState(0, platform::gfx::SamplerState::MagFilter, &filter);
    EXPECT_EQ(filter, static_cast<std::uint32_t>(platform::gfx::Filter::Linear));
    // The system keeps the window it was given and the 640 x 480 size.
    EXPECT_EQ(graphics_->GetWindowHandle(), window_);
    EXPECT_EQ(graphics_->GetWidth(), 640);
    EXPECT_EQ(graphics_->GetHeight(), 480);
    EXPECT_NE(graphics_->GetKeyboard(), nullptr);
}

TEST_F(FrameworkGraphicsSystem, DeviceFallsBackAndFailsOnlyWhenEveryAttemptFails) {
    struct Case {
        platform::gfx::DeviceFaults faults;
        int expected;
    };
    // Any device kind that still works lets Init succeed. Init gives 1 only when all three kinds
    // fail, or when creating the Direct3D object or reading the display mode fails.
    const Case cases[] = {
        {{.fail_hal_hardware = true}, 0},
        {{.fail_hal_hardware = true, .fail_hal_software = true}, 0},
        {{.fail_hal_hardware = true, .fail_hal_software = true, .fail_ref = true}, 1},
        {{.fail_create_direct3d = true}, 1},
        {{.fail_display_mode = true}, 1},
    };
    InitGraphics();
    for (const Case& c : cases) {
        platform::gfx::SetDeviceFaults(c.faults);
        // Each case gets a fresh system on the one window, with that case's faults in force.
        GraphicsSystem g;
        EXPECT_EQ(g.Init(window_, platform::ProgramInstance(), 640, 480), c.expected);
        // A device exists exactly when Init returned 0.
        EXPECT_EQ(g.GetDevice() != nullptr, c.expected == 0);
    }
}

TEST_F(FrameworkGraphicsSystem, BlendPresetsSetTheirRenderStates) {
    InitGraphics();
    struct Case {
        int mode;
        Blend src, dest;
    };
    // Modes 2 to 6 each enable blending with their own pair of factors.
    const Case cases[] = {
        {2, Blend::SrcAlpha, Blend::InvSrcAlpha},
        {3, Blend::One, Blend::One},
        {4, Blend::Zero, Blend::SrcColor},
        {5, Blend::One, Blend::InvSrcAlpha},
        {6, Blend::InvDestColor, Blend::InvSrcAlpha},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        graphics_->SetBlendMode(c.mode);
        EXPECT_EQ(State(RenderState::AlphaBlendEnable), 1u);
        EXPECT_EQ(State(RenderState::SrcBlend), static_cast<std::uint32_t>(c.src));
        EXPECT_EQ(State(RenderState::DestBlend), static_cast<std::uint32_t>(c.dest));
    }
    // 1 only turns blending off; any other value turns it back on with the last factors.
    graphics_->SetBlendMode(3);
    graphics_->SetBlendMode(1);
    // Mode 3 set One, One as the factors; mode 1 only turned blending off.
    EXPECT_EQ(State(RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(State(RenderState::SrcBlend), static_cast<std::uint32_t>(Blend::One));
    // Mode 0 re-enables blending and keeps mode 3's factors, because mode 1 did not touch them.
    graphics_->SetBlendMode(0);
    EXPECT_EQ(State(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(State(RenderState::SrcBlend), static_cast<std::uint32_t>(Blend::One));
    EXPECT_EQ(State(RenderState::DestBlend), static_cast<std::uint32_t>(Blend::One));
    graphics_->SetBlendMode(1);
    // An unknown number such as 99 also re-enables blending.
    graphics_->SetBlendMode(99);
    EXPECT_EQ(State(RenderState::AlphaBlendEnable), 1u);
}

TEST_F(FrameworkGraphicsSystem, TextureAddPresetHoldsUntilDefaultStageStates) {
    InitGraphics();
    graphics_->SetBlendMode(2);
    // Mode 7 sets the stage op to Add and leaves mode 2's blend state in place.
    graphics_->SetBlendMode(7);
    ExpectStage(TextureOp::Add);
    EXPECT_EQ(State(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(State(RenderState::SrcBlend), static_cast<std::uint32_t>(Blend::SrcAlpha));
    // A later blend preset does not undo Add; only SetDefaultStageStates restores Modulate.
    graphics_->SetBlendMode(2);
    ExpectStage(TextureOp::Add);
    graphics_->SetDefaultStageStates();
    ExpectStage(TextureOp::Modulate);
}

TEST_F(FrameworkGraphicsSystem, FullScreenSwitchesParametersAndWindowStyle) {
    InitGraphics();
    // 0 means the switch succeeded.
    EXPECT_EQ(graphics_->SetFullScreen(), 0);
    PresentParameters p;
    graphics_->GetPresentParameters(&p);
    EXPECT_EQ(p.windowed, 0);
    EXPECT_EQ(p.back_buffer_width, 640u);
    EXPECT_EQ(p.back_buffer_height, 480u);
    EXPECT_EQ(p.back_buffer_format, Format::X8R8G8B8);
    // The refresh rate is left at 0.
    EXPECT_EQ(p.full_screen_refresh_rate, 0u);
    EXPECT_EQ(static_cast<std::uint32_t>(platform::GetWindowLong(window_, platform::kGwlStyle)),
              platform::kWsPopup | platform::kWsVisible);
    // After the switch, the device reports kOk for its cooperative level.
    EXPECT_EQ(Device()->TestCooperativeLevel(), platform::gfx::kOk);
}

TEST_F(FrameworkGraphicsSystem, KeyboardIsSetUpButReadsNothingUnlessAsked) {
    InitGraphics();
    // No key is down before any read.
    EXPECT_EQ(graphics_->IsKeyDown(platform::kDikEscape), 0);
    // A read with no input pending returns 0.
    EXPECT_EQ(graphics_->ReadKeyboard(), 0);
    const std::int32_t value = 42;
    graphics_->SetUserValue(&value);
    // The value behind the address handed to SetUserValue comes back from GetUserValue.
    EXPECT_EQ(graphics_->GetUserValue(), 42);
}

}  // namespace
}  // namespace framework
