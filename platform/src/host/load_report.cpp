/*
 * Writes one stderr line for each load failure of a game path, and skips a repeat whose reason
 * matches the last one reported for that path. A new reason is printed and remembered. The map and
 * the output share one mutex.
 */
#include "platform/load_report.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_map>

namespace platform {

void ReportLoadFailure(std::string_view kind, std::string_view game_path, std::string_view why) {
    static std::mutex mutex;
    static std::unordered_map<std::string, std::string> reported;  // path -> last reason
    const std::string line = std::string(kind) + " \"" + std::string(game_path) +
                             "\" not loaded: " + std::string(why) + "\n";
    const std::lock_guard lock(mutex);
    // try_emplace stores why only for a new path; otherwise the old reason stays for the
    // comparison below.
    const auto [it, added] = reported.try_emplace(std::string(game_path), why);
    if (!added && it->second == why) {
        return;
    }
    it->second = why;
    std::fputs(line.c_str(), stderr);  // under the lock: lines of two threads never interleave
}

}  // namespace platform
