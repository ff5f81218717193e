#pragma once
// Which SDL video drivers the process may start: only those that show a window to a person.
#include <string>

namespace platform::sdl {

// Unless the user chose a driver (SDL_VIDEODRIVER), limits SDL's video start to the display
// drivers that can reach a display: without one the start fails instead of falling back to an
// invisible off-screen driver, so a program says it has no display and ends. Wayland is left out
// when it has no socket to look for (its client library would complain on stderr).
void ChooseDisplayDrivers();

// Why the video start failed, for a person: SDL's reason, and what is missing when no display
// is named in the environment.
std::string VideoStartError();

}  // namespace platform::sdl
