#pragma once
// The one line on stderr for a save that failed, said where it fails, so that every game's
// failed saves are said the same way.
#include <string_view>

#include "platform/fs.h"

namespace platform {

// Writes "<path>: not saved: <why>", the path as a game path resolves it ("data/score.txt").
void ReportNotSaved(std::string_view path, std::string_view why);

// Whether a record file that read as existing is refused a replace, since replacing it would
// drop what it holds: over the bound, or there but unreadable. Says so when refused.
bool RecordReplaceRefused(std::string_view path, FileRead existing);

}  // namespace platform
