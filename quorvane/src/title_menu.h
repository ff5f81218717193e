#pragma once
// The menu: a bar that flips between a run and practice, the practice stage chooser, and the
// slide and fade out once confirmed.
#include "input_state.h"

namespace quorvane {

class GameEngine;

class TitleMenu {
  public:
    int Init(GameEngine* engine, KeyboardState* keyboard, MouseState* mouse);
    // 1 once the menu is done.
    int Update();
    void Draw();
    void StartFade(bool fade_in);
    void Reset();
    bool IsPractice() const { return practice_; }
    // 0 to 9; the stage played is the choice + 1.
    int GetStage() const { return stage_choice_; }
    int FlipAngle() const { return flip_; }

  private:
    bool LeftClickIn(int top, int bottom) const;
    bool CursorIn(int top, int bottom) const;

    GameEngine* engine_ = nullptr;
    KeyboardState* keyboard_ = nullptr;
    MouseState* mouse_ = nullptr;
    int bar_ = -1, back_ = -1, panel_run_ = -1, panel_practice_ = -1, arrow_ = -1, cursor_ = -1;
    int flip_ = 0;
    float slide_x_ = 0.0f;
    float slide_speed_ = -10.0f;
    int state_ = 1;  // 1 active, 2 done
    bool practice_ = false;
    bool confirmed_ = false;
    int cursor_spin_ = 0;
    float fade_in_alpha_ = 0.0f;
    float fade_out_alpha_ = 0.0f;
    int fade_mode_ = 0;  // 0 none, 1 in, 2 out
    bool needs_fade_in_ = true;
    int state_step_ = 0;
    int stage_choice_ = 0;
};

}  // namespace quorvane
