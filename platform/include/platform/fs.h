#pragma once
// Files as the games name them.
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// "data\\score.txt" -> "data/score.txt": backslashes become '/', relative to the working
// directory. An empty path stays empty.
std::string GamePath(std::string_view game_path);

// Replaces the file at path (a game path) with contents: a temporary file in the same directory,
// every write checked, flushed to disk, closed, then renamed over the old file. On any failure
// the old file is left as it was, the temporary file is removed and false is returned.
// Temporaries that earlier saves of the same file left behind when their process died are
// removed first, so a folder does not fill with them.
bool ReplaceFileAtomically(std::string_view path, std::string_view contents);

// Settings and record files (profiles, rankings, score files, the downloaded score file) are
// read whole. Real ones hold a few hundred bytes; the largest, a ranking that grows by a line of
// about 16 bytes per round played, reaches this bound after some 65,000 rounds. A larger file is
// damaged or hostile and is not read.
inline constexpr std::size_t kRecordFileMaxBytes = std::size_t{1} << 20;

enum class RecordRead { kRead, kMissing, kUnreadable, kOversize };

// The whole file at path (a game path) in contents. kMissing when there is no file; kUnreadable
// when something is there that cannot be read (not a regular file, no permission, a read error);
// kOversize when it holds more than
// kRecordFileMaxBytes, with one line on stderr naming it (once per path). contents is empty
// unless kRead.
RecordRead ReadRecordFile(std::string_view path, std::string* contents);

// ReplaceFileAtomically for a file read with ReadRecordFile. Refused (false, nothing written)
// when the file there is over the bound, since it read as absent and replacing it would drop what
// it holds, or when contents are, since they would not read back.
bool ReplaceRecordFile(std::string_view path, std::string_view contents);

// Holds off saves while it lives, for a process about to end without unwinding (a lost display):
// waits up to `timeout` for the ReplaceFileAtomically calls in progress to rename their file into
// place, then lets none begin, so that no save is cut off between its temporary and its rename.
class SaveHold {
  public:
    explicit SaveHold(std::chrono::milliseconds timeout);
    ~SaveHold();
    SaveHold(const SaveHold&) = delete;
    SaveHold& operator=(const SaveHold&) = delete;
    // False when a save was still going at the timeout; saves are not held off then.
    bool held() const { return held_; }

  private:
    bool held_ = false;
};

// Test hook: make the n-th following write of ReplaceFileAtomically fail (0 = none).
void InjectReplaceWriteFailure(int nth_write);

}  // namespace platform
