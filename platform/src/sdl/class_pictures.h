#pragma once
// A window class's icon and cursor, from the program's resources, on an SDL window.
#include <SDL.h>

#include <string>

namespace platform::sdl {

// Missing or undecodable resources leave SDL's defaults. The cursor's hot spot is its top-left.
void ApplyClassPictures(SDL_Window* window, const std::string& icon, const std::string& cursor);

}  // namespace platform::sdl
