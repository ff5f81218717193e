#pragma once
// A state that shows one full-window picture and leaves when Enter is down more than 1000 ms
// after its Init: the title and the result.
#include <string>

#include "keyboard.h"
#include "platform/gfx/sprite.h"
#include "scene_state.h"
#include "timer.h"

namespace veldris {

// Stage 0 modulating texture and diffuse, for colour and alpha.
void SetModulatingStage();

class PictureState : public SceneState {
  public:
    int Update() override;
    int Draw() override;
    int GetState() override;

  protected:
    ~PictureState() override = default;
    // Keyboard, timer, sprite batch, states, the pictures (the first one fills the window),
    // then the timer reset: the 1000 ms gate counts from here.
    int InitPictures(const char* picture, const char* extra = nullptr);
    // Drawn inside the sprite batch after the picture.
    virtual void DrawOverPicture() {}
    void ReleasePictures();

    Keyboard* keyboard_ = nullptr;
    Timer* timer_ = nullptr;
    platform::gfx::Texture* picture_ = nullptr;
    platform::gfx::Texture* extra_ = nullptr;
    platform::gfx::SpriteBatch* sprite_ = nullptr;
};

}  // namespace veldris
