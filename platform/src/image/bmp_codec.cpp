// Windows bitmaps: 1, 4, 8 bits with a palette (RLE8/RLE4 too), 16, 24 and 32 bits with the
// default layouts or bit-field masks, bottom-up or top-down; OS/2 core headers as well.
#include <algorithm>
#include <map>

#include "image/byte_reader.h"
#include "image/image_limits.h"

namespace platform::image {
namespace {

// Compression codes as stored in the info header at file offset 30; any other value fails
// ValidLayout.
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiAlphaBitfields = 6;
// Size of the file header that precedes the info header; every info-header offset below is written
// relative to it.
constexpr std::size_t kFileHeader = 14;

// Fields gathered by ReadHeader and used by ValidLayout, ReadPalette, DecodeRle and DecodeBmp.
// Width and height are 64-bit so that negating a stored height of INT32_MIN cannot overflow.
struct Header {
    std::int64_t width = 0, height = 0;
    bool top_down = false;
    int bits = 0;
    std::uint32_t compression = kBiRgb;
    std::size_t palette_offset = 0;
    std::size_t palette_entry = 4;  // 3 for core headers
    std::uint32_t palette_count = 0;
    std::uint32_t masks[4] = {0, 0, 0, 0};  // r, g, b, a
    std::size_t pixel_offset = 0;
};

// Parses the file and info headers into h. It fails on a missing magic, an info size that is
// neither 12 nor at least 40, a truncated info header, a plane count other than 1, missing masks,
// or dimensions DimensionsAllowed rejects. The core header holds unsigned 16-bit width and height
// and leaves top_down false; larger headers hold signed 32-bit values, where a negative height
// means rows are stored top-down.
bool ReadHeader(const ByteReader& in, Header* h) {
    if (!in.Has(0, kFileHeader + 4) || in.U8(0) != 'B' || in.U8(1) != 'M') {
        return false;
    }
    // Offset of the pixel array, taken as stored; DecodeBmp checks the span it reads from there.
    h->pixel_offset = in.U32(10);
    const std::uint32_t info_size = in.U32(kFileHeader);
    if (!in.Has(kFileHeader, info_size)) {
        return false;
    }
    if (info_size == 12) {  // OS/2 core header
        h->width = in.U16(kFileHeader + 4);
        h->height = in.U16(kFileHeader + 6);
        h->bits = in.U16(kFileHeader + 10);
        h->palette_entry = 3;
    } else if (info_size >= 40) {
        h->width = in.I32(kFileHeader + 4);
        const std::int32_t height = in.I32(kFileHeader + 8);
        h->top_down = height < 0;
        h->height = height < 0 ? -static_cast<std::int64_t>(height) : height;
        h->bits = in.U16(kFileHeader + 14);
        h->compression = in.U32(kFileHeader + 16);
        h->palette_count = in.U32(kFileHeader + 32);
    } else {
        return false;
    }
    // The planes field sits at info offset 8 in the core header and at 12 in the others.
    if (in.U16(kFileHeader + (info_size == 12 ? 8 : 12)) != 1) {  // planes
        return false;
    }
    h->palette_offset = kFileHeader + info_size;
    if (h->compression == kBiBitfields || h->compression == kBiAlphaBitfields) {
        const int mask_count = h->compression == kBiAlphaBitfields ? 4 : 3;
        // Masks live inside V2+ headers, or right after a 40-byte header.
        const std::size_t at = kFileHeader + 40;
        if (!in.Has(at, 4u * mask_count)) {
            return false;
        }
        for (int i = 0; i < mask_count; ++i) {
            h->masks[i] = in.U32(at + 4u * i);
        }
        // Headers of 56 bytes or more carry an alpha mask right after the three colour masks, so
        // it is read even when the compression is plain bit fields.
        if (info_size >= 56) {
            h->masks[3] = in.U32(at + 12);
        }
        // Only a bare 40-byte header keeps its masks outside the info size, so the palette starts
        // 12 or 16 bytes later.
        if (info_size == 40) {
            h->palette_offset += 4u * mask_count;
        }
    }
    // A palette count of zero, or one above 2^bits, means the full 2^bits entries: an 8-bit file
    // with a stored count of 0 reads 256 entries, and a 4-bit file with 20 reads 16.
    if (h->bits <= 8) {
        const std::uint32_t full = 1u << h->bits;
        if (h->palette_count == 0 || h->palette_count > full) {
            h->palette_count = full;
        }
    }
    return DimensionsAllowed(h->width, h->height);
}

// Accepts only the bit depths the decoders below handle for each compression; run-length data must
// be stored bottom-up.
bool ValidLayout(const Header& h) {
    switch (h.compression) {
        case kBiRgb:
            return h.bits == 1 || h.bits == 4 || h.bits == 8 || h.bits == 16 || h.bits == 24 ||
                   h.bits == 32;
        case kBiRle8:
            return h.bits == 8 && !h.top_down;
        case kBiRle4:
            return h.bits == 4 && !h.top_down;
        case kBiBitfields:
        case kBiAlphaBitfields:
            return h.bits == 16 || h.bits == 32;
        default:
            return false;
    }
}

// Palette entries, blue-green-red(-reserved); indexes past the stored palette read black.
std::vector<std::uint32_t> ReadPalette(const ByteReader& in, const Header& h) {
    // All 256 entries start as opaque black, so any 8-bit index stays within the vector.
    std::vector<std::uint32_t> palette(256, 0xFF000000u);
    for (std::uint32_t i = 0; i < h.palette_count && i < 256; ++i) {
        const std::size_t at = h.palette_offset + i * h.palette_entry;
        // A palette cut off by the end of the buffer stops here rather than failing; the remaining
        // entries stay black.
        if (!in.Has(at, 3)) {
            break;
        }
        // The reserved fourth byte is ignored and every entry is made opaque.
        palette[i] = 0xFF000000u | (static_cast<std::uint32_t>(in.U8(at + 2)) << 16) |
                     (static_cast<std::uint32_t>(in.U8(at + 1)) << 8) | in.U8(at);
    }
    return palette;
}

// Decodes RLE8/RLE4 (bottom-up rows) into image, already sized: pixels the data never reaches
// keep palette entry 0. The picture's size limit bounds the fill; the loop is bounded by the
// data (at most 255 pixels per byte pair).
bool DecodeRle(const ByteReader& in, const Header& h, const std::vector<std::uint32_t>& palette,
               Image* image) {
    const std::int64_t w = h.width, rows = h.height;
    std::fill(image->pixels.begin(), image->pixels.end(), palette[0]);
    std::size_t p = h.pixel_offset;
    std::int64_t x = 0, y = 0;
    const bool four = h.compression == kBiRle4;
    // Writes one pixel and advances x even when the position falls outside the picture, so later
    // pixels of the same run keep their columns. Row y counts from the bottom, so y 0 lands in the
    // last image row.
    auto put = [&](std::uint8_t index) {
        if (x < w && y < rows) {
            image->pixels[static_cast<std::size_t>((rows - 1 - y) * w + x)] = palette[index];
        }
        ++x;
    };
    while (true) {
        if (!in.Has(p, 2)) {
            return false;  // ran out before the end-of-bitmap code
        }
        const std::uint8_t count = in.U8(p), value = in.U8(p + 1);
        p += 2;
        // A non-zero first byte is an encoded run. In RLE8 it is the second byte repeated count
        // times; in RLE4 its two nibbles alternate high then low, so a run of 5 with 0xAB gives A,
        // B, A, B, A.
        if (count > 0) {
            for (int i = 0; i < count; ++i) {
                put(four ? static_cast<std::uint8_t>((i & 1) ? value & 0x0F : value >> 4) : value);
            }
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++y;
        } else if (value == 1) {  // end of bitmap
            return true;
        } else if (value == 2) {  // delta
            if (!in.Has(p, 2)) {
                return false;
            }
            // Delta moves right and up by unsigned byte amounts; a jump past the picture only
            // makes later puts fall outside.
            x += in.U8(p);
            y += in.U8(p + 1);
            p += 2;
        } else {  // absolute run of `value` pixels, padded to a 16-bit boundary
            // RLE4 packs two pixels per byte, so 5 pixels take 3 bytes, and the stream then
            // advances by 4 after rounding up to an even count.
            const std::size_t bytes = four ? (value + 1u) / 2 : value;
            if (!in.Has(p, bytes)) {
                return false;
            }
            for (int i = 0; i < value; ++i) {
                const std::uint8_t b = in.U8(
                    p + (four ? static_cast<std::size_t>(i / 2) : static_cast<std::size_t>(i)));
                put(four ? static_cast<std::uint8_t>((i & 1) ? b & 0x0F : b >> 4) : b);
            }
            p += (bytes + 1) & ~std::size_t{1};
        }
        if (y > rows) {
            return true;  // past the last row: nothing more can land
        }
    }
}

}  // namespace

// Decodes a complete BMP file in memory into out as 32-bit ARGB pixels, top row first, and reports
// the closest SourceFormat. out is reset first, so every failure leaves an empty Image.
bool DecodeBmp(const std::uint8_t* data, std::size_t size, Image* out) {
    *out = Image{};
    if (data == nullptr) {
        return false;
    }
    const ByteReader in(data, size);
    Header h;
    if (!ReadHeader(in, &h) || !ValidLayout(h)) {
        return false;
    }
    // The narrowing happens after DimensionsAllowed has accepted the size in ReadHeader.
    const int w = static_cast<int>(h.width), rows = static_cast<int>(h.height);
    Image image;
    // Only palette depths read a palette; for 16, 24 and 32 bits the vector stays empty and is
    // never indexed.
    const std::vector<std::uint32_t> palette =
        h.bits <= 8 ? ReadPalette(in, h) : std::vector<std::uint32_t>{};

    // Run-length files skip the stride check because their length is not known up front; DecodeRle
    // checks each of its reads.
    if (h.compression == kBiRle8 || h.compression == kBiRle4) {
        PrepareImage(w, rows, &image);
        if (!DecodeRle(in, h, palette, &image)) {
            return false;
        }
        image.source_format = SourceFormat::P8;
        *out = std::move(image);
        return true;
    }

    // Each stored row is padded to a multiple of 4 bytes: 3 pixels of 24 bits are 9 bytes, padded
    // to 12, and 5 pixels of 1 bit need one byte, padded to 4.
    const std::size_t stride = ((static_cast<std::size_t>(w) * h.bits + 31) / 32) * 4;
    // The whole pixel array is checked once here, which lets the row loop read through raw
    // pointers from At.
    if (!in.Has(h.pixel_offset, stride * static_cast<std::size_t>(rows))) {
        return false;
    }
    PrepareImage(w, rows, &image);
    const bool masked = h.compression == kBiBitfields || h.compression == kBiAlphaBitfields;
    std::uint32_t masks[4] = {h.masks[0], h.masks[1], h.masks[2], h.masks[3]};
    // Without bit fields, 16-bit pixels are 5-5-5 with the top bit unused, and 32-bit pixels are
    // 8-8-8 in the low three bytes. Palette and 24-bit depths also set masks here, but never use
    // them.
    if (!masked) {
        if (h.bits == 16) {
            masks[0] = 0x7C00;
            masks[1] = 0x03E0;
            masks[2] = 0x001F;
        } else {
            masks[0] = 0x00FF0000;
            masks[1] = 0x0000FF00;
            masks[2] = 0x000000FF;
        }
        masks[3] = 0;  // the fourth byte of a plain 32-bit bitmap is not alpha
    }
    const MaskChannel r(masks[0]), g(masks[1]), b(masks[2]), a(masks[3]);
    bool any_alpha = false;
    for (int y = 0; y < rows; ++y) {
        const std::uint8_t* src = in.At(h.pixel_offset + stride * static_cast<std::size_t>(y));
        // Bottom-up files store the last picture row first, so source row 0 goes to destination
        // row rows - 1.
        const int dst_row = h.top_down ? y : rows - 1 - y;
        std::uint32_t* dst = image.pixels.data() + static_cast<std::size_t>(dst_row) * w;
        for (int x = 0; x < w; ++x) {
            switch (h.bits) {
                case 1:
                    // One-bit pixels are packed most significant bit first: pixel 0 is bit 7 of
                    // byte 0, and pixel 9 is bit 6 of byte 1.
                    dst[x] = palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
                    break;
                case 4:
                    // Four-bit pixels take the high nibble for even x and the low nibble for odd
                    // x.
                    dst[x] = palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F];
                    break;
                case 8:
                    dst[x] = palette[src[x]];
                    break;
                case 24:
                    // 24-bit pixels are stored blue, green, red.
                    dst[x] = 0xFF000000u | (static_cast<std::uint32_t>(src[3 * x + 2]) << 16) |
                             (static_cast<std::uint32_t>(src[3 * x + 1]) << 8) | src[3 * x];
                    break;
                default: {
                    // 16 and 32-bit pixels are read as little-endian words and split by the masks,
                    // with each channel scaled to 0..255 by MaskChannel; without an alpha mask
                    // every pixel is opaque.
                    const std::uint32_t v =
                        h.bits == 16
                            ? static_cast<std::uint32_t>(src[2 * x] | (src[2 * x + 1] << 8))
                            : static_cast<std::uint32_t>(src[4 * x]) |
                                  (static_cast<std::uint32_t>(src[4 * x + 1]) << 8) |
                                  (static_cast<std::uint32_t>(src[4 * x + 2]) << 16) |
                                  (static_cast<std::uint32_t>(src[4 * x + 3]) << 24);
                    const std::uint32_t alpha = a.Present() ? a.Extract(v) : 255u;
                    any_alpha = any_alpha || alpha != 0;
                    dst[x] =
                        (alpha << 24) | (r.Extract(v) << 16) | (g.Extract(v) << 8) | b.Extract(v);
                    break;
                }
            }
        }
    }
    // An alpha mask with nothing but zeros in it is a writer's habit, not a transparent picture.
    if (a.Present() && any_alpha) {
        // When some alpha is non-zero, has_alpha is set only if at least one pixel is not fully
        // opaque.
        image.has_alpha = std::any_of(image.pixels.begin(), image.pixels.end(),
                                      [](std::uint32_t c) { return (c >> 24) != 0xFF; });
    } else if (a.Present()) {
        // An alpha mask that produced only zeros is forced to opaque, and this branch leaves
        // has_alpha unset.
        for (std::uint32_t& c : image.pixels) {
            c |= 0xFF000000u;
        }
    }
    switch (h.bits) {
        case 1:
        case 4:
        case 8:
            image.source_format = SourceFormat::P8;
            break;
        case 16:
            // A 16-bit green mask of 0x07E0 means 5-6-5; otherwise any alpha mask gives A1R5G5B5
            // and none gives X1R5G5B5, whatever the other masks are.
            image.source_format = masks[1] == 0x07E0 ? SourceFormat::R5G6B5
                                  : a.Present()      ? SourceFormat::A1R5G5B5
                                                     : SourceFormat::X1R5G5B5;
            break;
        case 24:
            image.source_format = SourceFormat::R8G8B8;
            break;
        default:
            // 32-bit files report A8R8G8B8 from has_alpha, which only the first alpha branch above
            // sets from the pixels.
            image.source_format = image.has_alpha ? SourceFormat::A8R8G8B8 : SourceFormat::X8R8G8B8;
            break;
    }
    *out = std::move(image);
    return true;
}

