#pragma once
// Windows destroyed by another client of the X server (as `xdotool windowclose` does). Every
// later request on such a window comes back as an X error, which Xlib's default handler answers
// by ending the process; here those errors are taken in, and the destruction is noticed, so that
// the window's owner can treat the window as closed and stop drawing into it.
#include <SDL.h>

namespace platform::sdl {

// Starts watching once SDL video runs; again after SDL video has been started anew. Nothing on
// other drivers than X11. The first call after SDL's events start empties SDL's queue (SDL does
// so when its event filter is set); later calls leave queued events alone.
void WatchForLostWindows();

// Watches `window`, just made, from now until DestroyWindow.
void TrackWindow(SDL_Window* window);

// Whether the system window behind `window` (tracked) has been destroyed from outside.
bool WindowLost(SDL_Window* window);

// SDL_DestroyWindow, also for a lost window. For that one it then waits for the server's
// answers to what the destruction sent, so that their errors arrive while the handler here is in
// place, not the one SDL puts back when video ends.
void DestroyWindow(SDL_Window* window);

}  // namespace platform::sdl
