#pragma once
// Log.txt: CP932 lines, written only when the settings ask for a log.
#include <string_view>

#include "launch_settings.h"

namespace quorvane {

// When settings.LOG is 1: opens Log.txt in the working directory (emptied; OpenLogFile's rules:
// a FIFO, folder or device in its place or a read-only file is left as it is) and writes the two
// header lines; when it cannot be opened, says so in a message box and runs without a log.
void OpenLog(const LaunchSettings& settings);
// Appends the text (at most 253 bytes once converted, cut on a character boundary), one space
// and a line feed; nothing when no log is open.
void LogWriter(std::string_view text);
void CloseLog();
bool LogIsOpen();

}  // namespace quorvane
