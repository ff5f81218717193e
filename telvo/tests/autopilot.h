#pragma once
// Test support, not part of the game: a player for whole runs. Every frame it reads the enemy
// bullet pool and the enemy table, and presses the arrow keys of the move that keeps the player
// clear of the bullets of the next frames, preferring to stand under an enemy with Z held; with
// no way out it sets off a bomb.
#include <array>

#include "program_harness.h"

namespace telvo::testing {

class Autopilot {
  public:
    // Called from the frame hook of a Play frame.
    void Drive(ProgramRun& run, const RunState& state);
    // Lets every key go (between runs).
    void ReleaseAll(ProgramRun& run);

  private:
    void Hold(ProgramRun& run, int index, bool down);
    std::array<bool, 6> held_{};  // left, right, up, down, Z, X
    int bomb_frames_ = 0;
};

// Test fixture for boss fights: lowers each boss's hp to its next threshold (the first form to
// its form change, the last to its countdown trigger) and destroys stage 3's mid-boss parts.
void LowerBossHp(RunState& state);

}  // namespace telvo::testing
