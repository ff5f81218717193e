/*
 * Reads a whole file into bytes or a string under a size bound. OpenFile opens the path as
 * GamePath maps it, then refuses anything not a regular file or larger than the bound by its fstat
 * size. ReadBounded reads at most one byte past the bound, so a file that has grown since is still
 * caught. ReadWhole joins the two and leaves the output empty on any failure. InspectDataFile runs
 * the open step alone, so its answer matches ReadDataFile's except for read errors and growth.
 */
#include "fs/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

namespace platform {
namespace {

FileRead Failed(FileRead::Outcome status, std::string why) {
    return {status, std::move(why)};
}

FileRead SystemRefused(int error) {
    // ENOENT and ENOTDIR mean nothing is at the path and give kMissing; any other error gives
    // kUnreadable, each with the system's message.
    const bool missing = error == ENOENT || error == ENOTDIR;
    return Failed(missing ? FileRead::kMissing : FileRead::kUnreadable,
                  std::generic_category().message(error));
}

FileRead OverBound(std::size_t max_bytes) {
    return Failed(FileRead::kTooLarge, "over " + std::to_string(max_bytes) + " bytes");
}

// An open file descriptor, closed when it goes.
class OpenFile {
  public:
    OpenFile() = default;
    ~OpenFile() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    // Opens without waiting and takes only a regular file within max_bytes; *size is its size.
    FileRead Open(std::string_view path_in, std::size_t max_bytes, std::size_t* size) {
        const std::string path = GamePath(path_in);
        // A path that GamePath maps to nothing is reported as a missing file.
        if (path.empty()) {
            return SystemRefused(ENOENT);
        }
        // O_NONBLOCK keeps the open of a FIFO from waiting for a writer, and O_NOCTTY keeps a
        // terminal from becoming the controlling one; the regular-file check below then refuses
        // both.
        fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd_ < 0) {
            return SystemRefused(errno);
        }
        struct stat st {};
        if (fstat(fd_, &st) != 0) {
            return SystemRefused(errno);
        }
        if (!S_ISREG(st.st_mode)) {
            return Failed(FileRead::kUnreadable, "not a regular file");
        }
        // The size is compared as uintmax_t, so a file larger than size_t can hold is still caught
        // here, before the narrowing cast below.
        if (static_cast<std::uintmax_t>(st.st_size) > max_bytes) {
            return OverBound(max_bytes);
        }
        *size = static_cast<std::size_t>(st.st_size);
        return {};
    }
    int fd() const { return fd_; }

  private:
    int fd_ = -1;
};

// Reads to the end, but never more than max_bytes + 1 bytes: the file may have grown since its
// size was taken, and the caller sees the excess. 0, or the error of the failed read.
template <typename Bytes>
int ReadBounded(int fd, std::size_t expected, std::size_t max_bytes, Bytes* out) {
    // One byte past the bound is enough to tell that the file exceeds it.
    const std::size_t cap = max_bytes + 1;
    // The first buffer is one byte larger than the expected size, so the read that meets the end
    // fits without growing: an expected 100 with a bound of 1000 gives 101 bytes.
    out->resize(std::min(expected, max_bytes) + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == out->size()) {
            if (used >= cap) {
                // At the cap, out holds max_bytes + 1 bytes, which ReadWhole reports as too large.
                return 0;
            }
            // Growth doubles, starting at 4096 at least, and never passes the cap: with a bound of
            // 10000, 101 grows to 4096, then 8192, then 10001.
            out->resize(std::min(std::max<std::size_t>(used * 2, 4096), cap));
        }
        const ssize_t n = read(fd, out->data() + used, out->size() - used);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return errno;
        }
        // End of file: out is trimmed to the bytes actually read.
        if (n == 0) {
            out->resize(used);
            return 0;
        }
        used += static_cast<std::size_t>(n);
    }
}

template <typename Bytes>
FileRead ReadWhole(std::string_view path, std::size_t max_bytes, Bytes* out) {
    // Cleared first, so a failure before any read also leaves the output empty.
    out->clear();
    OpenFile file;
    std::size_t size = 0;
    FileRead result = file.Open(path, max_bytes, &size);
    if (result.ok()) {
        if (const int error = ReadBounded(file.fd(), size, max_bytes, out); error != 0) {
            result = Failed(FileRead::kUnreadable, std::generic_category().message(error));
        } else if (out->size() > max_bytes) {
            result = OverBound(max_bytes);
        }
    }
    if (!result.ok()) {
        // shrink_to_fit also gives back a buffer of up to max_bytes + 1 bytes.
        out->clear();
        out->shrink_to_fit();
    }
    return result;
}

}  // namespace

FileRead ReadDataFile(std::string_view path, std::size_t max_bytes,
                      std::vector<std::uint8_t>* out) {
    return ReadWhole(path, max_bytes, out);
}

FileRead ReadDataFile(std::string_view path, std::size_t max_bytes, std::string* out) {
    return ReadWhole(path, max_bytes, out);
}

FileRead InspectDataFile(std::string_view path, std::size_t max_bytes) {
    OpenFile file;
    std::size_t size = 0;
    // size goes unused; the descriptor is closed when file goes out of scope.
    return file.Open(path, max_bytes, &size);
}

}  // namespace platform
