#pragma once
// Files as the games name them.
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// "data\\score.txt" -> "data/score.txt": backslashes become '/', relative to the working
// directory. An empty path stays empty.
std::string GamePath(std::string_view game_path);

// Replaces the file at path (a game path) with contents: a temporary file in the same directory,
// every write checked, flushed to disk, closed, then renamed over the old file. On any failure
// the old file is left as it was, the temporary file is removed, one line on stderr names the
// file and why ("custom.ini: not saved: No space left on device") and false is returned.
// Temporaries that earlier saves of the same file left behind when their process died are
// removed first, so a folder does not fill with them. A symbolic link (or chain of them) is
// saved through: the file it leads to is replaced, or created when the link dangles, and the
// link stays. The new file keeps the old one's mode, made readable and writable by its owner;
// a new file gets 0644.
bool ReplaceFileAtomically(std::string_view path, std::string_view contents);

// Bounds of the files the games read, by kind; README lists them. Real files lie far below.
// Settings and record files (profiles, rankings, score files, the downloaded score file): real
// ones hold a few hundred bytes; the largest, a ranking that grows by a line of about 16 bytes
// per round played, reaches this bound after some 65,000 rounds.
inline constexpr std::size_t kRecordFileMaxBytes = std::size_t{1} << 20;
// Hand-made text data: stage files and maps (a few hundred bytes each).
inline constexpr std::size_t kTextDataFileMaxBytes = std::size_t{1} << 20;
// Pictures: the largest the loaders accept (2,097,152 pixels) takes at most 11.2 MB as a DDS
// with every mip level at 32 bits; PNG, JPEG and BMP hold it in less.
inline constexpr std::size_t kPictureFileMaxBytes = std::size_t{32} << 20;
// Text X-file meshes (the games' own are a few KB).
inline constexpr std::size_t kMeshFileMaxBytes = std::size_t{16} << 20;

// How reading a whole file went.
enum class FileRead {
    kRead,
    kMissing,     // no such file
    kUnreadable,  // something is there that cannot be read: not a regular file (a folder, a
                  // FIFO, a device), no permission, a read error
    kTooLarge,    // a regular file over the caller's bound
};
// A few words for a message ("no such file", ...).
const char* Describe(FileRead result);

// The whole regular file at path (a game path) in *out, when it holds at most max_bytes. The
// open does not block (a FIFO in the file's place fails at once) and the size is learnt before
// a byte is read. *out is empty unless kRead.
FileRead ReadDataFile(std::string_view path, std::size_t max_bytes, std::vector<std::uint8_t>* out);
FileRead ReadDataFile(std::string_view path, std::size_t max_bytes, std::string* out);

// Settings and record files, read with the bound kRecordFileMaxBytes. kTooLarge is said in one
// line on stderr naming the file (once per path); such a file is damaged or hostile.
using RecordRead = FileRead;
RecordRead ReadRecordFile(std::string_view path, std::string* contents);

// ReplaceFileAtomically for a file read with ReadRecordFile. Refused (false, nothing written,
// said on stderr as a failed replace is) when the file there is over the bound or there but
// unreadable, since it read as absent and replacing it would drop what it holds, or when
// contents are over the bound, since they would not read back.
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
