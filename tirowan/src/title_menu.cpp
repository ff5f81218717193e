/*
 * The title screen's state machine. Enter scatters the drifters and opens the main menu. Each
 * Update moves and bounces the drifters. It then hit-tests the pointer against the boxes for the
 * current state and returns an Outcome for TitleScene to act on. A START click opens the question.
 * A YES or NO click starts a fade. When the fade completes, YES opens the introduction and NO
 * starts a round. step_ counts 0 to 359 and drives the logo animation.
 */
#include "title_menu.h"

#include "framework/random_range.h"

namespace tirowan {
namespace {

// Boxes include their edges.
bool InBox(int x, int y, int left, int right, int top, int bottom) {
    // Both edges count, so the START box spans 121 pixels wide, 250 to 370.
    return x >= left && x <= right && y >= top && y <= bottom;
}

// The boxes' top-left corners match where TitleScene draws each label.
int MainMenuItemAt(int x, int y) {
    if (InBox(x, y, 250, 370, 250, 282)) {
        return 1;  // START
    }
    if (InBox(x, y, 230, 400, 310, 332)) {
        return 2;  // RANKING
    }
    if (InBox(x, y, 260, 350, 370, 402)) {
        return 3;  // EXIT
    }
    return 0;
}

int AnswerAt(int x, int y) {
    if (InBox(x, y, 270, 350, 310, 332)) {
        return 1;  // YES
    }
    if (InBox(x, y, 280, 350, 370, 402)) {
        return 2;  // NO
    }
    return 0;
}

}  // namespace

void TitleMenu::Enter() {
    step_ = 0;
    for (Drifter& d : drifters_) {
        d.x = framework::RandomRange(0, 640);
        d.y = framework::RandomRange(0, 480);
        // Each velocity component lies between -1 and 1, so a drifter moves at most about 1.4
        // pixels per step.
        d.vx = framework::RandomRange(-1, 1);
        d.vy = framework::RandomRange(-1, 1);
    }
    state_ = kMainMenu;
}

TitleMenu::Outcome TitleMenu::Update(int mouse_x, int mouse_y, bool left_down) {
    for (Drifter& d : drifters_) {
        d.x += d.vx;
        // Only the velocity flips at an edge; the position is not clamped, so a drifter may step
        // just past 0 or 640 before turning back.
        if (d.x <= 0 || d.x >= 640) {
            d.vx = -d.vx;
        }
        d.y += d.vy;
        if (d.y <= 0 || d.y >= 480) {
            d.vy = -d.vy;
        }
    }

    Outcome outcome = kStay;
    if (state_ == kMainMenu) {
        selection_ = MainMenuItemAt(mouse_x, mouse_y);
        // left_down is the button's state, not a click edge, so RANKING is reported on every step
        // the button is held inside its box.
        if (left_down) {
            if (selection_ == 1) {
                state_ = kQuestion;
            } else if (selection_ == 2) {
                outcome = kOpenRanking;
            } else if (selection_ == 3) {
                // Quitting returns at once, skipping the step_ advance below.
                return kQuit;
            }
        }
    } else if (state_ == kQuestion) {
        selection_ = AnswerAt(mouse_x, mouse_y);
        // selection_ keeps 1 (YES) or 2 (NO) through the fade for the choice below.
        if (left_down && selection_ != 0) {
            state_ = kFadingOut;
            fade_ = 0;
        }
    } else if (state_ == kFadingOut) {
        // At 2 per step, fade_ passes 255 on the 128th step, at 256. From then on the outcome is
        // reported on every step.
        fade_ += 2;
        if (fade_ >= 255) {
            outcome = selection_ == 1 ? kOpenIntro : kStartRound;
        }
    }

    // Wrapping at 360 lets step_ serve directly as an angle in degrees.
    if (++step_ == 360) {
        step_ = 0;
    }
    return outcome;
}

}  // namespace tirowan
