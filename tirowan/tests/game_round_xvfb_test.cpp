// A round in the real window on an X display: the device's frame reaches the screen pixel for
// pixel in a window and scaled in full screen, and the pointer is kept inside the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/app_window.h"
#include "framework/graphics_system.h"
#include "game_scene.h"
#include "linear_reference.h"
#include "platform/clock.h"
#include "platform/gfx/device.h"
#include "platform/message.h"
#include "platform/sdl_host.h"
#include "pointer.h"
#include "x_tools.h"

namespace tirowan {
namespace {

namespace fs = std::filesystem;

// Screenshots and saved frames go under the directory that ArtifactDir gives for an "xvfb_shots"
// folder in the working directory. MidRoundPictureShowsThePlayfield creates it before writing its
// first picture.
fs::path ShotDir() {
    return platform::xtest::ArtifactDir(fs::current_path() / "xvfb_shots");
}

// Each test builds the stack in this order: host, window, graphics system, scene. TearDown
// destroys them in reverse and then clears the current host, so no object outlives the host it was
// made on.
class RoundOnX : public ::testing::Test {
  protected:
    void SetUp() override {
        // Without DISPLAY the test is skipped, not failed, so the suite still runs where there is
        // no X server.
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no X display";
        }
        host_ = std::make_unique<platform::SdlHost>();
        if (!host_->Ok()) {
            GTEST_SKIP() << "the video system did not start";
        }
        // The host becomes current before the window and graphics system are created. It stays
        // current until TearDown clears it.
        platform::SetCurrentHost(host_.get());
        window_ = std::make_unique<framework::AppWindow>();
        // The outer size adds 6 and 32 pixels to the 640x480 picture. The window grab in
        // MidRoundPictureShowsThePlayfield still expects exactly 640x480.
        const platform::WindowHandle handle =
            window_->Create(100, 100, 640 + 6, 480 + 32, platform::ProgramInstance(),
                            framework::kWindowClassName, "Tirowan", framework::MainWindowProc);
        ASSERT_NE(handle, nullptr);
        graphics_ = std::make_unique<framework::GraphicsSystem>();
        // Init returns 0 on success. A failed device stops SetUp here, before any scene is made.
        ASSERT_EQ(graphics_->Init(handle, platform::ProgramInstance(), 640, 480), 0);
        scene_ = std::make_unique<GameScene>();
        scene_->Load(graphics_.get(), &scene_index_);
        scene_->Enter();
    }
    void TearDown() override {
        scene_.reset();
        graphics_.reset();
        window_.reset();
        platform::SetCurrentHost(nullptr);
    }

    // Real 16 ms steps, each drawn and presented.
    void Run(int steps, bool quiet_field) {
        // One step drains the pending window messages, updates the scene, draws and presents it,
        // then sleeps 16 ms. Real milliseconds pass, so the clock-driven parts of the scene see
        // real time.
        for (int i = 0; i < steps; ++i) {
            platform::Message msg;
            while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::kPmRemove)) {
                platform::TranslateMessage(&msg);
                platform::DispatchMessage(&msg);
            }
            scene_->Update();
            if (quiet_field) {
                // The clear runs after Update and before Draw. Random spawns are therefore never
                // drawn and never reach the core.
                scene_->Enemies().Clear();
            }
            platform::gfx::Device* device = graphics_->GetDevice();
            device->BeginScene();
            scene_->Draw();
            device->EndScene();
            framework::PresentOrReset(*graphics_);
            platform::Sleep(16);
        }
    }

    std::unique_ptr<platform::SdlHost> host_;
    std::unique_ptr<framework::AppWindow> window_;
    std::unique_ptr<framework::GraphicsSystem> graphics_;
    std::unique_ptr<GameScene> scene_;
    // The scene gets this variable's address in SetUp; it starts at 4.
    int scene_index_ = 4;
};

