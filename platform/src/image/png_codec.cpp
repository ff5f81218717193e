// PNG through libpng: every colour type, bit depth, palette and tRNS chunk comes out as 8-bit
// BGRA, which is 0xAARRGGBB in a little-endian uint32.
#include <png.h>

#include <bit>
#include <cstring>

#include "image/image_limits.h"

namespace platform::image {

static_assert(std::endian::native == std::endian::little, "pixels are stored as BGRA bytes");

namespace {

struct MemorySource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* src = static_cast<MemorySource*>(png_get_io_ptr(png));
    if (count > src->size - src->offset) {
        png_error(png, "truncated");
    }
    std::memcpy(out, src->data + src->offset, count);
    src->offset += count;
}

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// True when every chunk up to IEND has its data and CRC within the file; *idat_bytes is the
// length of its image data chunks. libpng allocates a chunk's declared length before reading it
// and only warns when that length is absurd, so a tiny file claiming a 2 GB chunk would cost
// that much memory and seconds before failing. A file that ends before IEND is left to libpng,
// which stops at the missing bytes.
bool ChunksFitInFile(const std::uint8_t* data, std::size_t size, std::uint64_t* idat_bytes) {
    constexpr std::size_t kHeader = 8, kCrc = 4;
    std::size_t at = 8;  // after the signature
    *idat_bytes = 0;
    while (size - at >= kHeader) {
        const std::size_t length = BigEndian32(data + at);
        if (length > size - at - kHeader || kCrc > size - at - kHeader - length) {
            return false;
        }
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) {
            break;
        }
        if (std::memcmp(data + at + 4, "IDAT", 4) == 0) {
            *idat_bytes += length;
        }
        at += kHeader + length + kCrc;
    }
    return true;
}

// The size IHDR declares, when the file starts with one, is within the picture limits. Checked
// before libpng, which refuses some sizes beyond them (a side over a million) as a plain error.
bool DeclaredSizeAllowed(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kIhdrData = 16, kIhdrLength = 13;
    if (size < kIhdrData + 8 || BigEndian32(data + 8) != kIhdrLength ||
        std::memcmp(data + 12, "IHDR", 4) != 0) {
        return true;  // left to libpng
    }
    const std::uint32_t width = BigEndian32(data + kIhdrData);
    const std::uint32_t height = BigEndian32(data + kIhdrData + 4);
    return width == 0 || height == 0 || DimensionsAllowed(width, height);
}

// Deflate codes at most 258 bytes in 2 bits, so image data of n bytes inflates to at most
// 1032 n bytes: a file whose image data chunks are shorter cannot hold the rows it declares.
bool DataCanHoldRows(std::uint64_t idat_bytes, png_uint_32 width, png_uint_32 height,
                     int bits_per_pixel) {
    constexpr std::uint64_t kMaxDeflateRatio = 1032;
    const std::uint64_t pixel_bytes =
        std::uint64_t{width} * height * static_cast<std::uint64_t>(bits_per_pixel) / 8;
    return idat_bytes * kMaxDeflateRatio >= pixel_bytes;
}

void OnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

// The libpng calls between setjmp and the end; nothing with a destructor lives in this frame.
bool ReadRows(png_structp png, png_infop info, MemorySource* source, std::uint64_t idat_bytes,
              Image* image, std::vector<png_bytep>* rows) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_read_fn(png, source, ReadFromMemory);
    // Text and colour profiles are not used: their chunks are skipped, not inflated.
    static constexpr png_byte kSkipped[] = "tEXt\0zTXt\0iTXt\0iCCP";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkipped, 4);
    // Sizes are checked by DimensionsAllowed (before any row is allocated), so that a refusal
    // is known as such rather than lost in a libpng error.
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int color_type = png_get_color_type(png, info);
    if (!DimensionsAllowed(width, height) ||
        !DataCanHoldRows(idat_bytes, width, height,
                         png_get_bit_depth(png, info) * png_get_channels(png, info))) {
        return false;
    }
    image->has_alpha =
        (color_type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // Colours as stored, without gamma handling: palette and low bit depths expanded, tRNS
    // turned into alpha, 16-bit channels scaled to 8, grey copied into red, green and blue,
    // bytes in BGRA order with an opaque filler where the file has no alpha.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) {
        return false;
    }
    if (png_get_interlace_type(png, info) == PNG_INTERLACE_NONE) {
        // Row by row, so that data which stops early fails before the rest is touched.
        ReserveImage(static_cast<int>(width), static_cast<int>(height), image);
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, reinterpret_cast<png_bytep>(AddRow(image)), nullptr);
        }
    } else {
        // Every pass writes rows all over the picture.
        PrepareImage(static_cast<int>(width), static_cast<int>(height), image);
        rows->resize(height);
        for (png_uint_32 y = 0; y < height; ++y) {
            (*rows)[y] = reinterpret_cast<png_bytep>(image->pixels.data() +
                                                     static_cast<std::size_t>(y) * width);
        }
        png_read_image(png, rows->data());
    }
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

bool DecodePng(const std::uint8_t* data, std::size_t size, Image* out) {
    *out = Image{};
    std::uint64_t idat_bytes = 0;
    if (data == nullptr || size < 8 || png_sig_cmp(data, 0, 8) != 0 ||
        !DeclaredSizeAllowed(data, size) || !ChunksFitInFile(data, size, &idat_bytes)) {
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    MemorySource source{data, size, 0};
    Image image;
    std::vector<png_bytep> rows;
    const bool ok = ReadRows(png, info, &source, idat_bytes, &image, &rows);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        return false;
    }
    image.source_format = image.has_alpha ? SourceFormat::A8R8G8B8 : SourceFormat::X8R8G8B8;
    *out = std::move(image);
    return true;
}

bool EncodePng(const PixelsView& view, bool with_alpha, std::vector<std::uint8_t>* out) {
    out->clear();
    if (view.pixels == nullptr || view.width <= 0 || view.height <= 0 || view.pitch < view.width) {
        return false;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(view.width);
    png.height = static_cast<png_uint_32>(view.height);

    const void* buffer = view.pixels;
    png_int_32 row_stride = view.pitch * 4;
    std::vector<std::uint8_t> packed;
    if (with_alpha) {
        png.format = PNG_FORMAT_BGRA;
    } else {
        png.format = PNG_FORMAT_BGR;
        packed.resize(static_cast<std::size_t>(view.width) * 3 * view.height);
        std::uint8_t* dst = packed.data();
        for (int y = 0; y < view.height; ++y) {
            const std::uint32_t* row = view.pixels + static_cast<std::size_t>(y) * view.pitch;
            for (int x = 0; x < view.width; ++x) {
                *dst++ = static_cast<std::uint8_t>(row[x]);
                *dst++ = static_cast<std::uint8_t>(row[x] >> 8);
                *dst++ = static_cast<std::uint8_t>(row[x] >> 16);
            }
        }
        buffer = packed.data();
        row_stride = view.width * 3;
    }
    png_alloc_size_t bytes = 0;
    if (!png_image_write_to_memory(&png, nullptr, &bytes, 0, buffer, row_stride, nullptr)) {
        return false;
    }
    out->resize(bytes);
    if (!png_image_write_to_memory(&png, out->data(), &bytes, 0, buffer, row_stride, nullptr)) {
        out->clear();
        return false;
    }
    out->resize(bytes);
    return true;
}

}  // namespace platform::image
