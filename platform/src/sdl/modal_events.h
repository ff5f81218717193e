#pragma once
// What the host's modal windows (message boxes, dialogs) share about SDL events.
#include <SDL.h>

namespace platform::sdl {

// Input is polled: SDL's blocking wait wakes itself with an X event sent to a window that may
// be gone by then, a fatal error on X11.
inline constexpr Uint32 kPollMs = 2;

inline bool IsInputEvent(Uint32 type) {
    return (type >= SDL_KEYDOWN && type < SDL_JOYAXISMOTION) || type == SDL_TEXTEDITING ||
           type == SDL_TEXTINPUT;
}

inline Uint32 EventWindowId(const SDL_Event& e) {
    switch (e.type) {
        case SDL_WINDOWEVENT:
            return e.window.windowID;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return e.key.windowID;
        case SDL_TEXTINPUT:
            return e.text.windowID;
        case SDL_TEXTEDITING:
            return e.edit.windowID;
        case SDL_MOUSEMOTION:
            return e.motion.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return e.button.windowID;
        case SDL_MOUSEWHEEL:
            return e.wheel.windowID;
        default:
            return 0;
    }
}

}  // namespace platform::sdl
