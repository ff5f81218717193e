#include "sdl/lost_display.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>

#include "platform/fs.h"

namespace platform::sdl {
namespace {

// Written before the handler can run; read only there.
std::string lost_line;

[[noreturn]] void EndLost() {
    static std::atomic_flag ending = ATOMIC_FLAG_INIT;
    if (ending.test_and_set()) {
        for (;;) {  // another thread is ending the process
            pause();
        }
    }
    // A save cut off between its temporary and its rename would leave nothing half-written
    // (the old file stays), but a finished record is let land; a stuck disk does not hold the
    // end up for long.
    const SaveHold saves(std::chrono::seconds(5));
    const ssize_t written = write(STDERR_FILENO, lost_line.data(), lost_line.size());
    static_cast<void>(written);
    _exit(1);
}

// Xlib's IO error handler: called on whichever thread found the connection gone, which may not
// return to Xlib.
int OnIOError(Display* /*display*/) {
    EndLost();
}

}  // namespace

void EndOnLostDisplay(const std::string& program) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) {
        return;
    }
    lost_line = program + ": the display connection was lost\n";
    // SDL leaves Xlib's default handler in place (it prints its own lines and calls exit), and
    // does not set it again when video starts anew.
    XSetIOErrorHandler(OnIOError);
}

}  // namespace platform::sdl
