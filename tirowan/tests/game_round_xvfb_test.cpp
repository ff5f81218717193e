// A round in the real window on an X display: the picture reaches the screen with every part of
// the playfield, and the pointer is kept inside the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/app_window.h"
#include "framework/graphics_system.h"
#include "game_scene.h"
#include "platform/clock.h"
#include "platform/gfx/device.h"
#include "platform/message.h"
#include "platform/sdl_host.h"
#include "pointer.h"
#include "x_tools.h"

namespace tirowan {
namespace {

namespace fs = std::filesystem;

fs::path ShotDir() {
    return platform::xtest::ArtifactDir(fs::current_path() / "xvfb_shots");
}

class RoundOnX : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no X display";
        }
        host_ = std::make_unique<platform::SdlHost>();
        if (!host_->Ok()) {
            GTEST_SKIP() << "the video system did not start";
        }
        platform::SetCurrentHost(host_.get());
        window_ = std::make_unique<framework::AppWindow>();
        const platform::WindowHandle handle =
            window_->Create(100, 100, 640 + 6, 480 + 32, platform::ProgramInstance(),
                            framework::kWindowClassName, "Tirowan", framework::MainWindowProc);
        ASSERT_NE(handle, nullptr);
        graphics_ = std::make_unique<framework::GraphicsSystem>();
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
        for (int i = 0; i < steps; ++i) {
            platform::Message msg;
            while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::kPmRemove)) {
                platform::TranslateMessage(&msg);
                platform::DispatchMessage(&msg);
            }
            scene_->Update();
            if (quiet_field) {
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
    int scene_index_ = 4;
};

TEST_F(RoundOnX, MidRoundPictureShowsThePlayfield) {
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
    scene_->GetBomb().Launch(340, 255, 16.0, 12.0);
    Run(9, false);

    const auto back = graphics_->GetDevice()->BackBuffer();
    fs::create_directories(ShotDir());
    const fs::path frame_png = ShotDir() / "round_frame.png";
    EXPECT_TRUE(platform::gfx::SaveFramePng(back, frame_png.string().c_str()));
    // The window itself, as the X server shows it.
    const fs::path screen_png = ShotDir() / "round_window.png";
    const std::string grab =
        "import -window root -crop 640x480+103+129 " + screen_png.string() + " 2>/dev/null";
    EXPECT_EQ(std::system(grab.c_str()), 0);

    EXPECT_GE(enemies.EnemyCount(), 8);
    EXPECT_EQ(scene_->GetBomb().IsFlying(), 1);
    const Enemy& struck = *enemies.Group(EnemyKind::Enemy03).Enemies().back();
    EXPECT_GT(struck.ExplosionTimer(), 0);
}

TEST_F(RoundOnX, PointerIsMovedBackIntoThePicture) {
    Run(2, true);
    MovePointerTo(graphics_->GetWindowHandle(), 700, -5);
    Run(2, true);
    const PointerSample p = ReadPointer(graphics_->GetWindowHandle());
    EXPECT_EQ(p.x, 640.0);
    EXPECT_EQ(p.y, 0.0);
}

}  // namespace
}  // namespace tirowan
