/*
 * Runs the menu as a small state machine that Update advances and Draw shows once per frame. The
 * first active Update after Reset starts a fade in, which blocks input until its alpha passes 1.
 * After that the player switches between run and practice, turning the bar, and in practice picks
 * a stage with the keys or the arrow boxes. Confirming slides the bar out and then fades out; only
 * when that fade ends does state_ reach 2, and from then on Update returns 1.
 */
#include "title_menu.h"

#include <cstdlib>
#include <string>

#include "game_engine.h"
#include "platform/keys.h"

namespace quorvane {

namespace {

// The arrows' click boxes: x within 135..200 exclusive.
constexpr int kDownTop = 210, kDownBottom = 240;
constexpr int kUpTop = 160, kUpBottom = 190;

}  // namespace

int TitleMenu::Init(GameEngine* engine, KeyboardState* keyboard, MouseState* mouse) {
    engine_ = engine;
    keyboard_ = keyboard;
    mouse_ = mouse;
    engine_->SetColourKey(1, 0, 255, 0);
    bar_ = engine_->LoadTexture("image\\menu_bar.png");
    panel_run_ = engine_->LoadTexture("image\\res_cp_1.png");
    panel_practice_ = engine_->LoadTexture("image\\res_cp_2.png");
    back_ = engine_->LoadTexture("image\\back_01.png");
    cursor_ = engine_->LoadTexture("image\\magnet1.png");
    engine_->SetTextureCentre(bar_, 1, 232, 34);
    engine_->SetColourKey(1, 255, 255, 255);
    arrow_ = engine_->LoadTexture("image\\allow.png");
    // Reset leaves stage_choice_ and cursor_spin_ alone, so only Init zeroes them, and a return to
    // the menu keeps the last practice choice.
    Reset();
    stage_choice_ = 0;
    cursor_spin_ = 0;
    return 0;
}

void TitleMenu::Reset() {
    flip_ = 0;
    slide_x_ = 0.0f;
    slide_speed_ = -10.0f;
    state_ = 1;
    practice_ = false;
    confirmed_ = false;
    needs_fade_in_ = true;
    fade_in_alpha_ = fade_out_alpha_ = 0.0f;
    fade_mode_ = 0;
    state_step_ = 0;
}

void TitleMenu::StartFade(bool fade_in) {
    if (fade_in) {
        fade_mode_ = 1;
        fade_in_alpha_ = 0.0f;
    } else {
        fade_mode_ = 2;
        fade_out_alpha_ = 1.0f;
    }
}

bool TitleMenu::CursorIn(int top, int bottom) const {
    return mouse_->x > 135 && mouse_->x < 200 && mouse_->y > top && mouse_->y < bottom;
}

bool TitleMenu::LeftClickIn(int top, int bottom) const {
    return mouse_->LeftPressed() && CursorIn(top, bottom);
}

int TitleMenu::Update() {
    if (fade_mode_ == 1) {
        // Each fade moves its alpha by 0.01 per Update and returns early, so about 100 frames pass
        // without any input being read.
        fade_in_alpha_ += 0.01f;
        if (fade_in_alpha_ > 1.0f) {
            fade_mode_ = 0;
        }
        return 0;
    }
    if (fade_mode_ == 2) {
        fade_out_alpha_ -= 0.01f;
        if (fade_out_alpha_ < 0.0f) {
            // state_step_ is 1 only after the slide ends, so this line is the only path from state
            // 1 to 2.
            state_ += state_step_;
            fade_mode_ = 0;
        }
        return 0;
    }
    if (state_ == 2) {
        // Draw leaves the global tint at the last fade-out alpha, near zero, so the tint is
        // restored to opaque before control goes back.
        engine_->SetGlobalTint(1.0f, 1.0f, 1.0f, 1.0f);
        return 1;
    }
    if (state_ != 1) {
        return 0;
    }
    if (needs_fade_in_) {
        needs_fade_in_ = false;
        StartFade(true);
        state_step_ = 0;
    }
    if (confirmed_) {
        // The bar first moves left, then speeds right. After n updates slide_x_ is -10n +
        // n(n-1)/2, which first exceeds 256 at n = 36 (270).
        slide_x_ += slide_speed_;
        slide_speed_ += 1.0f;
        if (slide_x_ > 256.0f) {
            StartFade(false);
            state_step_ = 1;
        }
        return 0;
    }
    // flip_ only grows, in steps of 10, and wraps at 360, so either switch takes 18 steps: from 0
    // to 180, or from 180 through 350 back to 0.
    if ((!practice_ && flip_ != 0) || (practice_ && flip_ != 180)) {
        flip_ += 10;
        if (flip_ >= 360) {
            flip_ = 0;
        }
    }
    if (practice_) {
        if (keyboard_->Pressed(platform::kVkDown) || LeftClickIn(kDownTop, kDownBottom)) {
            // Down wraps 0 to 9 and up wraps 9 to 0. The early return keeps the same key or click
            // from also toggling or confirming.
            stage_choice_ = stage_choice_ == 0 ? 9 : stage_choice_ - 1;
            return 0;
        }
        if (keyboard_->Pressed(platform::kVkUp) || LeftClickIn(kUpTop, kUpBottom)) {
            stage_choice_ = stage_choice_ == 9 ? 0 : stage_choice_ + 1;
            return 0;
        }
    }
    if (keyboard_->Pressed(platform::kVkRight) || keyboard_->Pressed(platform::kVkLeft) ||
        mouse_->RightPressed()) {
        practice_ = !practice_;
    }
    // Any left click outside the arrow boxes confirms, even in the middle of a flip. IsPractice
    // then reports practice_ as it stands at that moment.
    if (keyboard_->Pressed(platform::kVkReturn) || mouse_->LeftPressed()) {
        confirmed_ = true;
    }
    return 0;
}

void TitleMenu::Draw() {
    if (fade_mode_ == 1) {
        engine_->SetGlobalTint(1.0f, 1.0f, 1.0f, fade_in_alpha_);
    } else if (fade_mode_ == 2) {
        engine_->SetGlobalTint(1.0f, 1.0f, 1.0f, fade_out_alpha_);
    }
    if (state_ == 1 || state_ == 2) {
        engine_->DrawSprite(0, 0, 0, 0, 640, 640, 1.0f, 1.0f, 0, back_);
    }
    if (state_ == 1) {
        engine_->DrawSprite(static_cast<int>(slide_x_ + 414.0f), 200, 0, 0, 512, 512, 1.0f, 1.0f,
                            flip_, bar_);
        const int panel = flip_ >= 90 && flip_ <= 270 ? panel_practice_ : panel_run_;
        // q is 256 when flip_ is 0 or 180 and 0 at 90 or 270 (128 at 45), so the panel rises to y
        // = -256 as it turns edge-on and comes back showing the other face.
        const int q = 256 * std::abs(90 - flip_ % 180) / 90;
        engine_->DrawSprite(30, static_cast<int>(static_cast<float>(q - 256) - slide_x_), 0, 0, 256,
                            256, 1.0f, 1.0f, 0, panel);
        // The chooser appears only once the flip has settled on practice and nothing has been
        // confirmed yet.
        if (practice_ && !confirmed_ && flip_ == 180) {
            engine_->SetFont(nullptr, 24);
            engine_->SetTextColour(255, 255, 255, 255);
            engine_->DrawText(std::to_string(stage_choice_ + 1), 160, 178);
            engine_->SetTextureTint(arrow_, 1.0f, 1.0f, 1.0f,
                                    CursorIn(kDownTop, kDownBottom) ? 1.0f : 0.5f);
            engine_->DrawSprite(135, 190, 0, 0, 64, 64, 1.0f, 1.0f, 270, arrow_);
            engine_->SetTextureTint(arrow_, 1.0f, 1.0f, 1.0f,
                                    CursorIn(kUpTop, kUpBottom) ? 1.0f : 0.5f);
            engine_->DrawSprite(135, 130, 0, 0, 64, 64, 1.0f, 1.0f, 90, arrow_);
        }
    }
    engine_->DrawSprite(mouse_->x - 16, mouse_->y - 16, 0, 0, 32, 32, 1.0f, 1.0f, cursor_spin_,
                        cursor_);
    cursor_spin_ += 3;
    // The spin goes three degrees per Draw, so the reset happens at 363, not at 360.
    if (cursor_spin_ > 360) {
        cursor_spin_ = 0;
    }
}

}  // namespace quorvane
