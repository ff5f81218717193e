#pragma once
// Size checks shared by the decoders.
#include <cstdint>

#include "platform/image/image.h"

namespace platform::image {

// True when a picture of w × h may be allocated.
inline bool DimensionsAllowed(std::int64_t w, std::int64_t h) {
    return w > 0 && h > 0 && w <= kMaxDimension && h <= kMaxDimension && w * h <= PixelLimit();
}

// Allocates out's pixel buffer for w × h (already checked) and sets the size fields.
void PrepareImage(int w, int h, Image* out);

}  // namespace platform::image
