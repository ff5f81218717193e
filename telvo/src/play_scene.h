#pragma once
// The Play scene: one frame runs the enemies, the player, the weapons, the enemy bullets, the
// shots, the explosions, the bomb flash, the hit resolution and the panel, in that order.
#include <functional>

namespace telvo {

struct RunState;

void RunPlayScene(RunState& run);

// Tests: called after each of the frame's eight steps (1..8), e.g. to poll keys in between.
using PlayStepHook = std::function<void(RunState& run, int step)>;
void SetPlayStepHook(PlayStepHook hook);

}  // namespace telvo
