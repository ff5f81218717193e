#pragma once
// Two small states that draw additive screen quads from pictures in the working directory;
// reachable only through the factory (types 1 and 0). Enter after 1000 ms moves on: the quad
// test to the blend test, the blend test to a battle.
#include "keyboard.h"
#include "platform/gfx/device.h"
#include "scene_state.h"
#include "timer.h"

namespace veldris {

class QuadTestState : public SceneState {
  public:
    int Destroy() override;
    int Init() override;
    int Update() override;
    int Draw() override;
    int GetState() override;
    SceneState* Next() override;

  protected:
    ~QuadTestState() override = default;
    virtual void LoadPictures();
    // "Sora.bmp" from (100, 100) to (400, 400), opaque white.
    virtual void DrawQuads();

    Keyboard* keyboard_ = nullptr;
    Timer* timer_ = nullptr;
    platform::gfx::Texture* sora_ = nullptr;
    platform::gfx::Texture* mori_ = nullptr;  // the blend test's second picture
};

class BlendTestState : public QuadTestState {
  public:
    SceneState* Next() override;

  private:
    ~BlendTestState() override = default;
    void LoadPictures() override;
    // Then "Mori.bmp" from (200, 200) to (500, 500) at alpha 0x7F.
    void DrawQuads() override;
};

}  // namespace veldris
