#pragma once
// The X server going away under a running program (the server ends, a forwarded connection
// drops). Xlib then calls its IO error handler and ends the process with exit(), which runs the
// static destructors while other threads still run (a joinable std::thread among them aborts the
// process). Here the program ends instead with one line and status 1, without unwinding.
#include <string>

namespace platform::sdl {

// Once SDL video runs on the X11 driver, a lost connection ends the process: saves in progress
// are let finish (platform/fs.h), "<program>: the display connection was lost" goes to stderr
// and the process ends with status 1. Nothing on other drivers.
void EndOnLostDisplay(const std::string& program);

}  // namespace platform::sdl
