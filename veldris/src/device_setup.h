#pragma once
// The game's render device, as the program, the tests and the benchmarks create it.
#include "platform/frame.h"
#include "platform/gfx/device.h"

namespace veldris {

// A device on `window` (none in tests and benchmarks) with a windowed `width` x `height` back
// buffer in the display's format and a D16 depth buffer: hardware, then software vertex
// processing, then the reference device. `params`, when given, receives the presentation the
// device was made with, for Reset. Null when no device can be made.
platform::gfx::Device* CreateGameDevice(platform::gfx::Direct3D* d3d, platform::WindowHandle window,
                                        platform::gfx::PresentParameters* params = nullptr,
                                        int width = 640, int height = 480);

}  // namespace veldris
