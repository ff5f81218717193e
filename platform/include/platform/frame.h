#pragma once
// A finished picture handed from a render device (or a GDI window context) to the host.
#include <cstdint>

namespace platform {

// 32-bit pixels, 0xAARRGGBB in memory order of a uint32_t (alpha ignored when shown).
struct FrameView {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;  // in pixels
};

}  // namespace platform

namespace platform {

struct WindowObject;
using WindowHandle = WindowObject*;  // null means no window

// Hands a finished frame to the host that owns the window; callable from any thread. The host
// copies it and shows the newest frame. Returns false when the window no longer exists.
bool PresentFrame(WindowHandle window, const FrameView& frame);

}  // namespace platform
