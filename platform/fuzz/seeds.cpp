// Writes a seed corpus for the decoder fuzzers: small valid files of each format and layout.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/image/image.h"

namespace img = platform::image;

namespace {

// Encodes the view as an RGB JPEG in memory through libjpeg; libjpeg's standard error handler ends
// the process on a fatal error, so whenever this returns, it returns true.
bool EncodeJpeg(const img::PixelsView& view, bool progressive, std::vector<std::uint8_t>* out) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &mem, &size);
    cinfo.image_width = static_cast<JDIMENSION>(view.width);
    cinfo.image_height = static_cast<JDIMENSION>(view.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour space has to be set before it.
    jpeg_set_defaults(&cinfo);
    if (progressive) {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(view.width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        // pitch counts pixels per row, not bytes.
        const std::uint32_t* src = view.pixels + cinfo.next_scanline * view.pitch;
        for (int x = 0; x < view.width; ++x) {
            // Red comes from bits 16 to 23, green from 8 to 15 and blue from the low byte; alpha
            // is dropped.
            row[3 * x] = static_cast<JSAMPLE>(src[x] >> 16);
            row[3 * x + 1] = static_cast<JSAMPLE>(src[x] >> 8);
            row[3 * x + 2] = static_cast<JSAMPLE>(src[x]);
        }
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The buffer from jpeg_mem_dest is complete only after jpeg_finish_compress; it is copied out,
    // then released with free.
    out->assign(mem, mem + size);
    jpeg_destroy_compress(&cinfo);
    std::free(mem);
    return true;
}

}  // namespace

// Takes the corpus root as its only argument (exit 2 otherwise) and writes one subdirectory per
// format.
int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::vector<std::uint32_t> px(7 * 5);
    for (std::size_t i = 0; i < px.size(); ++i) {
        // Only every third pixel (i = 0, 3, 6, ...) gets alpha 0xFF and the rest get alpha 0, so
        // the RGBA seeds carry mixed alpha.
        px[i] = static_cast<std::uint32_t>(i * 0x9E3779B9u) | (i % 3 == 0 ? 0xFF000000u : 0u);
    }
    const img::PixelsView view{px.data(), 7, 5, 7};
    int written = 0;
    // Drops failed encodings and counts the files actually written.
    auto save = [&](const std::string& format, const std::string& name,
                    const std::vector<std::uint8_t>& bytes, bool ok) {
        if (!ok) {
            return;
        }
        std::filesystem::create_directories(root / format);
        written += img::WriteFileBytes((root / format / name).string(), bytes) ? 1 : 0;
    };
    std::vector<std::uint8_t> b;
    save("png", "rgba.png", b, img::EncodePng(view, true, &b));
    save("png", "rgb.png", b, img::EncodePng(view, false, &b));
    for (int bits : {8, 24, 32}) {
        std::vector<std::uint32_t> few(px.size());
        for (std::size_t i = 0; i < few.size(); ++i) {
            // Only five distinct opaque colours (i % 5), so the 8-bit BMP has few colours to
            // index.
            few[i] = 0xFF000000u | static_cast<std::uint32_t>((i % 5) * 0x334455u);
        }
        const img::PixelsView v8{few.data(), 7, 5, 7};
        save("bmp", "bmp" + std::to_string(bits) + ".bmp", b,
             img::EncodeBmp(bits == 8 ? v8 : view, bits, &b));
    }
    const img::DdsFormat formats[] = {img::DdsFormat::A8R8G8B8, img::DdsFormat::X8R8G8B8,
                                      img::DdsFormat::R5G6B5,   img::DdsFormat::A1R5G5B5,
                                      img::DdsFormat::A4R4G4B4, img::DdsFormat::Dxt1,
                                      img::DdsFormat::Dxt3,     img::DdsFormat::Dxt5};
    for (img::DdsFormat f : formats) {
        // Each DDS seed is named by its format's numeric enum value.
        save("dds", "f" + std::to_string(static_cast<int>(f)) + ".dds", b,
             img::EncodeDds(view, f, &b));
    }
    for (int progressive : {0, 1}) {
        save("jpeg", progressive ? "progressive.jpg" : "baseline.jpg", b,
             EncodeJpeg(view, progressive != 0, &b));
    }
    // Succeeds if at least one seed was written.
    return written > 0 ? 0 : 1;
}
