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

std::uint32_t Texture::AddRef() {
    return ++refs_;
}

std::uint32_t Texture::Release() {
    const std::uint32_t left = --refs_;
    if (left == 0) {
        delete this;
    }
    return left;
}

}  // namespace platform::gfx
