#pragma once
// What a game process sets up before it opens any file or connection.
namespace platform::sdl {

// Opens each of the standard descriptors 0, 1 and 2 that is closed on /dev/null (0 for reading,
// 1 and 2 for writing), so that the next file or socket opened cannot take its number: a line
// meant for stderr would otherwise be written into whatever took descriptor 2 (the display
// connection). Where /dev/null cannot be opened, the root folder takes the number instead (a
// descriptor that reads and writes nothing).
void OpenClosedStandardDescriptors();

// Makes a write past the file-size limit (RLIMIT_FSIZE) fail with EFBIG, which the save says,
// instead of ending the process with SIGXFSZ.
void IgnoreFileSizeSignal();

}  // namespace platform::sdl
