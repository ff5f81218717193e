/*
 * Allocates width × height 32-bit texels, zero-initialised, whatever the format.
 */
#include <cstddef>

#include "platform/gfx/device.h"

namespace platform::gfx {

Texture::Texture(int width, int height, Format format)
    : width_(width),
      height_(height),
      format_(format),
      pixels_(
          new std::uint32_t[static_cast<std::size_t>(width) * static_cast<std::size_t>(height)]()) {
}

}  // namespace platform::gfx
