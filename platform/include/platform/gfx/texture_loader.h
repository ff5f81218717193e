#pragma once
// The utility library's texture loaders: pictures from files into device textures.
#include <cstdint>

#include "platform/gfx/device.h"

namespace platform::gfx {

inline constexpr std::uint32_t kDefault = 0xFFFFFFFFu;         // default size / levels / filter
inline constexpr std::uint32_t kDefaultNonPow2 = 0xFFFFFFFEu;  // size of the file, unrounded
// Filters for resizing to an explicit size.
inline constexpr std::uint32_t kFilterNone = 1;   // no scaling: the picture sits top left
inline constexpr std::uint32_t kFilterPoint = 2;  // nearest texel; any other value is linear

struct ImageInfo {
    std::uint32_t width = 0, height = 0, depth = 1, mip_levels = 1;
    Format format = Format::Unknown;
};

// Default loader: file size, A8R8G8B8 (or X8R8G8B8 for pictures without alpha). On failure
// *texture is left null and a negative result returned: kErrNotFound for a missing file,
// kErrInvalidData for one no decoder reads. Paths may use '\\' separators. A file that fails
// gives one line on stderr naming it and why; the same failure of that file is not repeated.
// Reads PNG, JPEG, BMP and DDS.
Result CreateTextureFromFile(Device* device, const char* path, Texture** texture);

// Extended loader. colour_key != 0: texels of exactly that ARGB colour become 0x00000000.
// width/height 0, kDefault or kDefaultNonPow2 keep the file's size; other values resize.
// format Unknown takes A8R8G8B8 or X8R8G8B8 as the default loader does (A8R8G8B8 with a colour
// key); 16-bit formats keep 32-bit storage with their channel precision. Only level 0 is kept.
Result CreateTextureFromFileEx(Device* device, const char* path, std::uint32_t width,
                               std::uint32_t height, std::uint32_t mip_levels, std::uint32_t usage,
                               Format format, std::uint32_t pool, std::uint32_t filter,
                               std::uint32_t mip_filter, std::uint32_t color_key, ImageInfo* info,
                               void* palette, Texture** texture);

}  // namespace platform::gfx
