/*
 * Byte helpers for reading sound file headers: unsigned little-endian integers built from bytes,
 * and a check that a byte span opens with a given ASCII tag.
 */
#pragma once
// Little-endian fields and magic numbers of the sound files' headers.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

namespace platform::audio {

inline std::uint16_t Le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

// False when bytes is shorter than magic; each char is compared as its unsigned byte value.
inline bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view magic) {
    return bytes.size() >= magic.size() &&
           std::equal(magic.begin(), magic.end(), bytes.begin(),
                      [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

}  // namespace platform::audio
