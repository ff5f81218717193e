#pragma once
// The states the program builds by type number.
#include "scene_state.h"

namespace veldris {

// 0 blend test, 1 quad test, 2 battle, 3 result, 4 title (the first state); null for any
// other type. The state is not initialised.
SceneState* SceneStateFactory(int type);

}  // namespace veldris
