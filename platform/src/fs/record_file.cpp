#include "fs/record_file.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <system_error>

#include "fs/data_file.h"
#include "fs/write_rules.h"

namespace platform {
namespace {

// Record files whose latest read failed for another reason than their absence, by the file a
// save would replace, with the reason. Never destroyed: a save may come late in a process's end.
struct UnreadRecords {
    std::mutex mutex;
    std::map<std::string, std::string> why;
};

UnreadRecords& Unread() {
    static auto* unread = new UnreadRecords;
    return *unread;
}

// The file a save of path replaces, named once for all the ways to name it: links followed as
// the save follows them, then absolute with the folder's links and dots resolved.
std::string SavedFileOf(std::string_view path) {
    std::string target = GamePath(path);
    if (!FollowLinks(&target)) {
        target = GamePath(path);  // a loop: the save fails on it and names it as given
    }
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path absolute = fs::absolute(target, error);
    const fs::path resolved = fs::weakly_canonical(absolute, error);
    return (error ? absolute.lexically_normal() : resolved).string();
}

// Notes how the latest read of path went: why it failed, or empty when it was read or missing.
void NoteRead(std::string_view path, const std::string& why) {
    const std::string file = SavedFileOf(path);
    UnreadRecords& unread = Unread();
    const std::lock_guard lock(unread.mutex);
    if (why.empty()) {
        unread.why.erase(file);
    } else {
        unread.why[file] = why;
    }
}

// Why the latest read of path failed; empty when it did not, or it was never read.
std::string UnreadWhy(std::string_view path) {
    const std::string file = SavedFileOf(path);
    UnreadRecords& unread = Unread();
    const std::lock_guard lock(unread.mutex);
    const auto it = unread.why.find(file);
    return it == unread.why.end() ? std::string() : it->second;
}

}  // namespace

FileRead ReadRecordFile(std::string_view path, std::string* contents) {
    FileRead read = ReadDataFile(path, kRecordFileMaxBytes, contents);
    const bool failed = read.outcome != FileRead::kRead && read.outcome != FileRead::kMissing;
    NoteRead(path, failed ? read.why : std::string());
    if (failed) {
        ReportNotLoaded(path, read.why);
    }
    return read;
}

bool RecordFileKept(std::string_view path, const FileRead& there) {
    switch (there.outcome) {
        case FileRead::kRead:
        case FileRead::kMissing:
            return false;
        case FileRead::kTooLarge:
            ReportNotSaved(path, "the file there is " + there.why + "; left as it is");
            return true;
        case FileRead::kUnreadable:
            ReportNotSaved(path,
                           "the file there cannot be read (" + there.why + "); left as it is");
            return true;
    }
    return true;
}

bool ReplaceRecordFile(std::string_view path, std::string_view contents) {
    if (contents.size() > kRecordFileMaxBytes) {
        ReportNotSaved(
            path, "the new contents are over " + std::to_string(kRecordFileMaxBytes) + " bytes");
        return false;
    }
    // Inspected, not read: whether it could be read is all that counts (through a link too).
    if (RecordFileKept(path, InspectDataFile(path, kRecordFileMaxBytes))) {
        return false;
    }
    // Mended since the game read it: the contents were made without what it holds.
    if (const std::string why = UnreadWhy(path); !why.empty()) {
        ReportNotSaved(path, "the file could not be read when the game loaded it (" + why +
                                 "); left as it is");
        return false;
    }
    return ReplaceFileAtomically(path, contents);
}

}  // namespace platform
