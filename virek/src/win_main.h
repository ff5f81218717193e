#pragma once
// The program entry: the "V I R E K" window, the game object and the frame loop.
#include "platform/window.h"

namespace virek {

class PaddleGame;

inline constexpr const char* kWindowTitle = "V I R E K";

// Runs the game on the current host. 0 after a normal end; non-zero (with one line on stderr)
// when the window or the graphics could not be set up.
int WinMain(platform::InstanceHandle instance);
// The same with a game object the caller owns (tests observe it while it runs).
int RunGame(platform::InstanceHandle instance, PaddleGame& game);

}  // namespace virek
