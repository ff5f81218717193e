#pragma once
// The one line on stderr for a file that could not be loaded. Every loader of this layer
// (pictures, textures, GDI bitmaps, meshes, sounds, music) and the games' own file readers say
// it through here, so that it reads the same whatever the kind of file.
#include <string_view>

namespace platform {

// Writes `kind "path" not loaded: why`, the path spelled as the game passed it
// ("Image\X1.x"). A file that fails again for the same reason is not reported again: the games
// load some files once per object.
void ReportLoadFailure(std::string_view kind, std::string_view game_path, std::string_view why);

}  // namespace platform
