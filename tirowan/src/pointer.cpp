/*
 * Converts the system pointer between screen coordinates and the window's client coordinates.
 */
#include "pointer.h"

#include "platform/keys.h"
#include "platform/window.h"

namespace tirowan {

PointerSample ReadPointer(platform::WindowHandle window) {
    platform::Point p;
    platform::GetCursorPos(&p);
    platform::ScreenToClient(window, &p);
    PointerSample sample;
    sample.x = p.x;
    sample.y = p.y;
    // Only the high bit is tested, which marks the button as held now.
    sample.left_down = (platform::GetAsyncKeyState(platform::kVkLButton) & 0x8000) != 0;
    return sample;
}

void MovePointerTo(platform::WindowHandle window, int x, int y) {
    platform::Point p{x, y};
    platform::ClientToScreen(window, &p);
    platform::SetCursorPos(p.x, p.y);
}

}  // namespace tirowan
