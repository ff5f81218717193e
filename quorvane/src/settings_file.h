#pragma once
// custom.ini in the start-up directory, section [dialog].
#include <string>

#include "launch_settings.h"

namespace quorvane {

// The start-up directory, taken once at start; kept whole however long it is.
void SetStartupDirectory(std::string directory);
const std::string& StartupDirectory();
std::string SettingsFilePath();

// Every key with its default where the file, section or key is missing.
LaunchSettings ReadSettingsFile();
// Writes LOG and WINDOWMODE only; false when the file could not be written.
bool WriteSettingsFile(const LaunchSettings& settings);

}  // namespace quorvane
