#pragma once
// The game thread: one frame after another at the rate of ThreadParams until the window is gone.
#include "run_state.h"

namespace telvo {

// Returns 1 when the window no longer exists.
int GameThreadProc(RunState& run);

// The Loading scene: out.bmp's pixel (1, 0) over the screen, then loading.bmp, into the memory
// picture. A picture that did not load draws nothing.
void DrawLoadingScene(RunState& run, platform::gdi::DcHandle own_dc);

}  // namespace telvo
