// DirectDraw surfaces: uncompressed RGB(A)/luminance layouts by bit mask, and DXT1/3/5 blocks.
// Only the first surface (level 0 of the first face or slice) is decoded.
#include <algorithm>
#include <array>
#include <cstring>

#include "image/byte_reader.h"
#include "image/image_limits.h"

namespace platform::image {
namespace {

// The header after the 4-byte magic is 124 bytes, so pixel data starts at offset 128.
constexpr std::size_t kHeaderSize = 124;
constexpr std::size_t kDataOffset = 4 + kHeaderSize;
// Pixel-format flags: alpha-pixels and alpha both make the decoder read the alpha mask, and
// four-cc selects block compression.
constexpr std::uint32_t kPfAlphaPixels = 0x1;
constexpr std::uint32_t kPfAlpha = 0x2;
constexpr std::uint32_t kPfFourCc = 0x4;
constexpr std::uint32_t kPfRgb = 0x40;
constexpr std::uint32_t kPfLuminance = 0x20000;
// Compared with the four-character code read little-endian at offset 84.
constexpr std::uint32_t kFourDxt1 = 0x31545844;
constexpr std::uint32_t kFourDxt2 = 0x32545844;
constexpr std::uint32_t kFourDxt3 = 0x33545844;
constexpr std::uint32_t kFourDxt4 = 0x34545844;
constexpr std::uint32_t kFourDxt5 = 0x35545844;

// Expands a 5-6-5 colour to 0x00RRGGBB with the alpha byte zero; 0xFFFF becomes 0x00FFFFFF.
std::uint32_t Rgb565(std::uint16_t c) {
    return (Expand5(c >> 11) << 16) | (Expand6((c >> 5) & 0x3F) << 8) | Expand5(c & 0x1F);
}

// The four colours of a DXT colour block; three plus transparent black when c0 <= c1 in DXT1.
void BlockPalette(std::uint16_t c0, std::uint16_t c1, bool dxt1, std::uint32_t out[4]) {
    // Each mix works per channel with truncating division: endpoints 255 and 0 give 170 at two
    // thirds, 85 at one third, and 127 at the midpoint.
    const std::uint32_t a = Rgb565(c0), b = Rgb565(c1);
    auto mix = [a, b](int wa, int wb, int div) {
        std::uint32_t result = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const std::uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
            result |= ((ca * wa + cb * wb) / div) << shift;
        }
        return result;
    };
    out[0] = a | 0xFF000000u;
    out[1] = b | 0xFF000000u;
    // Non-DXT1 blocks always use four colours, whatever the endpoint order. Only DXT1 switches to
    // three colours, with index 3 as fully transparent black, when c0 <= c1.
    if (!dxt1 || c0 > c1) {
        out[2] = mix(2, 1, 3) | 0xFF000000u;
        out[3] = mix(1, 2, 3) | 0xFF000000u;
    } else {
        out[2] = mix(1, 1, 2) | 0xFF000000u;
        out[3] = 0;
    }
}

// Decodes every block of a block-compressed surface into image, which is already sized w by h.
// Blocks are stored row-major, ceil(w/4) per row: 8 bytes each for DXT1, and 16 for the others,
// whose first 8 bytes are alpha. DecodeDds has checked that src holds them all.
void DecodeBlocks(const std::uint8_t* src, int w, int h, std::uint32_t four_cc, Image* image) {
    const bool dxt1 = four_cc == kFourDxt1;
    const std::size_t block_bytes = dxt1 ? 8 : 16;
    const int bw = (w + 3) / 4, bh = (h + 3) / 4;
    for (int by = 0; by < bh; ++by) {
        for (int bx = 0; bx < bw; ++bx) {
            const std::uint8_t* block =
                src + (static_cast<std::size_t>(by) * bw + bx) * block_bytes;
            std::array<int, 16> alpha;
            alpha.fill(255);
            const std::uint8_t* colour = block;
            // Explicit alpha: 16 four-bit values, pixel 0 in the low nibble of byte 0, scaled by
            // 17 so that 15 becomes 255.
            if (four_cc == kFourDxt3 || four_cc == kFourDxt2) {
                for (int i = 0; i < 16; ++i) {
                    const int nibble = (block[i / 2] >> ((i & 1) * 4)) & 0x0F;
                    alpha[i] = nibble * 17;
                }
                colour = block + 8;
            } else if (four_cc == kFourDxt5 || four_cc == kFourDxt4) {
                // Interpolated alpha: two endpoint bytes, then 48 bits of 3-bit indexes. With a0 >
                // a1, indexes 2 to 7 are six evenly spaced steps; otherwise indexes 2 to 5 are
                // four steps, and 6 and 7 are fixed at 0 and 255. For a0 = 255 and a1 = 0, the
                // first case gives 218 at index 2.
                const int a0 = block[0], a1 = block[1];
                int table[8] = {a0, a1, 0, 0, 0, 0, 0, 255};
                if (a0 > a1) {
                    for (int i = 1; i < 7; ++i) {
                        table[i + 1] = ((7 - i) * a0 + i * a1) / 7;
                    }
                } else {
                    for (int i = 1; i < 5; ++i) {
                        table[i + 1] = ((5 - i) * a0 + i * a1) / 5;
                    }
                }
                std::uint64_t bits = 0;
                for (int i = 0; i < 6; ++i) {
                    bits |= static_cast<std::uint64_t>(block[2 + i]) << (8 * i);
                }
                for (int i = 0; i < 16; ++i) {
                    alpha[i] = table[(bits >> (3 * i)) & 7];
                }
                colour = block + 8;
            }
            const std::uint16_t c0 = static_cast<std::uint16_t>(colour[0] | (colour[1] << 8));
            const std::uint16_t c1 = static_cast<std::uint16_t>(colour[2] | (colour[3] << 8));
            std::uint32_t palette[4];
            BlockPalette(c0, c1, dxt1, palette);
            const std::uint32_t indexes = static_cast<std::uint32_t>(colour[4]) |
                                          (static_cast<std::uint32_t>(colour[5]) << 8) |
                                          (static_cast<std::uint32_t>(colour[6]) << 16) |
                                          (static_cast<std::uint32_t>(colour[7]) << 24);
            // Pixel i of a block is column i & 3 and row i >> 2, with its colour index in the 2
            // bits at 2 * i; pixels of partial blocks that fall beyond the picture edge are
            // skipped.
            for (int i = 0; i < 16; ++i) {
                const int x = bx * 4 + (i & 3), y = by * 4 + (i >> 2);
                if (x >= w || y >= h) {
                    continue;
                }
                std::uint32_t c = palette[(indexes >> (2 * i)) & 3];
                // DXT1 keeps the palette's own alpha, so index 3 in three-colour mode stays
                // transparent; other formats replace it with the alpha found above.
                if (!dxt1) {
                    c = (c & 0xFFFFFFu) | (static_cast<std::uint32_t>(alpha[i]) << 24);
                }
                image->pixels[static_cast<std::size_t>(y) * w + x] = c;
            }
        }
    }
}

// Names the source format from the stored masks. 24 bits is always R8G8B8, and any unmatched
// layout, 8-bit ones included, falls back to A8R8G8B8 or X8R8G8B8 depending on whether an alpha
// mask is present.
SourceFormat MaskFormat(int bits, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                        std::uint32_t a) {
    if (bits == 32 && r == 0xFF0000 && g == 0xFF00 && b == 0xFF) {
        return a ? SourceFormat::A8R8G8B8 : SourceFormat::X8R8G8B8;
    }
    if (bits == 16 && r == 0xF800 && g == 0x07E0 && b == 0x1F) {
        return SourceFormat::R5G6B5;
    }
    if (bits == 16 && r == 0x7C00 && g == 0x03E0 && b == 0x1F) {
        return a ? SourceFormat::A1R5G5B5 : SourceFormat::X1R5G5B5;
    }
    if (bits == 16 && r == 0x0F00 && g == 0x00F0 && b == 0x0F) {
        return SourceFormat::A4R4G4B4;
    }
    if (bits == 24) {
        return SourceFormat::R8G8B8;
    }
    return a ? SourceFormat::A8R8G8B8 : SourceFormat::X8R8G8B8;
}

}  // namespace

