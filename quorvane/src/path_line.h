#pragma once
// A log line made from a format with one %s and the path it names.
#include <cstdio>
#include <string>

namespace quorvane {

inline std::string PathLine(const char* format, const std::string& path) {
    const int n = std::snprintf(nullptr, 0, format, path.c_str());
    std::string out(static_cast<std::size_t>(n), '\0');
    std::snprintf(out.data(), out.size() + 1, format, path.c_str());
    return out;
}

}  // namespace quorvane
