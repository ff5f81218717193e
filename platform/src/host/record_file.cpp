/*
 * Reads and replaces small record files under the bound kRecordFileMaxBytes. A read over the bound
 * is reported once per resolved path, however often it recurs. A replace is refused, with a
 * not-saved line, when the new contents exceed the bound or when the file already there is too
 * large or unreadable. Otherwise the replace goes through ReplaceFileAtomically.
 */
#include <cstdio>
#include <mutex>
#include <set>
#include <string>

#include "host/save_report.h"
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
    // ReadDataFile's result passes back unchanged. Only kTooLarge adds a report, keyed by the
    // resolved game path.
    const RecordRead result = ReadDataFile(path, kRecordFileMaxBytes, contents);
    if (result == RecordRead::kTooLarge) {
        ReportOversize(GamePath(path));
    }
    return result;
}

bool RecordReplaceRefused(std::string_view path, FileRead existing) {
    const std::string bound = std::to_string(kRecordFileMaxBytes);
    switch (existing) {
        case FileRead::kRead:
        case FileRead::kMissing:
            return false;
        case FileRead::kTooLarge:
            ReportNotSaved(path, "the file there is over " + bound + " bytes; left as it is");
            return true;
        case FileRead::kUnreadable:
            ReportNotSaved(path, "the file there cannot be read; left as it is");
            return true;
    }
    // This line is reached only for a value outside the listed enumerators, and it counts as a
    // refusal.
    return true;
}

bool ReplaceRecordFile(std::string_view path, std::string_view contents) {
    if (contents.size() > kRecordFileMaxBytes) {
        ReportNotSaved(
            path, "the new contents are over " + std::to_string(kRecordFileMaxBytes) + " bytes");
        return false;
    }
    // What is there must read as a record does (through a link too), or it is kept.
    std::string existing;
    // A missing file counts as allowed, so a first save creates it.
    if (RecordReplaceRefused(path, ReadDataFile(path, kRecordFileMaxBytes, &existing))) {
        return false;
    }
    return ReplaceFileAtomically(path, contents);
}

}  // namespace platform
