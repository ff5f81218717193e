#pragma once
// The weapons step: Zozi's mode switch, each character's firing counter and volleys, and the
// fireball's fuse and burst. Runs with the input lock held.
namespace telvo {

struct RunState;

void RunWeapons(RunState& run);

}  // namespace telvo
