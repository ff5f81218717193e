/*
 * Converts a frame of 32-bit pixels into packed 3-byte rows, opens the target file, and hands the
 * rows to WriteRows, which drives libpng from header to end. The caller checks the frame first. On
 * any failure, WritePng returns false and deletes the file it made, so it never leaves a partial
 * PNG.
 */
#include "headless/png_writer.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace platform::headless {
namespace {

// Closes the file if WritePng returns early; the success path closes it by hand and clears the
// pointer so it can check fclose's result.
struct FileCloser {
    FILE* file;
    ~FileCloser() {
        if (file) {
            std::fclose(file);
        }
    }
};

// libpng reports errors by longjmp; nothing with a destructor may live in this frame.
bool WriteRows(FILE* file, int width, int height, png_bytep* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // A libpng error in any later call jumps back here with a nonzero value, so both structs are
    // freed and the caller gets false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePng(const std::string& path, const FrameView& frame) {
    // Pitch counts pixels per row and must cover the width; for example, width 640 with pitch 648
    // passes, and only the first 640 pixels of each row are read.
    if (!frame.pixels || frame.width <= 0 || frame.height <= 0 || frame.pitch < frame.width) {
        return false;
    }
    const std::size_t w = static_cast<std::size_t>(frame.width);
    const std::size_t h = static_cast<std::size_t>(frame.height);
    std::vector<png_byte> rgb(w * h * 3);
    std::vector<png_bytep> rows(h);
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint32_t* src = frame.pixels + y * static_cast<std::size_t>(frame.pitch);
        png_byte* dst = rgb.data() + y * w * 3;
        for (std::size_t x = 0; x < w; ++x) {
            // Bits 16 to 23 become red, 8 to 15 green and 0 to 7 blue, and the top byte is
            // dropped, so 0xFF336699 gives 0x33, 0x66, 0x99.
            dst[x * 3 + 0] = static_cast<png_byte>(src[x] >> 16);
            dst[x * 3 + 1] = static_cast<png_byte>(src[x] >> 8);
            dst[x * 3 + 2] = static_cast<png_byte>(src[x]);
        }
        // Row pointers point into rgb, which must stay alive until WriteRows returns.
        rows[y] = dst;
    }
    FileCloser closer{std::fopen(path.c_str(), "wb")};
    if (!closer.file) {
        return false;
    }
    const bool ok = WriteRows(closer.file, frame.width, frame.height, rows.data());
    // fclose flushes buffered output, so a failed write may show up only here.
    const bool closed = std::fclose(closer.file) == 0;
    closer.file = nullptr;
    if (!ok || !closed) {
        std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace platform::headless
