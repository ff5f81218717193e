// JPEG through libjpeg(-turbo): greyscale, YCbCr and (Adobe) CMYK pictures to opaque ARGB.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>  // needs size_t and FILE first
#include <jerror.h>   // needs jpeglib.h first
// clang-format on

#include <csetjmp>
#include <cstring>

#include "image/image_limits.h"

namespace platform::image {
namespace {

// More scans than any encoder writes (a full progression has about ten). Scans that code
// nothing but end-of-band runs cost a few bytes each and a pass over a component's blocks.
constexpr int kMaxScans = 100;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool truncated;
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    std::longjmp(err->jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    // The file ran out, or a marker came where scan data should be: libjpeg would pad the rest
    // with grey; we refuse the file.
    if (level < 0 &&
        (err->base.msg_code == JWRN_JPEG_EOF || err->base.msg_code == JWRN_HIT_MARKER)) {
        err->truncated = true;
    }
}

void OnProgress(j_common_ptr cinfo) {
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) {
        OnError(cinfo);
    }
}

// Huffman coding spends at least one bit on every block in the first scan that holds it (its DC
// code), and sequential scans another on its end of block: a file shorter than that is missing
// data. Arithmetic coding has no such floor; the size limits bound those files.
bool DataCanHoldBlocks(const jpeg_decompress_struct& cinfo, std::size_t size) {
    if (cinfo.arith_code) {
        return true;
    }
    std::uint64_t blocks = 0;
    for (int c = 0; c < cinfo.num_components; ++c) {
        blocks +=
            std::uint64_t{cinfo.comp_info[c].width_in_blocks} * cinfo.comp_info[c].height_in_blocks;
    }
    const std::uint64_t bits_per_block = cinfo.progressive_mode ? 1 : 2;
    return blocks * bits_per_block <= std::uint64_t{size} * 8;
}

void Silent(j_common_ptr) {}

std::uint32_t FromCmyk(const JSAMPLE* p, bool inverted) {
    int c = p[0], m = p[1], y = p[2], k = p[3];
    if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        y = 255 - y;
        k = 255 - k;
    }
    // Adobe files store inverted CMYK: the channel values are already 255 - ink.
    const std::uint32_t r = static_cast<std::uint32_t>(c * k / 255);
    const std::uint32_t g = static_cast<std::uint32_t>(m * k / 255);
    const std::uint32_t b = static_cast<std::uint32_t>(y * k / 255);
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// Everything that owns libjpeg state lives here, apart from locals touched after setjmp.
// cmyk_row is owned by the caller: longjmp would skip a local's destructor.
bool Decode(jpeg_decompress_struct* cinfo, ErrorManager* err, jpeg_progress_mgr* progress,
            const std::uint8_t* data, std::size_t size, Image* image,
            std::vector<JSAMPLE>* cmyk_row) {
    if (setjmp(err->jump) != 0) {
        return false;
    }
    jpeg_create_decompress(cinfo);
    cinfo->progress = progress;
    jpeg_mem_src(cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) {
        return false;
    }
    if (!DimensionsAllowed(cinfo->image_width, cinfo->image_height) ||
        !DataCanHoldBlocks(*cinfo, size)) {
        return false;
    }
    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    // A progressive or multi-scan file is read whole here, before any output row.
    jpeg_start_decompress(cinfo);
    if (cinfo->output_width != cinfo->image_width || cinfo->output_height != cinfo->image_height ||
        err->truncated) {
        return false;
    }
    ReserveImage(static_cast<int>(cinfo->output_width), static_cast<int>(cinfo->output_height),
                 image);
    cmyk_row->resize(cmyk ? cinfo->output_width * 4 : 0);
    while (cinfo->output_scanline < cinfo->output_height) {
        std::uint32_t* dst = AddRow(image);
        JSAMPROW row = cmyk ? cmyk_row->data() : reinterpret_cast<JSAMPROW>(dst);
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1 || err->truncated) {
            return false;
        }
        if (cmyk) {
            for (std::size_t x = 0; x < cinfo->output_width; ++x) {
                dst[x] = FromCmyk(&(*cmyk_row)[x * 4], cinfo->saw_Adobe_marker);
            }
        }
    }
    jpeg_finish_decompress(cinfo);
    return !err->truncated;
}

}  // namespace

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, Image* out) {
    *out = Image{};
    if (data == nullptr || size < 4) {
        return false;
    }
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    ErrorManager err;
    std::memset(&err, 0, sizeof err);
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = OnError;
    err.base.emit_message = OnMessage;
    err.base.output_message = Silent;
    jpeg_progress_mgr progress;
    std::memset(&progress, 0, sizeof progress);
    progress.progress_monitor = OnProgress;
    Image image;
    std::vector<JSAMPLE> cmyk_row;
    const bool ok = Decode(&cinfo, &err, &progress, data, size, &image, &cmyk_row);
    jpeg_destroy_decompress(&cinfo);
    if (!ok) {
        return false;
    }
    for (std::uint32_t& p : image.pixels) {
        p |= 0xFF000000u;
    }
    image.has_alpha = false;
    image.source_format = SourceFormat::X8R8G8B8;
    *out = std::move(image);
    return true;
}

}  // namespace platform::image
