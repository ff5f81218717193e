#pragma once
// The start of a game program, the whole of its main().
#include <string>

#include "platform/window.h"

namespace platform {

// A game's entry: its status is the program's.
using ProgramEntry = int (*)(InstanceHandle instance);

// First opens any of the standard descriptors 0, 1 and 2 that is closed on /dev/null (so that a
// line meant for stderr never goes into a file or the display connection that took its number)
// and ignores SIGXFSZ (a write past the file-size limit fails and the save says so, instead of
// ending the game). Then enters the program's folder (program_folder.h), starts the real window
// host and makes it the current host, runs `entry` and returns its status. Without a display:
// one line, "<program>: no display is available for the game window (<reason>)", and status 1.
// Should the display connection be lost later: one line, "<program>: the display connection was
// lost", and status 1, the saves in progress finished first (fs.h).
int RunProgram(const std::string& program, ProgramEntry entry);

}  // namespace platform
