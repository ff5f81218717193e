// libFuzzer entry: the extended texture loader's colour key, resizing and format conversion on
// a small picture and request taken from the input. Sizes stay small (at most 16 × 16 in and
// 32 × 32 out): the arithmetic does not change with size, and small runs keep the fuzzer fast.
#include <cstdlib>

#include "fuzz_input.h"
#include "gfx/texel_conversion.h"
#include "platform/gfx/texture_loader.h"

namespace {

using platform::gfx::Format;

constexpr Format kFormats[] = {Format::Unknown,  Format::A8R8G8B8, Format::X8R8G8B8,
                               Format::R8G8B8,   Format::R5G6B5,   Format::X1R5G5B5,
                               Format::A1R5G5B5, Format::A4R4G4B4, Format::D24S8};

// 0 to 2: the picture's own size (each of the three ways of asking for it); else 1 to 32.
std::uint32_t RequestedSize(std::uint8_t b) {
    constexpr std::uint32_t kKeep[] = {0, platform::gfx::kDefault, platform::gfx::kDefaultNonPow2};
    return b < 3 ? kKeep[b] : 1u + b % 32u;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::fuzz::FuzzInput in(data, size);
    platform::image::Image picture;
    picture.width = 1 + in.Byte() % 16;
    picture.height = 1 + in.Byte() % 16;
    const std::uint8_t flags = in.Byte();
    picture.has_alpha = (flags & 1) != 0;
    platform::gfx::detail::TexelRequest request;
    request.width = RequestedSize(in.Byte());
    request.height = RequestedSize(in.Byte());
    const std::uint8_t format = in.Byte();
    request.format = format == 0xFF ? static_cast<Format>(platform::gfx::kDefault)
                                    : kFormats[format % std::size(kFormats)];
    request.filter = in.Byte();
    request.color_key = (flags & 2) != 0 ? in.U32() : 0;
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    for (std::uint32_t& p : picture.pixels) {
        p = in.U32();
        if (!picture.has_alpha) {
            p |= 0xFF000000u;
        }
    }
    const platform::image::Image copy = picture;

    platform::gfx::detail::Texels texels;
    if (!platform::gfx::detail::PictureToTexels(picture, request, &texels)) {
        std::abort();  // every size here is in range
    }
    if (texels.width <= 0 || texels.height <= 0 ||
        texels.pixels.size() != static_cast<std::size_t>(texels.width) * texels.height) {
        std::abort();
    }
    const bool same_size = texels.width == copy.width && texels.height == copy.height;
    for (std::size_t i = 0; i < texels.pixels.size(); ++i) {
        const std::uint32_t t = texels.pixels[i];
        if (texels.format == Format::X8R8G8B8 && (t >> 24) != 0xFF) {
            std::abort();  // formats without alpha are opaque
        }
        if (same_size && texels.format == Format::A8R8G8B8 && request.color_key != 0 &&
            (copy.pixels[i] == request.color_key ? t != 0 : t != copy.pixels[i])) {
            std::abort();  // exactly the key's texels become transparent black, nothing else
        }
    }
    return 0;
}
