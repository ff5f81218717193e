#pragma once
// The title picture: fades in from black, waits for Enter or the left button held, fades out.
#include "input_state.h"

namespace quorvane {

class GameEngine;

class OpeningScreen {
  public:
    int Init(GameEngine* engine, KeyboardState* keyboard, MouseState* mouse);
    // 1 when it has faded out.
    int Update();
    void Draw();
    void Reset();
    float Brightness() const { return brightness_; }

  private:
    GameEngine* engine_ = nullptr;
    KeyboardState* keyboard_ = nullptr;
    MouseState* mouse_ = nullptr;
    int texture_ = -1;
    float brightness_ = 0.0f;
    bool leaving_ = false;
};

}  // namespace quorvane
