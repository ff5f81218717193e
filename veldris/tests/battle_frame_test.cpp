// A battle frame before the first enemy, the ship level at (0, 0, 3), drawn at chosen battle
// clocks: the grid, the reticle, the fading banner and the score over the background.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "battle_state.h"
#include "device_holder.h"
#include "platform/gfx/device.h"
#include "platform/headless_host.h"
#include "program_harness.h"
#include "scene_factory.h"

namespace {

namespace gfx = platform::gfx;
using platform::HeadlessHost;

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00;

class BattleFrame : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetCurrentHost(&host_);
        d3d_ = gfx::Direct3D::Create(32);
        gfx::PresentParameters pp;
        pp.back_buffer_width = 640;
        pp.back_buffer_height = 480;
        pp.windowed = 1;
        pp.enable_auto_depth_stencil = 1;
        pp.auto_depth_stencil_format = gfx::Format::D16;
        d3d_->CreateDevice(0, gfx::DeviceType::Hal, nullptr, gfx::kCreateHardwareVertexProcessing,
                           &pp, &device_);
        veldris::ActiveDevice = device_;
        battle_ = dynamic_cast<veldris::BattleState*>(veldris::SceneStateFactory(2));
        battle_->Init();
        start_ = host_.Time();
    }
    void TearDown() override {
        battle_->Destroy();
        veldris::ActiveDevice = nullptr;
        device_->Release();
        d3d_->Release();
        platform::SetCurrentHost(nullptr);
    }
    // One pass at the battle clock t, then the frame.
    HeadlessHost::CapturedFrame FrameAt(std::uint32_t t) {
        host_.SetTime(start_ + t);
        battle_->Update();
        battle_->Draw();
        const platform::FrameView view = device_->BackBuffer();
        HeadlessHost::CapturedFrame f;
        f.width = view.width;
        f.height = view.height;
        for (int y = 0; y < view.height; ++y) {
            for (int x = 0; x < view.width; ++x) {
                f.pixels.push_back(view.pixels[static_cast<std::size_t>(y) * view.pitch + x]);
            }
        }
        return f;
    }
    static std::uint32_t Rgb(const HeadlessHost::CapturedFrame& f, int x, int y) {
        return f.Pixel(x, y) & 0xFFFFFF;
    }

    HeadlessHost host_;
    gfx::Direct3D* d3d_ = nullptr;
    gfx::Device* device_ = nullptr;
    veldris::BattleState* battle_ = nullptr;
    std::uint32_t start_ = 0;
};

TEST_F(BattleFrame, MiddleDepthLineIsRedFromTheHorizonDown) {
    const auto f = FrameAt(500);
    ASSERT_EQ(battle_->Objects()->LiveCount(), 1);  // the ship alone
    // The far end at z = 20 lands at y = 240 + 749.9 / 20 ≈ 277.5.
    for (int y = 279; y < 480; ++y) {
        EXPECT_EQ(Rgb(f, 320, y), kRed) << y;
    }
    EXPECT_NE(Rgb(f, 320, 274), kRed);
}

// The cross lines come one unit nearer every 500 ms: at a multiple of 500 the one at z = 5
// is at y = 240 + 749.9 / 5 ≈ 390; 140 ms later it is at z = 4.72, y ≈ 398.9.
TEST_F(BattleFrame, CrossLinesFollowTheClock) {
    auto red_near = [](const HeadlessHost::CapturedFrame& f, int x, int y) {
        return Rgb(f, x, y - 1) == kRed || Rgb(f, x, y) == kRed || Rgb(f, x, y + 1) == kRed;
    };
    for (std::uint32_t t : {500u, 640u, 1000u}) {
        const bool whole = t % 500 == 0;
        const auto f = FrameAt(t);
        for (int x : {100, 200, 450, 560}) {
            EXPECT_EQ(red_near(f, x, 390), whole) << t << " " << x;
            EXPECT_EQ(red_near(f, x, 399), !whole) << t << " " << x;
        }
    }
}

// The near square at z = 5: ±0.1 lands on x 305..335 and y 225 and 255.
TEST_F(BattleFrame, ReticleNearSquareEdgesAreGreen) {
    const auto f = FrameAt(500);
    for (int x = 306; x <= 334; ++x) {
        for (int edge : {225, 255}) {
            bool green = false;
            for (int y = edge - 1; y <= edge + 1; ++y) {
                green = green || Rgb(f, x, y) == kGreen;
            }
            EXPECT_TRUE(green) << x << " " << edge;
        }
    }
    // Its sides, above the hull.
    for (int x : {305, 335}) {
        EXPECT_TRUE(Rgb(f, x - 1, 228) == kGreen || Rgb(f, x, 228) == kGreen ||
                    Rgb(f, x + 1, 228) == kGreen)
            << x;
    }
}

// The banner fades over 1280 ms: alpha 255 − t / 5, so 127 at 640 ms, gone at 1280 ms.
TEST_F(BattleFrame, BannerFadesOverTheBackground) {
    const auto banner = veldris_test::LoadPicture("Image/start.png");
    const auto background = veldris_test::LoadPicture("Image/space2.bmp");
    const int x = 200, y = 170;  // inside the banner's panel, above the horizon
    const std::uint32_t b = banner.At(x, y), g = background.At(x, y);
    ASSERT_GT(b >> 24, 100u);
    for (const auto& [t, alpha] : {std::pair{0u, 255}, std::pair{640u, 127}, std::pair{1280u, 0}}) {
        const auto f = FrameAt(t);
        const double a = (b >> 24) / 255.0 * alpha / 255.0;
        for (int shift : {0, 8, 16}) {
            const double want = ((b >> shift) & 0xFF) * a + ((g >> shift) & 0xFF) * (1 - a);
            EXPECT_NEAR(static_cast<double>((f.Pixel(x, y) >> shift) & 0xFF), want, 2.0)
                << "t " << t << " channel " << shift;
        }
    }
}

// Drawn after the opaque background, the three zeros show in the top-left corner.
TEST_F(BattleFrame, ScoreDigitsShowOverTheBackground) {
    const auto sheet = veldris_test::LoadPicture("Image/number.dds");
    const auto background = veldris_test::LoadPicture("Image/space2.bmp");
    for (std::uint32_t t : {100u, 2000u}) {
        const auto f = FrameAt(t);
        for (int x : {0, 32, 64}) {
            EXPECT_EQ(veldris_test::ReadDigit(f, sheet, background, x, 0), 0) << t << " " << x;
        }
    }
}

}  // namespace