// Decodes the first surface of a DDS file into out as 32-bit ARGB pixels, resetting out first so
// that each failure leaves it empty. Height comes before width in the header. A stored mip count
// of 0 is reported as 1, though only level 0 is read.
bool DecodeDds(const std::uint8_t* data, std::size_t size, Image* out) {
    *out = Image{};
    if (data == nullptr) {
        return false;
    }
    const ByteReader in(data, size);
    if (!in.Has(0, kDataOffset) || std::memcmp(data, "DDS ", 4) != 0 || in.U32(4) != kHeaderSize) {
        return false;
    }
    const std::int64_t h = in.U32(12);
    const std::int64_t w = in.U32(16);
    const std::uint32_t mips = in.U32(28);
    const std::size_t pf = 4 + 72;  // pixel format block
    // The pixel-format block must declare its own size of 32.
    if (in.U32(pf) != 32 || !DimensionsAllowed(w, h)) {
        return false;
    }
    const std::uint32_t flags = in.U32(pf + 4);
    const std::uint32_t four_cc = in.U32(pf + 8);
    Image image;
    image.mip_levels = mips == 0 ? 1 : mips;
    if (flags & kPfFourCc) {
        if (four_cc != kFourDxt1 && four_cc != kFourDxt2 && four_cc != kFourDxt3 &&
            four_cc != kFourDxt4 && four_cc != kFourDxt5) {
            return false;
        }
        // Block counts round each side up: a 10 by 6 DXT1 surface is 3 by 2 blocks, or 48 bytes.
        const std::size_t blocks =
            static_cast<std::size_t>((w + 3) / 4) * static_cast<std::size_t>((h + 3) / 4);
        const std::size_t bytes = blocks * (four_cc == kFourDxt1 ? 8 : 16);
        if (!in.Has(kDataOffset, bytes)) {
            return false;
        }
        PrepareImage(static_cast<int>(w), static_cast<int>(h), &image);
        DecodeBlocks(in.At(kDataOffset), static_cast<int>(w), static_cast<int>(h), four_cc, &image);
        // DXT2 is reported as Dxt3 and DXT4 as Dxt5, since they share those block layouts.
        image.source_format = four_cc == kFourDxt1                           ? SourceFormat::Dxt1
                              : four_cc == kFourDxt5 || four_cc == kFourDxt4 ? SourceFormat::Dxt5
                                                                             : SourceFormat::Dxt3;
        // has_alpha is true only if some decoded pixel is not fully opaque, so a DXT5 surface
        // whose alpha is all 255 reports none.
        image.has_alpha = std::any_of(image.pixels.begin(), image.pixels.end(),
                                      [](std::uint32_t c) { return (c >> 24) != 0xFF; });
        *out = std::move(image);
        return true;
    }
    // Without four-cc, the surface must declare RGB, luminance or alpha data.
    if (!(flags & (kPfRgb | kPfLuminance | kPfAlpha))) {
        return false;
    }
    const int bits = static_cast<int>(in.U32(pf + 12));
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        return false;
    }
    const std::uint32_t rm = in.U32(pf + 16), gm = in.U32(pf + 20), bm = in.U32(pf + 24);
    // The alpha mask is read only when an alpha flag is set; otherwise whatever is stored there is
    // ignored.
    const std::uint32_t am = (flags & (kPfAlphaPixels | kPfAlpha)) ? in.U32(pf + 28) : 0;
    const std::size_t bpp = static_cast<std::size_t>(bits / 8);
    // Rows are taken as tightly packed w * bpp bytes; the header's pitch field is not consulted.
    const std::size_t pitch = static_cast<std::size_t>(w) * bpp;
    if (!in.Has(kDataOffset, pitch * static_cast<std::size_t>(h))) {
        return false;
    }
    PrepareImage(static_cast<int>(w), static_cast<int>(h), &image);
    const bool luminance = (flags & kPfLuminance) != 0;
    const MaskChannel r(rm), g(gm), b(bm), a(am);
    for (std::int64_t y = 0; y < h; ++y) {
        const std::uint8_t* row = in.At(kDataOffset + pitch * static_cast<std::size_t>(y));
        for (std::int64_t x = 0; x < w; ++x) {
            std::uint32_t v = 0;
            for (std::size_t k = 0; k < bpp; ++k) {
                v |= static_cast<std::uint32_t>(row[x * bpp + k]) << (8 * k);
            }
            const std::uint32_t alpha = a.Present() ? a.Extract(v) : 255u;
            std::uint32_t rgb;
            // Luminance surfaces take the grey level through the red mask and copy it to all three
            // channels.
            if (luminance) {
                const std::uint32_t l = r.Extract(v);
                rgb = (l << 16) | (l << 8) | l;
            } else if (flags & kPfRgb) {
                rgb = (r.Extract(v) << 16) | (g.Extract(v) << 8) | b.Extract(v);
            } else {
                rgb = 0;  // alpha-only surface
            }
            image.pixels[static_cast<std::size_t>(y * w + x)] = (alpha << 24) | rgb;
        }
    }
    // has_alpha follows the presence of an alpha mask, not the pixel values.
    image.has_alpha = a.Present();
    image.source_format = luminance ? SourceFormat::L8 : MaskFormat(bits, rm, gm, bm, am);
    *out = std::move(image);
    return true;
}

