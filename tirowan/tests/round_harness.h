#pragma once
// A game scene on the headless host: a real window, device and scene, stepped in virtual time
// with scripted mouse input, the way the framework's loop would run it.
#include <memory>

#include "framework/app_window.h"
#include "framework/graphics_system.h"
#include "game_scene.h"
#include "platform/headless_host.h"

namespace tirowan::replay {

inline constexpr int kGameSceneIndex = 4;

class RoundHarness {
  public:
    RoundHarness();
    ~RoundHarness();
    RoundHarness(const RoundHarness&) = delete;
    RoundHarness& operator=(const RoundHarness&) = delete;

    platform::HeadlessHost& Host() { return *host_; }
    framework::GraphicsSystem& Graphics() { return *graphics_; }
    GameScene& Scene() { return *scene_; }
    int SceneIndex() const { return scene_index_; }

    // Enter, as the scene manager does when the scene becomes current.
    void Enter();
    // n steps: the clock moves on 16 ms, queued input is read, then the scene's Update.
    void Step(int n = 1);
    // One frame: begin, the scene's Draw, end, present.
    void DrawFrame();
    // Steps until `done` holds or `limit` steps ran; returns the steps taken.
    template <typename Done>
    int StepUntil(Done done, int limit) {
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (done()) {
                return i;
            }
        }
        return -1;
    }

    // Scripted mouse, in client pixels, read at the next step.
    void MouseTo(int x, int y);
    void Press();
    void Release();

    // Removes every enemy the schedule brought, so a test sees only the ones it placed.
    void ClearRandomEnemiesExcept(EnemyKind kept);
    int StepsTaken() const { return steps_; }

  private:
    void Pump();

    std::unique_ptr<platform::HeadlessHost> host_;
    std::unique_ptr<framework::AppWindow> window_;
    std::unique_ptr<framework::GraphicsSystem> graphics_;
    std::unique_ptr<GameScene> scene_;
    int scene_index_ = kGameSceneIndex;
    std::uint32_t next_step_time_ = 0;
    int steps_ = 0;
};

}  // namespace tirowan::replay
