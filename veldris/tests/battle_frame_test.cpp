// A battle frame before the first enemy, the ship level at (0, 0, 3), drawn at chosen battle
// clocks: the grid, the reticle, the fading banner and the score over the background.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "battle_state.h"
#include "device_holder.h"
#include "device_setup.h"
#include "platform/gfx/device.h"
#include "platform/headless_host.h"
#include "program_harness.h"
#include "result_state.h"
#include "scene_factory.h"
#include "title_state.h"
#include "veldris_test_device.h"

namespace {

namespace gfx = platform::gfx;
using platform::HeadlessHost;

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00;

// A 640 × 480 device published as the game's, and one state on it.
class StateFrame : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetCurrentHost(&host_);
        d3d_ = gfx::Direct3D::Create(32);
        device_ = veldris::CreateGameDevice(d3d_, nullptr);
        veldris::ActiveDevice = device_;
    }
    void TearDown() override {
        veldris::ActiveDevice = nullptr;
        device_->Release();
        d3d_->Release();
        platform::SetCurrentHost(nullptr);
    }
    HeadlessHost::CapturedFrame Frame() const {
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
};

class BattleFrame : public StateFrame {
  protected:
    void SetUp() override {
        StateFrame::SetUp();
        battle_ = dynamic_cast<veldris::BattleState*>(veldris::SceneStateFactory(2));
        battle_->Init();
        start_ = host_.Time();
    }
    void TearDown() override {
        battle_->Destroy();
        StateFrame::TearDown();
    }
    // One pass at the battle clock t, then the frame.
    HeadlessHost::CapturedFrame FrameAt(std::uint32_t t) {
        host_.SetTime(start_ + t);
        battle_->Update();
        battle_->Draw();
        return Frame();
    }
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

// The result shows the last three digits of the count: 7 as 007, 1234 as 234.
TEST_F(StateFrame, ResultShowsTheLastThreeDigits) {
    const auto sheet = veldris_test::LoadPicture("Image/number.dds");
    const auto background = veldris_test::LoadPicture("Image/result4.bmp");
    for (const auto& [kills, shown] :
         {std::pair{7, "007"}, std::pair{1234, "234"}, std::pair{120, "120"}}) {
        auto* result = dynamic_cast<veldris::ResultState*>(veldris::SceneStateFactory(3));
        ASSERT_NE(result, nullptr);
        result->Init();
        result->SetScore(kills);
        result->Draw();
        const auto f = Frame();
        std::string digits;
        for (int x : {200, 232, 264}) {
            digits +=
                static_cast<char>('0' + veldris_test::ReadDigit(f, sheet, background, x, 210));
        }
        EXPECT_EQ(digits, shown);
        // Drawn from (0, 0, 639, 479): the last column and row stay black.
        EXPECT_EQ(Rgb(f, 639, 100), 0u);
        EXPECT_EQ(Rgb(f, 100, 479), 0u);
        EXPECT_EQ(Rgb(f, 638, 100), background.At(638, 100) & 0xFFFFFF);
        result->Destroy();
    }
}

// The test states, reachable only through the factory: additive pictures over black.
TEST_F(StateFrame, TestStatesDrawTheirQuads) {
    veldris::SceneState* title = veldris::SceneStateFactory(4);
    EXPECT_NE(dynamic_cast<veldris::TitleState*>(title), nullptr);
    title->Init();
    title->Destroy();
    EXPECT_EQ(veldris::SceneStateFactory(5), nullptr);
    const struct {
        int type;
        bool second_quad;
    } cases[] = {{1, false}, {0, true}};
    for (const auto& c : cases) {
        veldris::SceneState* state = veldris::SceneStateFactory(c.type);
        state->Init();
        state->Draw();
        const auto f = Frame();
        EXPECT_EQ(Rgb(f, 50, 50), 0u) << c.type;
        EXPECT_NE(Rgb(f, 150, 150), 0u) << c.type;  // Sora
        EXPECT_EQ(Rgb(f, 99, 150), 0u) << c.type;
        EXPECT_EQ(Rgb(f, 450, 450) != 0, c.second_quad) << c.type;  // Mori
        EXPECT_EQ(state->GetState(), 0);
        state->Destroy();
    }
}

}  // namespace
