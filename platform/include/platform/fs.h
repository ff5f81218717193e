#pragma once
// Files as the games name them.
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

// Test hook: make the n-th following write of ReplaceFileAtomically fail (0 = none).
void InjectReplaceWriteFailure(int nth_write);

}  // namespace platform
