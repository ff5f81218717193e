#pragma once
// The process's current directory, as GetCurrentDirectory hands it over.
#include <cstdint>

namespace platform {

// With room for the path and its terminator: copies both and returns the path's length.
// Otherwise leaves buffer alone and returns the size needed, terminator included. 0 on failure.
std::uint32_t GetCurrentDirectory(std::uint32_t buffer_size, char* buffer);

}  // namespace platform
