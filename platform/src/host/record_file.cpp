#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>

#include "platform/fs.h"

namespace platform {
namespace {

// One line per over-size file, however often it is read (a settings read makes 20 calls).
void ReportOversize(const std::string& path) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    const std::lock_guard<std::mutex> lock(mutex);
    if (reported.insert(path).second) {
        std::fprintf(stderr, "%s: over %zu bytes, not read\n", path.c_str(), kRecordFileMaxBytes);
    }
}

// Reads to the end, but never more than kRecordFileMaxBytes + 1 bytes (the file may grow).
bool ReadBounded(int fd, std::size_t expected, std::string* contents) {
    contents->resize(std::min(expected, kRecordFileMaxBytes) + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == contents->size()) {
            if (used > kRecordFileMaxBytes) {
                return true;  // the caller sees the size
            }
            contents->resize(std::min(used * 2, kRecordFileMaxBytes + 1));
        }
        const ssize_t n = read(fd, contents->data() + used, contents->size() - used);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            contents->resize(used);
            return true;
        }
        used += static_cast<std::size_t>(n);
    }
}

}  // namespace

RecordRead ReadRecordFile(std::string_view path_in, std::string* contents) {
    contents->clear();
    const std::string path = GamePath(path_in);
    if (path.empty()) {
        return RecordRead::kMissing;
    }
    // Non-blocking, so that a FIFO in the file's place cannot hold the open.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return errno == ENOENT || errno == ENOTDIR ? RecordRead::kMissing : RecordRead::kUnreadable;
    }
    struct stat st {};
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const bool oversize = ok && static_cast<std::uintmax_t>(st.st_size) > kRecordFileMaxBytes;
    ok = ok && !oversize && ReadBounded(fd, static_cast<std::size_t>(st.st_size), contents);
    close(fd);
    if (oversize || (ok && contents->size() > kRecordFileMaxBytes)) {
        contents->clear();
        ReportOversize(path);
        return RecordRead::kOversize;
    }
    if (!ok) {
        contents->clear();
        return RecordRead::kUnreadable;
    }
    return RecordRead::kRead;
}

bool ReplaceRecordFile(std::string_view path, std::string_view contents) {
    if (contents.size() > kRecordFileMaxBytes) {
        return false;
    }
    struct stat st {};
    if (stat(GamePath(path).c_str(), &st) == 0 &&
        static_cast<std::uintmax_t>(st.st_size) > kRecordFileMaxBytes) {
        return false;
    }
    return ReplaceFileAtomically(path, contents);
}

}  // namespace platform