// ---- encoding ----

namespace {

// Quantises an 8-bit colour to 5-6-5 with rounding: a red of 128 becomes (3968 + 127) / 255 = 16,
// and 255 becomes 31.
std::uint16_t To565(std::uint32_t c) {
    const std::uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return static_cast<std::uint16_t>(((r * 31 + 127) / 255) << 11 | ((g * 63 + 127) / 255) << 5 |
                                      ((b * 31 + 127) / 255));
}

// Squared distance over red, green and blue only; alpha is ignored. The largest value, 3 * 255 *
// 255, stays below the 1 << 30 starting value used by the searches.
int Distance(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int x = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        d += x * x;
    }
    return d;
}

// Colour part of a block: endpoints from the extremes of the block's bounding box diagonal.
void EncodeColourBlock(const std::uint32_t px[16], bool dxt1, std::uint8_t out[8]) {
    // For DXT1, a pixel with alpha below 128 is marked transparent and left out of the endpoint
    // search.
    bool transparent = false;
    std::uint32_t lo = 0xFFFFFF, hi = 0;
    int lo_key = 1 << 30, hi_key = -1;
    for (int i = 0; i < 16; ++i) {
        if (dxt1 && (px[i] >> 24) < 128) {
            transparent = true;
            continue;
        }
        const std::uint32_t c = px[i];
        // Pixels are ranked by 2R + 4G + B, and the lowest and highest ranked become the two
        // endpoints. If every pixel is transparent, lo and hi keep their starting values.
        const int key =
            static_cast<int>(((c >> 16) & 0xFF) * 2 + ((c >> 8) & 0xFF) * 4 + (c & 0xFF));
        if (key < lo_key) {
            lo_key = key;
            lo = c;
        }
        if (key > hi_key) {
            hi_key = key;
            hi = c;
        }
    }
    std::uint16_t c0 = To565(hi), c1 = To565(lo);
    // DXT1 uses three colours plus transparency when c0 <= c1, so a block with transparent pixels
    // puts the endpoints in that order. An opaque block needs c0 > c1 for four colours, and equal
    // endpoints are moved apart by one.
    if (transparent) {
        if (c0 > c1) {
            std::swap(c0, c1);
        }
    } else if (c0 < c1) {
        std::swap(c0, c1);
    } else if (c0 == c1) {
        // Four-colour mode needs c0 > c1; a flat block uses index 0 only.
        if (c1 > 0) {
            --c1;
        } else {
            ++c0;
        }
    }
    std::uint32_t palette[4];
    BlockPalette(c0, c1, dxt1, palette);
    std::uint32_t indexes = 0;
    // Transparent pixels take index 3, the transparent entry. The others take the nearest palette
    // colour, with ties going to the lower index, and only the first three entries are searched in
    // three-colour mode.
    for (int i = 0; i < 16; ++i) {
        int best = 0;
        if (transparent && (px[i] >> 24) < 128) {
            best = 3;
        } else {
            int best_d = 1 << 30;
            const int usable = transparent ? 3 : 4;
            for (int k = 0; k < usable; ++k) {
                const int d = Distance(px[i], palette[k]);
                if (d < best_d) {
                    best_d = d;
                    best = k;
                }
            }
        }
        indexes |= static_cast<std::uint32_t>(best) << (2 * i);
    }
    // Both endpoints are stored little-endian, followed by the 32 bits of indexes with pixel 0 in
    // the lowest two bits.
    out[0] = static_cast<std::uint8_t>(c0);
    out[1] = static_cast<std::uint8_t>(c0 >> 8);
    out[2] = static_cast<std::uint8_t>(c1);
    out[3] = static_cast<std::uint8_t>(c1 >> 8);
    for (int k = 0; k < 4; ++k) {
        out[4 + k] = static_cast<std::uint8_t>(indexes >> (8 * k));
    }
}

