#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/fs.h"

namespace platform {
namespace {

// How many leading bytes of path name the working directory as a whole folder: the folder as
// the system names it, followed by the end, '/' or a game's '\\'. 0 when path does not begin
// with it.
std::size_t WorkingFolderPrefix(std::string_view path) {
    if (path.empty() || path.front() != '/') {
        return 0;  // a relative path holds no folder but the game's own
    }
    std::error_code error;
    const std::string here = std::filesystem::current_path(error).string();
    if (error || here.empty() || !path.starts_with(here)) {
        return 0;
    }
    const bool whole = here.back() == '/' || path.size() == here.size() ||
                       path[here.size()] == '/' || path[here.size()] == '\\';
    return whole ? here.size() : 0;
}

}  // namespace

std::string GamePath(std::string_view game_path) {
    const std::size_t folder = WorkingFolderPrefix(game_path);
    std::string path(game_path.substr(folder));
    std::replace(path.begin(), path.end(), '\\', '/');
    if (folder == 0) {
        return path;
    }
    // Opened from the working directory itself, its name is never parsed again: any characters,
    // and a depth past the system's limit on a whole path.
    path.erase(0, path.find_first_not_of('/'));
    return path.empty() ? "." : path;
}

}  // namespace platform
