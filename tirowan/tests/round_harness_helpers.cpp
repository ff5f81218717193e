/*
 * Runs a GameScene on the headless host. The constructor makes the host current, creates a window
 * and a 640x480 graphics system, loads the scene with scene_index_, and drains the message queue.
 * Enter, Step and DrawFrame then drive the scene as the framework loop does. MouseTo, Press and
 * Release queue input that the next Step's Pump delivers. The destructor releases everything in
 * reverse order and clears the current host.
 */
#include "round_harness.h"

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "platform/message.h"

namespace tirowan::replay {

namespace {
// Length of one step in virtual milliseconds.
constexpr std::uint32_t kStepMs = 16;
}

// The host is made current before the window and graphics system are created through platform
// calls.
RoundHarness::RoundHarness() : host_(std::make_unique<platform::HeadlessHost>()) {
    platform::SetCurrentHost(host_.get());
    window_ = std::make_unique<framework::AppWindow>();
    const platform::WindowHandle window =
        window_->Create(0, 0, 640 + 6, 480 + 32, platform::ProgramInstance(),
                        framework::kWindowClassName, "Tirowan", framework::MainWindowProc);
    EXPECT_NE(window, nullptr);
    graphics_ = std::make_unique<framework::GraphicsSystem>();
    EXPECT_EQ(graphics_->Init(window, platform::ProgramInstance(), 640, 480), 0);
    scene_ = std::make_unique<GameScene>();
    scene_->Load(graphics_.get(), &scene_index_);
    Pump();
}

// The scene goes before the graphics system, and that before the window; the host is unset only
// after all three.
RoundHarness::~RoundHarness() {
    scene_.reset();
    graphics_.reset();
    window_.reset();
    platform::SetCurrentHost(nullptr);
}

// Dispatches every queued message, so scripted mouse input reaches the window before the scene's
// Update reads it.
void RoundHarness::Pump() {
    platform::Message msg;
    while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::kPmRemove)) {
        platform::TranslateMessage(&msg);
        platform::DispatchMessage(&msg);
    }
}

void RoundHarness::Enter() {
    Pump();
    // The first step lands 16 ms after Enter.
    next_step_time_ = host_->Time() + kStepMs;
    scene_->Enter();
}

void RoundHarness::Step(int n) {
    for (int i = 0; i < n; ++i) {
        Pump();
        const std::uint32_t now = host_->Time();
        // The signed difference stays correct across 32-bit clock wrap. Time only moves forward:
        // if the clock is already past the target, there is no advance, but the target still moves
        // on 16 ms, keeping steps on a fixed grid. Example: now 1000, target 1016 gives an advance
        // of 16.
        if (static_cast<std::int32_t>(next_step_time_ - now) > 0) {
            host_->AdvanceTime(next_step_time_ - now);
        }
        next_step_time_ += kStepMs;
        scene_->Update();
        ++steps_;
    }
}

void RoundHarness::DrawFrame() {
    platform::gfx::Device* device = graphics_->GetDevice();
    device->BeginScene();
    scene_->Draw();
    device->EndScene();
    framework::PresentOrReset(*graphics_);
}

void RoundHarness::MouseTo(int x, int y) {
    host_->PushMouseMove(x, y);
}
void RoundHarness::Press() {
    host_->PushMouseButton(platform::kVkLButton, true);
}
void RoundHarness::Release() {
    host_->PushMouseButton(platform::kVkLButton, false);
}

// Clears every listed enemy group except `kept`.
void RoundHarness::ClearRandomEnemiesExcept(EnemyKind kept) {
    EnemyManager& enemies = scene_->Enemies();
    for (EnemyKind kind :
         {EnemyKind::Enemy01, EnemyKind::Enemy02, EnemyKind::Enemy03, EnemyKind::Enemy04,
          EnemyKind::Enemy05, EnemyKind::BigEnemy01, EnemyKind::BigEnemy02}) {
        if (kind != kept) {
            enemies.Group(kind).Clear();
        }
    }
}

}  // namespace tirowan::replay
