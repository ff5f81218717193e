#pragma once
// The program entry: the "Tavulora" window, the render device, the pictures and the frame loop.
#include <functional>

#include "device_setup.h"
#include "globals.h"
#include "platform/window.h"

namespace tavulora {

// Runs the game on the current host until its window is destroyed; returns 0.
int WinMain(platform::InstanceHandle instance);

// The same with globals the caller owns. after_frame (tests, benchmarks) runs after every frame;
// returning false ends the loop as a destroyed window does.
using FrameObserver = std::function<bool(Globals& g)>;
int RunProgram(platform::InstanceHandle instance, Globals& g, const FrameObserver& after_frame);

platform::LResult MainWindowProc(platform::WindowHandle window, std::uint32_t message,
                                 platform::WParam wparam, platform::LParam lparam);

}  // namespace tavulora
