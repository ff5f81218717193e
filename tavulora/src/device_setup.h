#pragma once
// The game's window and render device: the "TEST" class, the "Tavulora" window (640 x 480
// outside, so a smaller client area that the picture is scaled to), and a device with a
// 640 x 480 R5G6B5 back buffer, a D16 depth buffer, flipped, windowed, at the default interval
// (Present waits for the next retrace).
#include "platform/gfx/device.h"
#include "platform/window.h"

namespace tavulora {

inline constexpr const char* kWindowClass = "TEST";
inline constexpr const char* kWindowTitle = "Tavulora";

struct GameDisplay {
    platform::gfx::Direct3D* d3d = nullptr;
    platform::WindowHandle window = nullptr;
    platform::gfx::PresentParameters params;
    platform::gfx::Device* device = nullptr;
};

platform::gfx::PresentParameters GamePresentParameters(platform::WindowHandle window);

// The interface, the window class and window, then the device (HAL with hardware vertex
// processing, HAL with software, the reference rasteriser) with the game's states. False when
// the interface or every device failed; CloseGameDisplay releases whatever was made.
bool OpenGameDisplay(platform::InstanceHandle instance, platform::WindowProc procedure,
                     GameDisplay& display);
void CloseGameDisplay(GameDisplay& display);

}  // namespace tavulora
