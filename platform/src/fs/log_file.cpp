#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "fs/write_rules.h"
#include "platform/fs.h"

namespace platform {
namespace {

std::string SystemWords(int error) {
    return std::generic_category().message(error);
}

// Why the file at path, found as st, is no log to write over; empty when it may be.
std::string Refusal(const std::string& path, const struct stat& st) {
    if (!S_ISREG(st.st_mode)) {
        return "not a regular file";
    }
    if (ReadOnly(path, st)) {
        return "the file is read-only; left as it is";
    }
    return {};
}

// Why the open of path failed with error: the file there refused, when that is the cause (a
// FIFO with no reader, a folder, a file the user may not write), else the system's words.
std::string OpenFailure(const std::string& path, int error) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) {
        if (std::string why = Refusal(path, st); !why.empty()) {
            return why;
        }
    }
    return SystemWords(error);
}

}  // namespace

std::FILE* OpenLogFile(std::string_view game_path) {
    const std::string path = GamePath(game_path);
    const auto refuse = [&path](const std::string& why) -> std::FILE* {
        ReportNotSaved(path, why);
        return nullptr;
    };
    if (path.empty()) {
        return refuse(SystemWords(ENOENT));
    }
    // Not truncated here: the file is emptied only once it is known to be one to write over.
    // O_NONBLOCK keeps a FIFO from holding the open; a regular file ignores it.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        return refuse(OpenFailure(path, errno));
    }
    struct stat st {};
    std::string why = fstat(fd, &st) != 0 ? SystemWords(errno) : Refusal(path, st);
    if (why.empty() && ftruncate(fd, 0) != 0) {
        why = SystemWords(errno);
    }
    std::FILE* file = why.empty() ? fdopen(fd, "wb") : nullptr;
    if (file == nullptr) {
        if (why.empty()) {
            why = SystemWords(errno);
        }
        close(fd);
        return refuse(why);
    }
    return file;
}

}  // namespace platform
