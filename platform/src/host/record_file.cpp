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

}  // namespace

RecordRead ReadRecordFile(std::string_view path, std::string* contents) {
    const RecordRead result = ReadDataFile(path, kRecordFileMaxBytes, contents);
    if (result == RecordRead::kTooLarge) {
        ReportOversize(GamePath(path));
    }
    return result;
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
