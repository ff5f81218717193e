#include "fs/record_file.h"

#include <string>

#include "fs/data_file.h"

namespace platform {

FileRead ReadRecordFile(std::string_view path, std::string* contents) {
    FileRead read = ReadDataFile(path, kRecordFileMaxBytes, contents);
    if (read.outcome != FileRead::kRead && read.outcome != FileRead::kMissing) {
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
    return !RecordFileKept(path, InspectDataFile(path, kRecordFileMaxBytes)) &&
           ReplaceFileAtomically(path, contents);
}

}  // namespace platform
