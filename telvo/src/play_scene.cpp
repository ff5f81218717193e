/*
 * Runs one Play frame as a fixed sequence of calls. An optional test hook can observe the state
 * between the calls.
 */
#include "play_scene.h"

#include <mutex>

#include "enemy_bullets.h"
#include "enemy_step.h"
#include "player_shots.h"
#include "player_steps.h"
#include "run_state.h"
#include "weapons.h"

namespace telvo {

namespace {

// Empty by default, and then AfterStep does nothing.
PlayStepHook g_step_hook;

void AfterStep(RunState& run, int step) {
    if (g_step_hook) {
        g_step_hook(run, step);
    }
}

}  // namespace

void SetPlayStepHook(PlayStepHook hook) {
    g_step_hook = std::move(hook);
}

void RunPlayScene(RunState& run) {
    RunStageStep(run);
    AfterStep(run, 1);
    {
        // The key poll leaves the latches alone from the movement to the end of the weapons.
        std::lock_guard busy(run.input_busy);
        MovePlayerAndTriggerBomb(run);
        // The step-2 hook runs while the lock is still held, so a key poll made from it finds the
        // latches busy.
        AfterStep(run, 2);
        RunWeapons(run);
    }
    // From step 3 on, the frame runs without the input lock.
    AfterStep(run, 3);
    DrawPlayer(run);
    AfterStep(run, 4);
    StepEnemyBullets(run);
    AfterStep(run, 5);
    StepPlayerShots(run);
    AfterStep(run, 6);
    StepExplosions(run);
    AfterStep(run, 7);
    RunBombFlash(run);
    ResolvePlayerHit(run);
    DrawStatusPanel(run);
    AfterStep(run, 8);
}

}  // namespace telvo
