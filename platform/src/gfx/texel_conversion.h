#pragma once
// What the extended texture loader makes of a decoded picture before it becomes a texture:
// colour key, size and the format's channel precision. Kept apart from files and devices so
// that it can be fuzzed on its own.
#include <cstdint>
#include <vector>

#include "platform/gfx/types.h"
#include "platform/image/image.h"

namespace platform::gfx::detail {

struct TexelRequest {
    std::uint32_t width = 0;  // 0, kDefault or kDefaultNonPow2: the picture's own
    std::uint32_t height = 0;
    Format format = Format::Unknown;  // Unknown or kDefault: chosen by alpha and colour key
    std::uint32_t filter = 0;         // for a resize: kFilterNone, kFilterPoint, else linear
    std::uint32_t color_key = 0;      // 0: none
};

struct Texels {
    int width = 0;
    int height = 0;
    Format format = Format::Unknown;
    std::vector<std::uint32_t> pixels;  // width × height, 32-bit whatever the format
};

// False (out untouched) when the requested size is out of range.
bool PictureToTexels(image::Image picture, const TexelRequest& request, Texels* out);

}  // namespace platform::gfx::detail
