// What a game process sets up first: closed standard descriptors opened on the null device, so
// that no file or connection opened later takes their numbers.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ordinary_user.h"
#include "sdl/process_guards.h"

namespace {

// 0 when fd is the null device opened with `access` (O_RDONLY, O_WRONLY); else why not.
int IsNullDevice(int fd, int access) {
    struct stat null_device {};
    struct stat opened {};
    if (stat("/dev/null", &null_device) != 0 || fstat(fd, &opened) != 0) {
        return 10 + fd;
    }
    if (!S_ISCHR(opened.st_mode) || opened.st_rdev != null_device.st_rdev) {
        return 20 + fd;
    }
    return (fcntl(fd, F_GETFL) & O_ACCMODE) == access ? 0 : 30 + fd;
}

TEST(StandardDescriptors, ClosedOnesAreOpenedOnTheNullDeviceAndOpenOnesLeftAlone) {
    struct Case {
        const char* name;
        std::vector<int> closed;
    };
    const Case cases[] = {
        {"stderr", {2}},          {"stdin", {0}}, {"stdout and stderr", {1, 2}},
        {"all three", {0, 1, 2}}, {"none", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int code = games_test::ChildRun([&] {
            // Every standard descriptor a pipe first, so an untouched one is told from a reopened
            // one.
            int fds[2];
            if (pipe(fds) != 0) {
                return 1;
            }
            for (int fd = 0; fd <= 2; ++fd) {
                dup2(fd == 0 ? fds[0] : fds[1], fd);
            }
            close(fds[0]);
            close(fds[1]);
            for (const int fd : c.closed) {
                close(fd);
            }
            platform::sdl::OpenClosedStandardDescriptors();
            for (int fd = 0; fd <= 2; ++fd) {
                const bool was_closed =
                    std::find(c.closed.begin(), c.closed.end(), fd) != c.closed.end();
                struct stat st {};
                if (fstat(fd, &st) != 0) {
                    return 2;
                }
                if (!was_closed && !S_ISFIFO(st.st_mode)) {
                    return 3;  // an open one was replaced
                }
                if (was_closed) {
                    if (const int why = IsNullDevice(fd, fd == 0 ? O_RDONLY : O_WRONLY)) {
                        return why;
                    }
                }
            }
            // What opens next, a connection as the display's is, takes a number above them.
            const int socket_fd = socket(AF_UNIX, SOCK_STREAM, 0);
            return socket_fd > STDERR_FILENO ? 0 : 4;
        });
        EXPECT_EQ(code, 0);
    }
}

}  // namespace
