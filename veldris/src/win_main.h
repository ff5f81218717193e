#pragma once
// Veldris's program entry: the window, the device, the director and the frame loop.
#include <functional>

#include "platform/window.h"
#include "scene_state.h"

namespace veldris {

inline constexpr const char* kWindowTitle = "Veldris";

// 0 after the window was closed; 1 after "Failed Initting" (no device could be created).
int WinMain(platform::InstanceHandle instance);

// WinMain with the states a test hands the director.
int RunVeldris(platform::InstanceHandle instance, StateFactory factory);

// Called after every pass's present with the state then current, for the program's tests.
using PassHook = std::function<void(SceneState* current)>;
void SetPassHook(PassHook hook);

}  // namespace veldris
