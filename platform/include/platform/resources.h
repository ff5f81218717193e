#pragma once
// Resources carried inside the program (pictures, icons, cursors), found by name as the
// program's resource section is. The build embeds the files (cmake/GamesResources.cmake) and the
// program registers the table once at start-up, before any window is made.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

struct Resource {
    std::string_view name;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

// Adds the entries to the process-wide table; a later entry of the same name wins. The bytes
// must outlive the program (embedded data does).
void RegisterResources(std::span<const Resource> resources);
// The bytes of a named resource (case-insensitive, as resource names are); empty when missing.
std::span<const std::uint8_t> FindResource(std::string_view name);

}  // namespace platform
