#pragma once
// Test support: one run's stage step and explosion pass driven frame by frame on the test's own
// thread, the enemy passes of the Play frame without the rest of it (no device: draws do nothing).
#include <cstdint>
#include <memory>

#include "run_state.h"

namespace telvo::testing {

class StageRun {
  public:
    explicit StageRun(std::int32_t stage);

    RunState& State() { return *run_; }
    EnemyTable& Enemies() { return run_->tables.enemies; }
    StageState& Stage() { return run_->stage; }
    std::int32_t Frame() const { return run_->tables.player.stage_frame; }

    // One Play frame's enemy passes: the stage step, then the explosion pass.
    void Step();
    // Steps until the stage frame is `frame` (the frame counter can jump, so at most `limit`).
    void StepTo(std::int32_t frame, int limit = 5000);

    // Live bullets (types 1..99) of one enemy's ring.
    int LiveBullets(int slot) const;
    int Sounds(SoundId id) const { return run_->sounds.Starts(id); }

  private:
    std::unique_ptr<RunState> run_;
};

}  // namespace telvo::testing
