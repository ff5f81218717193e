/*
 * Turns a decoded picture into the texels of a texture. When no format is given, it is chosen from
 * alpha and colour key, and texels equal to the colour key become 0. The size is the picture's own
 * or the requested one, checked against the image limits before anything is allocated, and a
 * different size is resampled by Resize. ConvertToFormat then rounds each channel to the precision
 * of the format while keeping 32-bit storage.
 */
#include "gfx/texel_conversion.h"

#include <algorithm>
#include <cstdint>

#include "platform/gfx/texture_loader.h"

namespace platform::gfx::detail {
namespace {

bool KeepsFileSize(std::uint32_t size) {
    return size == 0 || size == kDefault || size == kDefaultNonPow2;
}

// Resizes src (w × h) to dw × dh.
std::vector<std::uint32_t> Resize(const image::Image& src, int dw, int dh, std::uint32_t filter) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(dw) * dh, 0u);
    // kFilterNone copies the overlapping top-left corner and leaves the rest 0. Point sampling
    // takes the source texel under each target centre, so 4 → 2 wide maps x 0 to source 1 and x 1
    // to source 3. Anything else blends the four nearest texels per 8-bit channel.
    const std::uint32_t kind = filter & 0xFFu;
    if (kind == kFilterNone) {
        for (int y = 0; y < std::min(dh, src.height); ++y) {
            for (int x = 0; x < std::min(dw, src.width); ++x) {
                out[static_cast<std::size_t>(y) * dw + x] = src.At(x, y);
            }
        }
        return out;
    }
    const double sx = static_cast<double>(src.width) / dw;
    const double sy = static_cast<double>(src.height) / dh;
    for (int y = 0; y < dh; ++y) {
        for (int x = 0; x < dw; ++x) {
            std::uint32_t value;
            if (kind == kFilterPoint) {
                const int px = std::min(src.width - 1, static_cast<int>((x + 0.5) * sx));
                const int py = std::min(src.height - 1, static_cast<int>((y + 0.5) * sy));
                value = src.At(px, py);
            } else {
                // Pixel centres line up, and the position is clamped to the source, so edge texels
                // are weighted but never read past.
                const double fx = std::clamp((x + 0.5) * sx - 0.5, 0.0, src.width - 1.0);
                const double fy = std::clamp((y + 0.5) * sy - 0.5, 0.0, src.height - 1.0);
                const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
                const int x1 = std::min(x0 + 1, src.width - 1);
                const int y1 = std::min(y0 + 1, src.height - 1);
                const double wx = fx - x0, wy = fy - y0;
                value = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    auto ch = [&](int px, int py) {
                        return static_cast<double>((src.At(px, py) >> shift) & 0xFF);
                    };
                    const double top = ch(x0, y0) * (1 - wx) + ch(x1, y0) * wx;
                    const double bottom = ch(x0, y1) * (1 - wx) + ch(x1, y1) * wx;
                    const auto c = static_cast<std::uint32_t>(top * (1 - wy) + bottom * wy + 0.5);
                    value |= std::min(c, 255u) << shift;
                }
            }
            out[static_cast<std::size_t>(y) * dw + x] = value;
        }
    }
    return out;
}

// Each channel is rounded to the nearest of 2^bits − 1 levels and stretched back to 0..255: 100
// with 5 bits gives level 12 and then 99. A channel with 0 bits gives 0xFF, an opaque alpha.
std::uint32_t Requantize(std::uint32_t c, int abits, int rbits, int gbits, int bbits) {
    auto q = [](std::uint32_t v, int bits) -> std::uint32_t {
        if (bits == 0) {
            return 0xFF;
        }
        const std::uint32_t max = (1u << bits) - 1;
        const std::uint32_t level = (v * max + 127) / 255;
        return (level * 255 + max / 2) / max;
    };
    return (q(c >> 24, abits) << 24) | (q((c >> 16) & 0xFF, rbits) << 16) |
           (q((c >> 8) & 0xFF, gbits) << 8) | q(c & 0xFF, bbits);
}

// Brings texels to the precision of the texture's format (storage stays 32-bit).
void ConvertToFormat(Format format, std::vector<std::uint32_t>* pixels) {
    for (std::uint32_t& c : *pixels) {
        switch (format) {
            case Format::X8R8G8B8:
            case Format::R8G8B8:
                c |= 0xFF000000u;
                break;
            case Format::R5G6B5:
                c = Requantize(c, 0, 5, 6, 5);
                break;
            case Format::X1R5G5B5:
                c = Requantize(c, 0, 5, 5, 5);
                break;
            case Format::A1R5G5B5:
                c = Requantize(c, 1, 5, 5, 5);
                break;
            case Format::A4R4G4B4:
                c = Requantize(c, 4, 4, 4, 4);
                break;
            default:
                break;
        }
    }
}

}  // namespace

bool PictureToTexels(image::Image picture, const TexelRequest& request, Texels* out) {
    Format format = request.format;
    // With a colour key, the default format keeps alpha so that keyed texels can be transparent.
    if (format == Format::Unknown || static_cast<std::uint32_t>(format) == kDefault) {
        format =
            (picture.has_alpha || request.color_key != 0) ? Format::A8R8G8B8 : Format::X8R8G8B8;
    }
    if (request.color_key != 0) {
        for (std::uint32_t& c : picture.pixels) {
            // The key must match the whole 32-bit value, alpha included.
            if (c == request.color_key) {
                c = 0;
            }
        }
    }
    const int tw = KeepsFileSize(request.width) ? picture.width : static_cast<int>(request.width);
    const int th =
        KeepsFileSize(request.height) ? picture.height : static_cast<int>(request.height);
    // The product is taken in 64 bits, so large sides cannot wrap before the pixel limit is
    // checked.
    if (tw <= 0 || th <= 0 || tw > image::kMaxDimension || th > image::kMaxDimension ||
        static_cast<std::int64_t>(tw) * th > image::kMaxPixels) {
        return false;
    }
    out->width = tw;
    out->height = th;
    out->format = format;
    // At the same size the pixels are moved over without copying.
    out->pixels = (tw == picture.width && th == picture.height)
                      ? std::move(picture.pixels)
                      : Resize(picture, tw, th, request.filter);
    ConvertToFormat(format, &out->pixels);
    return true;
}

}  // namespace platform::gfx::detail
