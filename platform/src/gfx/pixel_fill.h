#pragma once
// Filling runs of pixels with one value, in the widest stores the processor has.
#include <cstddef>
#include <cstdint>

namespace platform::gfx::raster {

void FillPixels(std::uint32_t* dst, std::size_t n, std::uint32_t value);

}  // namespace platform::gfx::raster
