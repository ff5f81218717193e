#pragma once
// The rule that keeps a settings or record file a save would lose.
#include <string_view>

#include "platform/fs.h"

namespace platform {

// True, said on stderr, when the file at path, found as `there` (by a read or an inspection),
// must not be replaced: over the bound or there but unreadable, it read as missing, and new
// contents would drop what it holds.
bool RecordFileKept(std::string_view path, const FileRead& there);

}  // namespace platform
