#pragma once
// The hosts' copy of a presented frame.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/frame.h"

namespace platform::host {

// The frame's pixels with the row padding dropped: width × height, rows top to bottom.
inline void CopyPacked(const FrameView& frame, std::vector<std::uint32_t>* out) {
    out->resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height));
    for (int y = 0; y < frame.height; ++y) {
        const std::uint32_t* src =
            frame.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.pitch);
        std::copy(src, src + frame.width,
                  out->begin() + static_cast<std::ptrdiff_t>(y) * frame.width);
    }
}

}  // namespace platform::host
