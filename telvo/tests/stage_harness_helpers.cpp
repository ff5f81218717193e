/*
 * Builds a fresh run for one stage with silent audio, filled trig tables, random seed 1 and the
 * player running at (240, 400). Each step is the stage step followed by the explosion pass. StepTo
 * stops when the frame matches or after `limit` steps.
 */
#include <gtest/gtest.h>

#include "enemy_step.h"
#include "platform/audio/output.h"
#include "platform/crt.h"
#include "stage_harness.h"

namespace telvo::testing {

StageRun::StageRun(std::int32_t stage) {
    platform::audio::SelectBackend(platform::audio::Backend::kSilent);
    run_ = std::make_unique<RunState>();
    FillTrigTables(run_->trig);
    platform::crt::srand(1);
    PlayerState& p = run_->tables.player;
    p.stage = stage;
    p.running = 1;
    p.x = 240.0f;
    p.y = 400.0f;
}

void StageRun::Step() {
    RunStageStep(*run_);
    StepExplosions(*run_);
}

void StageRun::StepTo(std::int32_t frame, int limit) {
    // Only a target below one million is reported as already passed, so a target at or above the
    // jumped counter is never rejected.
    if (Frame() > frame && frame < 1000000) {
        ADD_FAILURE() << "already at frame " << Frame() << ", past " << frame;
        return;
    }
    for (int i = 0; i < limit && Frame() != frame; ++i) {
        Step();
    }
}

int StageRun::LiveBullets(int slot) const {
    int live = 0;
    for (const std::int32_t type :
         run_->tables.enemy_bullets->type[static_cast<std::size_t>(slot)]) {
        live += type >= 1 && type <= 99 ? 1 : 0;
    }
    return live;
}

}  // namespace telvo::testing
