/*
 * Copies the process's working directory into a caller buffer, returning 0 on error.
 */
#include "platform/directory.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace platform {

std::uint32_t GetCurrentDirectory(std::uint32_t buffer_size, char* buffer) {
    std::error_code error;
    const std::string path = std::filesystem::current_path(error).string();
    if (error) {
        return 0;
    }
    const auto length = static_cast<std::uint32_t>(path.size());
    // With a null or too-small buffer, returns the size needed including the terminator. For
    // "/tmp", a size of 4 returns 5, while a size of 5 copies it and returns 4.
    if (buffer == nullptr || buffer_size <= length) {
        return length + 1;
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return length;
}

}  // namespace platform
