/*
 * Reads a PNG file with libpng's simplified API into a Picture whose pixels are stored row after
 * row without padding, as At indexes them; opaque files come out with alpha 0xFF.
 */
#pragma once
// Reads an 8-bit RGB or RGBA PNG into 0xFFRRGGBB pixels (test helper).
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace host_test {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

inline bool ReadPng(const std::string& path, Picture* out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return false;
    }
    image.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
    out->width = static_cast<int>(image.width);
    out->height = static_cast<int>(image.height);
    out->pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
    // Row stride 0 lets libpng use the packed width; on failure the Picture keeps the size and
    // zeroed pixels already set.
    if (!png_image_finish_read(&image, nullptr, out->pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace host_test
