#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <system_error>

#include "platform/fs.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The file as a message names it, and the file itself (absolute), which says whether a line
// was said before: two folders' "save.dat" are two files.
struct Named {
    std::string shown;
    std::string absolute;
};

Named NameOf(std::string_view game_path) {
    const fs::path path(GamePath(game_path));
    std::error_code error;
    const fs::path here = fs::current_path(error);
    if (error) {
        return {path.string(), path.string()};
    }
    const fs::path absolute = (here / path).lexically_normal();
    if (!game_path.starts_with('/')) {
        return {path.string(), absolute.string()};  // the game's own relative name
    }
    // A path built on the program's folder is named from there, as the game's relative ones are.
    const fs::path inside = absolute.lexically_relative(here);
    const bool within = !inside.empty() && *inside.begin() != "..";
    return {within ? inside.string() : path.string(), absolute.string()};
}

void Say(std::string_view path, std::string_view verb, std::string_view why) {
    static std::mutex mutex;
    static std::set<std::string> said;
    const Named name = NameOf(path);
    const std::string line = name.shown + ": " + std::string(verb) + ": " + std::string(why) + "\n";
    const std::lock_guard lock(mutex);
    if (said.insert(name.absolute + "\n" + std::string(verb) + ": " + std::string(why)).second) {
        std::fputs(line.c_str(), stderr);  // under the lock: lines of two threads never interleave
    }
}

}  // namespace

void ReportNotLoaded(std::string_view path, std::string_view why) {
    Say(path, "not loaded", why);
}

void ReportNotSaved(std::string_view path, std::string_view why) {
    Say(path, "not saved", why);
}

}  // namespace platform
