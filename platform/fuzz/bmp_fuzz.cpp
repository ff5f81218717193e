// libFuzzer entry: the Bmp decoder on arbitrary bytes must fail or succeed cleanly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/image/image.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Inputs declaring pictures above 4 * 1024 * 1024 pixels are refused, so tiny inputs cannot
    // force huge allocations.
    platform::image::SetPixelLimit(std::int64_t{4} * 1024 * 1024);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::image::Image image;
    // Success must give a positive size with width * height pixels, multiplied in size_t to avoid
    // int overflow; failure must leave pixels empty. Aborting makes libFuzzer report the input.
    if (platform::image::DecodeBmp(data, size, &image)) {
        const std::size_t expected =
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
        if (image.width <= 0 || image.height <= 0 || image.pixels.size() != expected) {
            std::abort();
        }
    } else if (!image.pixels.empty()) {
        std::abort();
    }
    return 0;
}
