/*
 * Drives the screen fades and what follows them. StartRequestedFade gives a requested fade its
 * window, then DrawAndAdvanceFade draws that 4-texel window of the blackout strip and slides it 4
 * each frame: fading out from 0-3 takes 16 frames to reach 60-63, and fading in covers the same
 * windows in reverse. RunPendingAction then runs the action number left pending, and actions can
 * chain. Action 8 starts a run, 10 fades in, and 9 arms a 1500 delay. When RunDelayTimer sees that
 * delay expire it sets 11, which arms a 1000 delay whose expiry sets 12, and 12 sets the player
 * running.
 */
#include "transitions.h"

#include "enemy_step.h"
#include "graphics.h"
#include "run_state.h"

namespace telvo {

void ResetRunTables(RunState& run) {
    ClearRunTables(run.tables);
    ResetStageState(run);
    run.transition_lock = 0;
    run.transition.pending_action = 0;
    run.transition.fade_state = kFadeNone;
}

void StartNewRun(RunState& run) {
    SetUpRunTables(run.tables);
    run.scene_id = kScenePlay;
}

namespace {

// Draws the window the fade-in starts from, so the screen stays covered on the frame the scene
// changes.
void DrawCover(RunState& run) {
    DrawFadeWindow(run.graphics, 60, 63);
}

}  // namespace

void RunPendingAction(RunState& run) {
    Transition& t = run.transition;
    switch (t.pending_action) {
        case 2:
            run.transition_lock = 0;
            run.tables.description_panel = 0;
            t.pending_action = 0;
            break;
        case 7:
            DrawCover(run);
            run.scene_id = kSceneCharacterSelect;
            run.tables.description_panel = 0;
            t.pending_action = 2;
            t.fade_state = kFadeStartIn;
            break;
        case 8:
            DrawCover(run);
            StartNewRun(run);
            run.transition_lock = 1;
            run.tables.description_panel = 0;
            t.pending_action = 10;  // the fade stays done, so action 10 runs next frame
            break;
        case 10:
            DrawCover(run);
            t.pending_action = 9;
            run.transition_lock = 0;
            t.fade_state = kFadeStartIn;
            break;
        case 9:
            t.delay = {1, 0, 4, 1500};
            t.pending_action = 0;
            run.tables.description_panel = 0;
            break;
        case 11:
            t.delay = {1, 0, 5, 1000};
            t.pending_action = 13;
            break;
        case 12:
            t.pending_action = 0;
            run.tables.player.running = 1;
            break;
        case 100:
        case 101: {
            // Action 100 leads to the stage-clear scene and 101 to game over; both clear the run
            // tables and fade in, then action 2 unlocks the transition.
            const bool cleared = t.pending_action == 100;
            DrawCover(run);
            ResetRunTables(run);
            run.scene_id = cleared ? kSceneStageClear : kSceneGameOver;
            run.transition_lock = 0;
            t.pending_action = 2;
            t.fade_state = kFadeStartIn;
            break;
        }
        default:  // 0 and 13: nothing
            break;
    }
}

void StartRequestedFade(Transition& t) {
    if (t.fade_state == kFadeStartOut) {
        t.fade_left = 0;
        t.fade_right = 3;
        t.fade_darkening = 1;
        t.fade_state = kFading;
    } else if (t.fade_state == kFadeStartIn) {
        t.fade_left = 60;
        t.fade_right = 63;
        t.fade_darkening = 0;
        t.fade_state = kFading;
    }
}

void DrawFadeWindow(Graphics& graphics, std::int32_t left, std::int32_t right) {
    graphics.DrawSprite(Slot::Blackout, {left, 0, right, 31}, 0.0f, 0.0f, &kFadeScale);
}

void DrawAndAdvanceFade(RunState& run) {
    Transition& t = run.transition;
    DrawFadeWindow(run.graphics, t.fade_left, t.fade_right);
    const int step = t.fade_darkening != 0 ? 4 : -4;
    t.fade_left += step;
    t.fade_right += step;
    // The window stops after the draw of 60-63 when fading out, or of 0-3 when fading in.
    if (t.fade_right >= 67 || t.fade_left <= -4) {
        t.fade_state = kFadeDone;
    }
}

void RunDelayTimer(Transition& t, std::uint32_t frame_time) {
    // The unsigned subtraction gives the elapsed time even if frame_time has wrapped past zero.
    if (t.delay.state == 2 && frame_time - t.delay.start >= t.delay.duration) {
        if (t.delay.kind == 4) {
            t.pending_action = 11;
        } else if (t.delay.kind == 5) {
            t.pending_action = 12;
        }
        t.delay.state = 0;
    }
    // Arming is checked after expiry, so an armed timer only starts counting in this call; a kind
    // other than 4 or 5 expires with no action.
    if (t.delay.state == 1) {
        t.delay.start = frame_time;
        t.delay.state = 2;
    }
}

}  // namespace telvo
