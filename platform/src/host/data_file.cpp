/*
 * Reads a whole file, named by a game path, into bytes or a string under a size limit. Both
 * ReadDataFile overloads use ReadWhole. ReadWhole maps the path, opens it without blocking,
 * rejects non-regular files, checks the stat size, and then reads through ReadBounded. Every
 * result other than kRead leaves out empty. Describe turns a result into text.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/fs.h"

namespace platform {
namespace {

// Reads to the end, but never more than max_bytes + 1 bytes: the file may have grown since its
// size was taken, and the caller sees the excess.
template <typename Bytes>
bool ReadBounded(int fd, std::size_t expected, std::size_t max_bytes, Bytes* out) {
    // Example: with max_bytes 100 and a stat size of 40, the buffer starts at 41. A read of 40
    // followed by a read of 0 gives 40 bytes. If the file grew, the buffer grows to min(max(82,
    // 4096), 101) = 101, and filling it returns 101 bytes.
    const std::size_t cap = max_bytes + 1;
    out->resize(std::min(expected, max_bytes) + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == out->size()) {
            if (used >= cap) {
                return true;
            }
            out->resize(std::min(std::max<std::size_t>(used * 2, 4096), cap));
        }
        const ssize_t n = read(fd, out->data() + used, out->size() - used);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            out->resize(used);
            return true;
        }
        used += static_cast<std::size_t>(n);
    }
}

template <typename Bytes>
FileRead ReadWhole(std::string_view path_in, std::size_t max_bytes, Bytes* out) {
    out->clear();
    const std::string path = GamePath(path_in);
    if (path.empty()) {
        return FileRead::kMissing;
    }
    // O_NONBLOCK keeps the open from waiting on a FIFO or device, which fstat then rejects.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // A missing path or a non-directory component counts as missing; any other open error,
        // such as a permission error, counts as unreadable.
        return errno == ENOENT || errno == ENOTDIR ? FileRead::kMissing : FileRead::kUnreadable;
    }
    FileRead result = FileRead::kRead;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result = FileRead::kUnreadable;
    } else if (static_cast<std::uintmax_t>(st.st_size) > max_bytes) {
        result = FileRead::kTooLarge;
    } else if (!ReadBounded(fd, static_cast<std::size_t>(st.st_size), max_bytes, out)) {
        result = FileRead::kUnreadable;
    } else if (out->size() > max_bytes) {
        result = FileRead::kTooLarge;
    }
    close(fd);
    if (result != FileRead::kRead) {
        // Also frees a buffer that may have grown to max_bytes + 1.
        out->clear();
        out->shrink_to_fit();
    }
    return result;
}

}  // namespace

const char* Describe(FileRead result) {
    switch (result) {
        case FileRead::kRead:
            return "read";
        case FileRead::kMissing:
            return "no such file";
        case FileRead::kUnreadable:
            return "the file cannot be read";
        case FileRead::kTooLarge:
            return "too large";
    }
    // Reached only by an enum value outside the listed cases.
    return "unknown failure";
}

FileRead ReadDataFile(std::string_view path, std::size_t max_bytes,
                      std::vector<std::uint8_t>* out) {
    return ReadWhole(path, max_bytes, out);
}

FileRead ReadDataFile(std::string_view path, std::size_t max_bytes, std::string* out) {
    return ReadWhole(path, max_bytes, out);
}

}  // namespace platform
