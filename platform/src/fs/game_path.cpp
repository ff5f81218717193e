#include <algorithm>
#include <string>

#include "platform/fs.h"

namespace platform {

std::string GamePath(std::string_view game_path) {
    std::string path(game_path);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

}  // namespace platform
