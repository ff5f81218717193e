#pragma once
// The system pointer seen from the game window: read it in client pixels, move it back.
#include "platform/frame.h"
#include "pointer_sample.h"

namespace tirowan {

// The pointer in the window's client coordinates (not clamped) and the left button's state
// right now.
PointerSample ReadPointer(platform::WindowHandle window);

// Moves the system pointer to a client point of the window. Where the desktop refuses to move
// the pointer this quietly does nothing.
void MovePointerTo(platform::WindowHandle window, int x, int y);

}  // namespace tirowan
