/*
 * Runs the title picture as a brightness ramp of 0.01 per update: about 100 updates in, then a
 * wait, then about 100 out. Update returns 1 once brightness reaches zero, and Reset must run
 * before the screen is shown again.
 */
#include "opening_screen.h"

#include "game_engine.h"
#include "platform/keys.h"

namespace quorvane {

int OpeningScreen::Init(GameEngine* engine, KeyboardState* keyboard, MouseState* mouse) {
    engine_ = engine;
    keyboard_ = keyboard;
    mouse_ = mouse;
    engine_->SetColourKey(0, 0, 0, 0);
    texture_ = engine_->LoadTexture("image\\opening.png");
    Reset();
    return 0;
}

int OpeningScreen::Update() {
    if (!leaving_) {
        // Growth stops at full brightness, so the fade-out never takes longer than the fade-in.
        if (brightness_ < 1.0f) {
            brightness_ += 0.01f;
        }
        // Enter and the left button are read as held, not pressed, so a button still down at full
        // brightness leaves at once.
        if (brightness_ >= 1.0f && (keyboard_->Down(platform::kVkReturn) || mouse_->left != 0)) {
            leaving_ = true;
        }
    }
    if (leaving_) {
        brightness_ -= 0.01f;
        if (brightness_ <= 0.0f) {
            return 1;
        }
    }
    return 0;
}

void OpeningScreen::Draw() {
    engine_->SetTextureTint(texture_, brightness_, brightness_, brightness_, 1.0f);
    engine_->DrawSprite(0, 0, 0, 0, 640, 640, 1.0f, 1.0f, 0, texture_);
}

void OpeningScreen::Reset() {
    brightness_ = 0.0f;
    leaving_ = false;
}

}  // namespace quorvane
