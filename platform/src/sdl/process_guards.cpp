#include "sdl/process_guards.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace platform::sdl {

void OpenClosedStandardDescriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened < 0) {
            opened = open("/", O_PATH | O_DIRECTORY);
        }
        // The lowest free number is taken, and the ones below are open: it is fd.
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

void IgnoreFileSizeSignal() {
    signal(SIGXFSZ, SIG_IGN);
}

}  // namespace platform::sdl
