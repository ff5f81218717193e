#pragma once
// The application object: owns the one game scene and hands it the frames.
#include <memory>

#include "platform/window.h"
#include "time_attack_scene.h"

namespace quorvane {

class GameEngine;

class GameApp {
  public:
    int Init(GameEngine* engine);
    int CreateScene(GameEngine* engine);
    // -1 when the scene asks to quit.
    int Update(platform::WindowHandle window);
    int Draw(platform::WindowHandle window);
    TimeAttackScene* Scene() { return scene_.get(); }

  private:
    std::unique_ptr<TimeAttackScene> scene_;
};

}  // namespace quorvane
