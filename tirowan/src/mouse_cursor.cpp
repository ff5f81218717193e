/*
 * Each frame, clamps the pointer to the picture, moves the system pointer there and draws the
 * cursor picture at that point.
 */
#include "mouse_cursor.h"

#include "pointer.h"

namespace tirowan {

CursorPoint ClampToPicture(int x, int y) {
    CursorPoint p{x, y};
    // Both edges clamp inclusively: (-5, 500) becomes (0, 480), and (640, 0) stays as it is.
    if (p.x <= 0) {
        p.x = 0;
    } else if (p.x >= 640) {
        p.x = 640;
    }
    if (p.y <= 0) {
        p.y = 0;
    } else if (p.y >= 480) {
        p.y = 480;
    }
    return p;
}

int MouseCursor::Load(framework::GraphicsSystem* graphics, platform::WindowHandle window) {
    graphics_ = graphics;
    window_ = window;
    sprite_.LoadTexture(graphics->GetDevice(), "data\\cursor.png");
    sprite_.SetTextureSize(64, 64);
    return 0;
}

int MouseCursor::Draw() {
    const PointerSample pointer = ReadPointer(window_);
    const CursorPoint p = ClampToPicture(static_cast<int>(pointer.x), static_cast<int>(pointer.y));
    MovePointerTo(window_, p.x, p.y);
    sprite_.DrawWhole(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f, 64.0f, 64.0f);
    return 0;
}

}  // namespace tirowan
