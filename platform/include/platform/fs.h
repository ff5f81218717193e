#pragma once
// Files as the games name them. Every file a game or this layer reads goes through one reader
// (ReadDataFile), every game file this layer writes through one atomic replace
// (ReplaceFileAtomically) or, for a log written line by line, one open (OpenLogFile), and every
// failed load or save is said in one line on stderr (ReportNotLoaded, ReportNotSaved).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A path as a game names it, as the system opens it: "data\\score.txt" -> "data/score.txt",
// relative to the working directory (the program's folder). Backslashes become '/' only in what
// the game wrote: a path that begins with the working directory as a whole folder (a game builds
// its paths on the folder it asked for) is made relative to it ("/run/a\\b/custom.ini" in
// "/run/a\\b" -> "custom.ini"; the folder itself -> "."), so the folder is taken as the system
// has it, whatever characters it holds and however deep it lies. An empty path stays empty.
std::string GamePath(std::string_view game_path);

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
struct FileRead {
    enum Outcome {
        kRead,
        kMissing,     // no such file (or a path through something that is not a folder)
        kUnreadable,  // something is there that cannot be read: not a regular file (a folder, a
                      // FIFO, a device), no permission, a read error
        kTooLarge,    // a regular file over the caller's bound
    };
    Outcome outcome = kRead;
    // Why it failed, for a message: the system's words where the system refused ("No such file
    // or directory", "Permission denied"), else the reader's ("not a regular file",
    // "over 1048576 bytes"). Empty when read.
    std::string why;

    bool ok() const { return outcome == kRead; }
};

// The whole regular file at path (a game path) in *out, when it holds at most max_bytes. The
// open does not block (a FIFO in the file's place fails at once) and the size is learnt before
// a byte is read. *out is empty unless read. Says nothing: the caller knows what a failure means.
FileRead ReadDataFile(std::string_view path, std::size_t max_bytes, std::vector<std::uint8_t>* out);
FileRead ReadDataFile(std::string_view path, std::size_t max_bytes, std::string* out);

// Settings and record files, read with the bound kRecordFileMaxBytes. A missing file is a first
// run and says nothing; any other failure is said (ReportNotLoaded), and such a file reads as
// missing. The outcome is kept for the file (the one a save of path would replace) until the next
// read of it: ReplaceRecordFile refuses a file whose latest read failed.
FileRead ReadRecordFile(std::string_view path, std::string* contents);

// Replaces the file at path (a game path) with contents: a temporary file in the same directory,
// every write checked, flushed to disk, closed, then renamed over the old file. On any failure
// the old file is left as it was, the temporary file is removed, the failure is said
// (ReportNotSaved: "custom.ini: not saved: No space left on device") and false is returned; a
// temporary that cannot be removed is named in that line ("...; its temporary
// .custom.ini.tmp-123-a1b2c3 could not be removed").
// A file there that the running user may not write, that no one may (no write permission), or
// that is flagged immutable or append-only, is read-only and left as it is: "the file is
// read-only; left as it is". A folder flagged append-only takes no rename and lets no temporary
// be removed: the save is refused before one is made ("its folder is append-only; left as it
// is").
// Temporaries that earlier saves of the same file left behind when their process died are
// removed first, so a folder does not fill with them. A temporary's name always fits the
// folder's longest file name: that of a file with a long name is cut short. A symbolic link (or
// chain of them) is saved through: the file it leads to is replaced, or created when the link
// dangles, and the link stays.
// The new file lets in no one the old one kept out: it keeps the old one's owner, group, POSIX
// access ACL and mode, the mode (and the ACL's owner entry) made readable and writable by its
// owner; other extended attributes go along where the user may set them. When the owner cannot
// be kept (another user's file: the rename would make it this user's, free to change who may use
// it), or the group cannot be kept (the user is not in it) and its members or the new group's
// would gain by the change, or the access ACL cannot be set, the save is refused: "its owner
// cannot be kept; left as it is" (or "its group ...", "its access list ..."). A new file gets
// 0644 and the folder's default ACL, if any.
bool ReplaceFileAtomically(std::string_view path, std::string_view contents);

// ReplaceFileAtomically for a settings or record file. Refused (false, nothing written, said)
// when the file there is over the bound or there but unreadable, since it read as missing and
// replacing it would drop what it holds; when its latest ReadRecordFile in this process failed
// for another reason than its absence, even if it has been mended since, since the contents were
// made without what it holds ("the file could not be read when the game loaded it (<why>); left
// as it is"); or when contents are over the bound, since they would not read back. The file there
// is inspected, not read. A file missing at its latest read that is there now is replaced.
bool ReplaceRecordFile(std::string_view path, std::string_view contents);

// Opens the log file at path (a game path) to write it from its start, as fopen(path, "wb")
// would, under the rules of a save: the open does not wait (a FIFO in its place fails at once),
// only a regular file is taken, a read-only file (as ReplaceFileAtomically has it) is left as it
// is, and the file is emptied only once it passed those checks. Null on failure, said once
// (ReportNotSaved: "Log.txt: not saved: not a regular file").
std::FILE* OpenLogFile(std::string_view path);

// The one line on stderr for a failed load or save: "<file>: not loaded: <why>" or
// "<file>: not saved: <why>". <file> is the path as the system opens it (GamePath), relative to
// the working directory (the program's folder) when it lies inside it. A line already said for the
// same file is not said again: the games load some files once per object, and ask again on
// every tick a key is held.
void ReportNotLoaded(std::string_view path, std::string_view why);
void ReportNotSaved(std::string_view path, std::string_view why);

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

}  // namespace platform