// Builds the 8-byte interpolated-alpha part of a DXT5 block, with a0 as the block's largest alpha
// and a1 as its smallest. When they differ, the decoder's eight-value table is rebuilt exactly.
// When all alphas are equal, the table mirrors the decoder's other branch, and every pixel then
// picks index 0.
void EncodeDxt5Alpha(const std::uint32_t px[16], std::uint8_t out[8]) {
    int a0 = 0, a1 = 255;
    for (int i = 0; i < 16; ++i) {
        const int a = static_cast<int>(px[i] >> 24);
        a0 = std::max(a0, a);
        a1 = std::min(a1, a);
    }
    int table[8] = {a0, a1, 0, 0, 0, 0, 0, 255};
    if (a0 > a1) {
        for (int i = 1; i < 7; ++i) {
            table[i + 1] = ((7 - i) * a0 + i * a1) / 7;
        }
    } else {
        table[2] = table[3] = table[4] = table[5] = a0;
        table[6] = 0;
    }
    std::uint64_t bits = 0;
    for (int i = 0; i < 16; ++i) {
        const int a = static_cast<int>(px[i] >> 24);
        int best = 0, best_d = 1 << 30;
        for (int k = 0; k < 8; ++k) {
            const int d = std::abs(a - table[k]);
            if (d < best_d) {
                best_d = d;
                best = k;
            }
        }
        // Indexes are packed 3 bits each, pixel 0 lowest, into 48 bits that are written as six
        // little-endian bytes.
        bits |= static_cast<std::uint64_t>(best) << (3 * i);
    }
    out[0] = static_cast<std::uint8_t>(a0);
    out[1] = static_cast<std::uint8_t>(a1);
    for (int k = 0; k < 6; ++k) {
        out[2 + k] = static_cast<std::uint8_t>(bits >> (8 * k));
    }
}

}  // namespace

