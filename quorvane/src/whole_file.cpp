/*
 * Reads a file's raw bytes through the platform image module's file reader and returns them
 * unchanged as a string, or nothing on failure.
 */
#include "whole_file.h"

#include <vector>

namespace quorvane {

std::optional<std::string> ReadWholeFile(std::string_view path, platform::image::LoadFailure* why) {
    std::vector<std::uint8_t> bytes;
    if (!platform::image::ReadFileBytes(std::string(path), &bytes, why)) {
        return std::nullopt;
    }
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace quorvane
