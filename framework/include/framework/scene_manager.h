#pragma once
// Owns the scenes of a scene-managed game and drives them: Enter once after every change of
// the current scene, Update once per step, Draw once per frame inside begin/end/present.
#include <memory>
#include <vector>

#include "framework/scene.h"

namespace framework {

class GraphicsSystem;

class SceneManager {
  public:
    // Program-wide: the current scene index (scenes write it through the pointer Load gave them)
    // and whether the current scene's Enter has run.
    static int currentScene;
    static int sceneEntered;

    static constexpr int kSceneSlots = 5;

    virtual ~SceneManager();
    // Builds scenes 0..4 from the installed factory (a null result is skipped), loads each in
    // that order, then sets the current index to 0. Returns 0.
    virtual int Init(GraphicsSystem* graphics);
    // 1 when the current scene's Update asked to end the program, else 0.
    virtual int Update();
    // Begin, the current scene's Draw once it has entered, end, present; a failed present resets
    // the device with the stored present parameters. Returns 0.
    virtual int Draw();

    int SceneCount() const { return scene_count_; }
    Scene* SceneAt(int index) const;

  private:
    std::vector<std::unique_ptr<Scene>> scenes_;
    int scene_count_ = 0;
    GraphicsSystem* graphics_ = nullptr;
};

}  // namespace framework
