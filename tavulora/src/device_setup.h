#pragma once
// The game's render device: a 640 x 480 R5G6B5 back buffer with a D16 depth buffer, flipped,
// windowed, at the default interval (Present waits for the next retrace).
#include "platform/gfx/device.h"
#include "platform/window.h"

namespace tavulora {

platform::gfx::PresentParameters GamePresentParameters(platform::WindowHandle window);

// HAL with hardware vertex processing, then HAL with software, then the reference rasteriser;
// null when all three fail.
platform::gfx::Device* CreateGameDevice(platform::gfx::Direct3D* d3d, platform::WindowHandle window,
                                        platform::gfx::PresentParameters* params);

}  // namespace tavulora