TEST_F(RoundOnX, MidRoundPictureShowsThePlayfield) {
    // At one HP per step, the gauge needs 75 of the following 260 steps to drain from 100 to 25.
    scene_->Core().SetHp(25);  // the gauge drains to its low, blinking part meanwhile
    Run(260, true);            // past the fade-in
    EnemyManager& enemies = scene_->Enemies();
    enemies.Group(EnemyKind::Enemy01).Spawn(120, 110);
    enemies.Group(EnemyKind::Enemy01).Spawn(170, 400);
    enemies.Group(EnemyKind::Enemy02).Spawn(560, 90);
    enemies.Group(EnemyKind::Enemy03).Spawn(90, 250);
    enemies.Group(EnemyKind::Enemy04).Spawn(440, 80);
    enemies.Group(EnemyKind::Enemy05).Spawn(240, 70);
    enemies.Group(EnemyKind::BigEnemy01).Spawn(560, 250);
    enemies.Group(EnemyKind::BigEnemy02).Spawn(150, 300);
    enemies.Group(EnemyKind::Enemy03).Spawn(380, 290);  // on the bomb's path: it explodes
    // Only nine steps follow the launch. The bomb is still flying when the frame is taken, and the
    // Enemy03 placed on its path has started exploding.
    scene_->GetBomb().Launch(340, 255, 16.0, 12.0);
    Run(9, false);

    const platform::FrameView back = graphics_->GetDevice()->BackBuffer();
    fs::create_directories(ShotDir());
    const fs::path frame_png = ShotDir() / "round_frame.png";
    EXPECT_TRUE(platform::gfx::SaveFramePng(back, frame_png.string().c_str()));
    // The window itself, as the X server shows it: the device's frame, every pixel.
    const std::string id = platform::xtest::FindWindowTitled("Tirowan", std::chrono::seconds(5));
    ASSERT_FALSE(id.empty());
    const platform::xtest::Screenshot shown =
        platform::xtest::Grab(id, ShotDir() / "round_window.png");
    ASSERT_EQ(shown.width, 640);
    ASSERT_EQ(shown.height, 480);
    int different = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            // Only the low 24 bits are compared, so alpha is ignored. The pitch counts pixels per
            // row, because it indexes the pixel array directly.
            different += (shown.At(x, y) & 0xFFFFFF) !=
                         (back.pixels[static_cast<std::size_t>(y) * back.pitch + x] & 0xFFFFFF);
        }
    }
    EXPECT_EQ(different, 0);

    // Nine enemies were placed; the check allows one fewer.
    EXPECT_GE(enemies.EnemyCount(), 8);
    EXPECT_EQ(scene_->GetBomb().IsFlying(), 1);
    const Enemy& struck = *enemies.Group(EnemyKind::Enemy03).Enemies().back();
    EXPECT_GT(struck.ExplosionTimer(), 0);
}

// Full screen on the 1280x1024 screen: the frame doubled to 1280x960, linearly filtered, between
// black bars.
TEST_F(RoundOnX, FullScreenShowsTheFrameScaledBetweenBars) {
    graphics_->SetFullScreen();
    Run(120, false);
    const platform::FrameView back = graphics_->GetDevice()->BackBuffer();
    const platform::xtest::Screenshot screen =
        platform::xtest::Grab("root", ShotDir() / "round_full_screen.png");
    // 640x480 doubled is 1280x960. On a 1024-row screen that leaves (1024 - 960) / 2 = 32 black
    // rows at top and bottom. Rows 0 and 31 lie in the top bar, rows 992 and 1023 in the bottom
    // bar.
    ASSERT_EQ(screen.width, 1280);
    ASSERT_EQ(screen.height, 1024);
    int lit_bar_pixels = 0;
    for (int y : {0, 31, 992, 1023}) {
        for (int x = 0; x < 1280; ++x) {
            lit_bar_pixels += (screen.At(x, y) & 0xFFFFFF) != 0;
        }
    }
    EXPECT_EQ(lit_bar_pixels, 0);
    // Copying row by row with the pitch removes any padding, leaving a packed 640-pixel-wide frame
    // for the comparison.
    std::vector<std::uint32_t> frame(640 * 480);
    for (int y = 0; y < 480; ++y) {
        std::copy_n(back.pixels + static_cast<std::size_t>(y) * back.pitch, 640,
                    frame.begin() + y * 640);
    }
    // The scaled picture sits at x 0, y 32 and is 1280 by 960. A worst difference of 2 leaves room
    // for rounding in the linear filter.
    EXPECT_LE(
        platform::xtest::WorstScaledDifference(screen, frame.data(), 640, 480, 0, 32, 1280, 960),
        2);
}

TEST_F(RoundOnX, PointerIsMovedBackIntoThePicture) {
    Run(2, true);
    // The pointer is moved past the right edge and above the top. Two steps later it is read back
    // clamped to x 640, not 639.
    MovePointerTo(graphics_->GetWindowHandle(), 700, -5);
    Run(2, true);
    const PointerSample p = ReadPointer(graphics_->GetWindowHandle());
    EXPECT_EQ(p.x, 640.0);
    EXPECT_EQ(p.y, 0.0);
}

}  // namespace
}  // namespace tirowan
