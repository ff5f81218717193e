#pragma once
// Tirowan's program entry on whatever host is current: installs the scene factory and runs the
// framework's application in a window titled "Tirowan".
#include "framework/application.h"
#include "platform/window.h"

namespace tirowan {

inline constexpr const char* kWindowTitle = "Tirowan";

// 0 after a normal end (EXIT, Escape or a closed window); 1, with one line on stderr, when the
// window or the graphics device could not be set up.
int WinMain(platform::InstanceHandle instance);

// WinMain with a given application object (replays drive the game through a derived one).
int RunTirowan(platform::InstanceHandle instance, framework::GameApplication& app);

}  // namespace tirowan