// Writes view as a single-surface DDS file into out, either uncompressed with the chosen layout's
// masks or as DXT1, DXT3 or DXT5 blocks. It fails with out empty only on a null or empty view or a
// pitch below the width.
bool EncodeDds(const PixelsView& view, DdsFormat format, std::vector<std::uint8_t>* out) {
    out->clear();
    if (view.pixels == nullptr || view.width <= 0 || view.height <= 0 || view.pitch < view.width) {
        return false;
    }
    const int w = view.width, h = view.height;
    auto pixel = [&view](int x, int y) {
        return view.pixels[static_cast<std::size_t>(y) * view.pitch + x];
    };
    const bool compressed =
        format == DdsFormat::Dxt1 || format == DdsFormat::Dxt3 || format == DdsFormat::Dxt5;
    // The two 32-bit layouts take 4 bytes per pixel; every other uncompressed layout is 16-bit.
    const int bpp = (format == DdsFormat::A8R8G8B8 || format == DdsFormat::X8R8G8B8) ? 4 : 2;
    const std::size_t block_bytes = format == DdsFormat::Dxt1 ? 8 : 16;
    // Compressed data rounds each side up to whole 4-pixel blocks; uncompressed rows are packed
    // with no padding, which is how DecodeDds reads them.
    const std::size_t data_bytes =
        compressed ? static_cast<std::size_t>((w + 3) / 4) * ((h + 3) / 4) * block_bytes
                   : static_cast<std::size_t>(w) * h * bpp;
    out->assign(kDataOffset + data_bytes, 0);
    auto put32 = [out](std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) {
            (*out)[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
        }
    };
    std::memcpy(out->data(), "DDS ", 4);
    put32(4, kHeaderSize);
    // caps | height | width | pixel format, plus pitch or linear size
    put32(8, 0x1007u | (compressed ? 0x80000u : 0x8u));
    put32(12, static_cast<std::uint32_t>(h));
    put32(16, static_cast<std::uint32_t>(w));
    // Offset 20 holds the total data size for compressed surfaces and the row size in bytes
    // otherwise.
    put32(20, compressed ? static_cast<std::uint32_t>(data_bytes)
                         : static_cast<std::uint32_t>(w * bpp));
    put32(28, 1);  // mip levels
    const std::size_t pf = 76;
    put32(pf, 32);
    struct Masks {
        std::uint32_t flags, bits, r, g, b, a;
    };
    // Compressed formats leave m zeroed; it is only written out for uncompressed ones.
    Masks m{};
    switch (format) {
        case DdsFormat::A8R8G8B8:
            m = {kPfRgb | kPfAlphaPixels, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u};
            break;
        case DdsFormat::X8R8G8B8:
            m = {kPfRgb, 32, 0xFF0000, 0xFF00, 0xFF, 0};
            break;
        case DdsFormat::R5G6B5:
            m = {kPfRgb, 16, 0xF800, 0x07E0, 0x1F, 0};
            break;
        case DdsFormat::A1R5G5B5:
            m = {kPfRgb | kPfAlphaPixels, 16, 0x7C00, 0x03E0, 0x1F, 0x8000};
            break;
        case DdsFormat::A4R4G4B4:
            m = {kPfRgb | kPfAlphaPixels, 16, 0x0F00, 0x00F0, 0x0F, 0xF000};
            break;
        default:
            break;
    }
    if (compressed) {
        put32(pf + 4, kPfFourCc);
        put32(pf + 8, format == DdsFormat::Dxt1   ? kFourDxt1
                      : format == DdsFormat::Dxt3 ? kFourDxt3
                                                  : kFourDxt5);
    } else {
        put32(pf + 4, m.flags);
        put32(pf + 12, m.bits);
        put32(pf + 16, m.r);
        put32(pf + 20, m.g);
        put32(pf + 24, m.b);
        put32(pf + 28, m.a);
    }
    put32(108, 0x1000);  // caps: texture
    std::uint8_t* dst = out->data() + kDataOffset;
    if (!compressed) {
        // Scales an 8-bit value to the mask's field width with rounding, then shifts it into
        // place: 200 into the 5-bit blue field 0x1F gives (6200 + 127) / 255 = 24. A zero mask,
        // such as the alpha of X8R8G8B8, contributes nothing.
        auto pack = [](std::uint32_t v, std::uint32_t mask) -> std::uint32_t {
            const MaskChannel ch(mask);
            return ch.Present() ? ((v * ch.max + 127) / 255) << ch.shift : 0;
        };
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::uint32_t c = pixel(x, y);
                const std::uint32_t v = pack((c >> 16) & 0xFF, m.r) | pack((c >> 8) & 0xFF, m.g) |
                                        pack(c & 0xFF, m.b) | pack(c >> 24, m.a);
                for (int k = 0; k < bpp; ++k) {
                    *dst++ = static_cast<std::uint8_t>(v >> (8 * k));
                }
            }
        }
        return true;
    }
    // Blocks are written row-major, in the order DecodeBlocks reads them.
    for (int by = 0; by < h; by += 4) {
        for (int bx = 0; bx < w; bx += 4) {
            std::uint32_t px[16];
            for (int i = 0; i < 16; ++i) {
                // Edge blocks repeat the last row and column.
                const int x = std::min(bx + (i & 3), w - 1), y = std::min(by + (i >> 2), h - 1);
                px[i] = pixel(x, y);
            }
            // DXT3 alpha is rounded to 4 bits, with the even pixel in the low nibble, as
            // DecodeBlocks expects.
            if (format == DdsFormat::Dxt3) {
                for (int i = 0; i < 16; i += 2) {
                    const std::uint32_t lo = ((px[i] >> 24) * 15 + 127) / 255;
                    const std::uint32_t hi = ((px[i + 1] >> 24) * 15 + 127) / 255;
                    dst[i / 2] = static_cast<std::uint8_t>(lo | (hi << 4));
                }
                dst += 8;
            } else if (format == DdsFormat::Dxt5) {
                EncodeDxt5Alpha(px, dst);
                dst += 8;
            }
            // The colour part follows the 8 alpha bytes for DXT3 and DXT5, and makes up the whole
            // block for DXT1.
            EncodeColourBlock(px, format == DdsFormat::Dxt1, dst);
            dst += 8;
        }
    }
    return true;
}

}  // namespace platform::image