// Writes view as an uncompressed bottom-up BMP of 8, 24 or 32 bits into out. It fails with out
// empty on a null or empty view, a pitch below the width, any other depth, or more than 256
// distinct colours at 8 bits. view.pitch counts pixels, not bytes.
bool EncodeBmp(const PixelsView& view, int bits, std::vector<std::uint8_t>* out) {
    out->clear();
    if (view.pixels == nullptr || view.width <= 0 || view.height <= 0 || view.pitch < view.width ||
        (bits != 8 && bits != 24 && bits != 32)) {
        return false;
    }
    const int w = view.width, rows = view.height;
    auto pixel = [&view](int x, int y) {
        return view.pixels[static_cast<std::size_t>(y) * view.pitch + x];
    };
    std::vector<std::uint32_t> palette;
    std::map<std::uint32_t, std::uint8_t> lookup;
    // The 8-bit palette holds each distinct RGB value, alpha dropped, in the order first met while
    // scanning rows top to bottom; the 257th distinct colour fails the call.
    if (bits == 8) {
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::uint32_t c = pixel(x, y) & 0xFFFFFFu;
                if (lookup.count(c) == 0) {
                    if (palette.size() == 256) {
                        return false;
                    }
                    lookup[c] = static_cast<std::uint8_t>(palette.size());
                    palette.push_back(c);
                }
            }
        }
    }
    // 32-bit pictures carry their alpha through a V4 header with bit-field masks.
    const std::uint32_t info_size = bits == 32 ? 108 : 40;
    const std::size_t palette_bytes = palette.size() * 4;
    // Rows are padded to 4 bytes as in DecodeBmp: 5 pixels at 8 bits take 8 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(w) * bits + 31) / 32) * 4;
    const std::size_t offset = kFileHeader + info_size + palette_bytes;
    const std::size_t total = offset + stride * rows;
    // The buffer is zero-filled, so padding bytes and any header fields not written below stay
    // zero.
    out->assign(total, 0);
    auto put16 = [out](std::size_t at, std::uint32_t v) {
        (*out)[at] = static_cast<std::uint8_t>(v);
        (*out)[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    auto put32 = [&put16](std::size_t at, std::uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    (*out)[0] = 'B';
    (*out)[1] = 'M';
    put32(2, static_cast<std::uint32_t>(total));
    put32(10, static_cast<std::uint32_t>(offset));
    put32(14, info_size);
    // Width and a positive height go to info offsets 4 and 8; a positive height marks the rows as
    // bottom-up.
    put32(18, static_cast<std::uint32_t>(w));
    put32(22, static_cast<std::uint32_t>(rows));
    put16(26, 1);
    put16(28, static_cast<std::uint32_t>(bits));
    // 32-bit files use bit-field compression; DecodeBmp, seeing a header of at least 56 bytes,
    // then reads the alpha mask at offset 66.
    put32(30, bits == 32 ? kBiBitfields : kBiRgb);
    put32(34, static_cast<std::uint32_t>(stride * rows));
    put32(38, 2835);  // 72 dpi
    put32(42, 2835);
    put32(46, static_cast<std::uint32_t>(palette.size()));
    if (bits == 32) {
        // The V4 masks sit at info offsets 40 to 52, where DecodeBmp reads them, and describe the
        // blue, green, red, alpha byte order written below.
        put32(54, 0x00FF0000u);
        put32(58, 0x0000FF00u);
        put32(62, 0x000000FFu);
        put32(66, 0xFF000000u);
        put32(70, 0x73524742u);  // 'sRGB'
    }
    for (std::size_t i = 0; i < palette.size(); ++i) {
        // Each palette value is 0x00RRGGBB, so writing it little-endian gives the blue, green,
        // red, reserved order ReadPalette expects.
        put32(kFileHeader + info_size + 4 * i, palette[i]);
    }
    for (int y = 0; y < rows; ++y) {
        // Picture row y is written to file row rows - 1 - y, the bottom-up order that a positive
        // height declares.
        std::uint8_t* row = out->data() + offset + stride * static_cast<std::size_t>(rows - 1 - y);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t c = pixel(x, y);
            if (bits == 8) {
                // The lookup finds the index assigned in the first pass, since every colour was
                // inserted there.
                row[x] = lookup[c & 0xFFFFFFu];
            } else if (bits == 24) {
                row[3 * x] = static_cast<std::uint8_t>(c);
                row[3 * x + 1] = static_cast<std::uint8_t>(c >> 8);
                row[3 * x + 2] = static_cast<std::uint8_t>(c >> 16);
            } else {
                // 32-bit pixels are written low byte first (blue, green, red, alpha), matching the
                // masks in the header.
                for (int k = 0; k < 4; ++k) {
                    row[4 * x + k] = static_cast<std::uint8_t>(c >> (8 * k));
                }
            }
        }
    }
    return true;
}

}  // namespace platform::image
