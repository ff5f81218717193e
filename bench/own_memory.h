#pragma once
// This process's memory as the kernel counts it, for the measuring aids.
#include <fstream>
#include <string>
#include <string_view>

namespace bench {

// A kB field of /proc/self/status ("VmRSS", "VmHWM"), or -1.
inline long OwnStatusKilobytes(std::string_view field) {
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(field) + ":";
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(prefix, 0) == 0) {
            return std::stol(line.substr(prefix.size()));
        }
    }
    return -1;
}

}  // namespace bench
