#pragma once
// The frame loop of the framework games: pump one message or run a pass of 16 ms steps
// (step_planner.h), until the window is destroyed, an update asks to quit or Escape is held at
// the end of a pass.
#include "framework/application.h"

namespace framework {

void MainLoop(LoopClient& client, const LoopOptions& options = {});

}  // namespace framework
