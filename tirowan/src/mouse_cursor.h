#pragma once
// The game's own pointer picture. Every frame it also moves the system pointer back inside the
// 640 x 480 picture, so the pointer cannot leave a windowed game.
#include "framework/graphics_system.h"
#include "framework/sprite.h"

namespace tirowan {

struct CursorPoint {
    int x = 0;
    int y = 0;
};

// The pointer clamped to 0..640 x 0..480 (the far edges included).
CursorPoint ClampToPicture(int x, int y);

class MouseCursor {
  public:
    int Load(framework::GraphicsSystem* graphics, platform::WindowHandle window);
    // Clamps and moves the system pointer, then draws the picture with its top-left corner on it.
    int Draw();

  private:
    framework::Sprite sprite_;
    framework::GraphicsSystem* graphics_ = nullptr;
    platform::WindowHandle window_ = nullptr;
};

}  // namespace tirowan
