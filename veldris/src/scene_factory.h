#pragma once
// The states the program builds by type number.
#include "scene_state.h"

namespace veldris {

// Type 4 is the first state. Until the title, battle and result screens join it, that first
// state is a black screen that stays until the window closes.
SceneState* SceneStateFactory(int type);

}  // namespace veldris
