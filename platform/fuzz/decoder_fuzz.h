#pragma once
// The body every decoder fuzz target shares: a decoder on arbitrary bytes must either fail and
// leave the picture empty, or succeed with a picture whose pixel count matches its size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/image/image.h"

namespace platform::fuzz {

using Decoder = bool (*)(const std::uint8_t*, std::size_t, image::Image*);

// Keeps tiny inputs declaring huge pictures from filling megabytes per run: above 256 × 256
// pixels a picture is refused as too large, so the fuzzer's time goes into parsing.
inline void LimitPixels() {
    image::SetPixelLimit(std::int64_t{256} * 256);
}

inline int DecodeOrAbort(Decoder decode, const std::uint8_t* data, std::size_t size) {
    image::Image image;
    if (decode(data, size, &image)) {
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

}  // namespace platform::fuzz
