#pragma once
// SDL scan codes to virtual keys (by key position, US layout).
#include <SDL.h>

namespace platform::sdl {

struct KeyMapping {
    int virtual_key = 0;  // 0: a key the games cannot see
    int scan_code = 0;    // set-1 scan code
    bool extended = false;
};

KeyMapping MapKey(SDL_Scancode code);

}  // namespace platform::sdl
