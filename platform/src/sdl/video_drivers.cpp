#include "sdl/video_drivers.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

namespace platform::sdl {
namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Drivers that never show anything on a screen.
bool ShowsNothing(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// A Wayland client finds its compositor through WAYLAND_SOCKET, an absolute WAYLAND_DISPLAY or
// a socket in XDG_RUNTIME_DIR.
bool WaylandCanConnect() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    return IsSet("WAYLAND_SOCKET") || (display != nullptr && display[0] == '/') ||
           IsSet("XDG_RUNTIME_DIR");
}

}  // namespace

void ChooseDisplayDrivers() {
    if (SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr) {
        return;  // the user's choice, from the environment or a hint
    }
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string_view driver = SDL_GetVideoDriver(i);
        if (ShowsNothing(driver) || (driver == "wayland" && !WaylandCanConnect())) {
            continue;
        }
        if (!drivers.empty()) {
            drivers += ',';
        }
        drivers += driver;
    }
    // With no display driver at all, a name no driver has makes the start fail as well.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.empty() ? "x11" : drivers.c_str());
}

std::string VideoStartError() {
    std::string error = SDL_GetError();
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && !IsSet("WAYLAND_SOCKET")) {
        error += error.empty() ? "" : "; ";
        error += "neither DISPLAY nor WAYLAND_DISPLAY is set";
    }
    return error;
}

}  // namespace platform::sdl
