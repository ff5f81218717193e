// Damaged or hostile pictures cost no more than their files can hold: sizes beyond the limits
// are refused before anything is allocated, data too short for the declared picture is refused
// before the picture is allocated, and data that stops early fails without being padded.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/image/image.h"

namespace {

using namespace platform::image;
using Bytes = std::vector<std::uint8_t>;

constexpr int kW = 2048, kH = 1024;  // a picture at the pixel limit

// ---- fixtures ----

void Put32Big(Bytes* b, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        b->push_back(static_cast<std::uint8_t>(v >> shift));
    }
}
void Put16Little(Bytes* b, std::uint32_t v) {
    b->push_back(static_cast<std::uint8_t>(v));
    b->push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32Little(Bytes* b, std::uint32_t v) {
    Put16Little(b, v & 0xFFFF);
    Put16Little(b, v >> 16);
}

void PngChunk(Bytes* png, const char* type, const Bytes& data) {
    Put32Big(png, static_cast<std::uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png->insert(png->end(), body.begin(), body.end());
    Put32Big(png,
             static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

Bytes Deflate(const Bytes& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
    out.resize(size);
    return out;
}

struct Chunk {
    const char* type;
    Bytes data;
};

// An 8-bit RGBA PNG of w × h whose image data is idat (already compressed), with other chunks
// before and after it.
Bytes Png(std::uint32_t w, std::uint32_t h, const Bytes& idat,
          const std::vector<Chunk>& before = {}, const std::vector<Chunk>& after = {}) {
    Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes ihdr;
    Put32Big(&ihdr, w);
    Put32Big(&ihdr, h);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    PngChunk(&png, "IHDR", ihdr);
    for (const Chunk& c : before) {
        PngChunk(&png, c.type, c.data);
    }
    PngChunk(&png, "IDAT", idat);
    for (const Chunk& c : after) {
        PngChunk(&png, c.type, c.data);
    }
    PngChunk(&png, "IEND", {});
    return png;
}

// Rows of an 8-bit RGBA picture of width w, filter byte 0, all pixels 0.
Bytes ZeroRows(std::uint32_t w, std::uint32_t rows) {
    return Bytes(static_cast<std::size_t>(rows) * (1 + 4 * static_cast<std::size_t>(w)), 0);
}

// A 40-byte-header bitmap with a 256-entry grey palette (entry 0 is 0x102030).
Bytes Bmp(std::int32_t w, std::int32_t h, int bits, std::uint32_t compression, const Bytes& data) {
    const int colours = 1 << bits;
    const std::uint32_t offset = 14 + 40 + 4 * static_cast<std::uint32_t>(colours);
    Bytes b = {'B', 'M'};
    Put32Little(&b, offset + static_cast<std::uint32_t>(data.size()));
    Put32Little(&b, 0);
    Put32Little(&b, offset);
    Put32Little(&b, 40);
    Put32Little(&b, static_cast<std::uint32_t>(w));
    Put32Little(&b, static_cast<std::uint32_t>(h));
    Put16Little(&b, 1);
    Put16Little(&b, static_cast<std::uint32_t>(bits));
    Put32Little(&b, compression);
    Put32Little(&b, static_cast<std::uint32_t>(data.size()));
    for (int i = 0; i < 4; ++i) {
        Put32Little(&b, 0);
    }
    Put32Little(&b, 0x102030);
    for (int i = 1; i < colours; ++i) {
        Put32Little(&b, static_cast<std::uint32_t>(i) * 0x010101u);
    }
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

enum class Jpg { Baseline, Progressive };

// A w × h JPEG, 4:4:4 colour or grey, flat or noisy; scans is a scan script (empty: the
// library's for the mode).
Bytes Jpeg(int w, int h, int components, Jpg mode, bool noisy, int quality = 75,
           const std::vector<jpeg_scan_info>& scans = {}) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &mem, &size);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (components == 3) {
        cinfo.comp_info[0].h_samp_factor = cinfo.comp_info[0].v_samp_factor = 1;  // 4:4:4
    }
    if (mode == Jpg::Progressive) {
        jpeg_simple_progression(&cinfo);
    }
    if (!scans.empty()) {
        cinfo.scan_info = scans.data();
        cinfo.num_scans = static_cast<int>(scans.size());
    }
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(w) * components, 128);
    std::uint32_t seed = 1;
    while (cinfo.next_scanline < cinfo.image_height) {
        for (JSAMPLE& v : row) {
            seed = seed * 1103515245u + 12345u;
            v = noisy ? static_cast<JSAMPLE>(seed >> 16) : v;
        }
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    Bytes out(mem, mem + size);
    jpeg_destroy_compress(&cinfo);
    std::free(mem);
    return out;
}

std::size_t FindMarker(const Bytes& b, std::uint8_t marker, std::size_t from = 2) {
    for (std::size_t i = from; i + 1 < b.size(); ++i) {
        if (b[i] == 0xFF && b[i + 1] == marker) {
            return i;
        }
    }
    return b.size();
}

// The frame header's size fields set to w × h.
Bytes WithFrameSize(Bytes jpeg, std::uint32_t w, std::uint32_t h) {
    std::size_t sof = FindMarker(jpeg, 0xC0);
    if (sof == jpeg.size()) {
        sof = FindMarker(jpeg, 0xC2);
    }
    jpeg[sof + 5] = static_cast<std::uint8_t>(h >> 8);
    jpeg[sof + 6] = static_cast<std::uint8_t>(h);
    jpeg[sof + 7] = static_cast<std::uint8_t>(w >> 8);
    jpeg[sof + 8] = static_cast<std::uint8_t>(w);
    return jpeg;
}

// The first `keep` bytes of the file, then the end marker.
Bytes CutThenEnd(const Bytes& jpeg, std::size_t keep) {
    Bytes out(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(keep));
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

// Where the entropy-coded data of the scan whose header is at sos starts.
std::size_t ScanData(const Bytes& jpeg, std::size_t sos) {
    return sos + 2 + ((static_cast<std::size_t>(jpeg[sos + 2]) << 8) | jpeg[sos + 3]);
}
std::size_t FirstScanData(const Bytes& jpeg) {
    return ScanData(jpeg, FindMarker(jpeg, 0xDA));
}
// The next marker after from: 0xFF followed by neither a stuffed 0 nor another 0xFF.
std::size_t NextMarker(const Bytes& jpeg, std::size_t from) {
    for (std::size_t i = from; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] != 0 && jpeg[i + 1] != 0xFF) {
            return i;
        }
    }
    return jpeg.size();
}

long StatusKilobytes(const char* key) {
    long value = -1;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f) != nullptr) {
            if (std::strncmp(line, key, std::strlen(key)) == 0) {
                value = std::strtol(line + std::strlen(key), nullptr, 10);
            }
        }
        std::fclose(f);
    }
    return value;
}

// The resident memory the decode adds at its peak, in megabytes, measured in a child process
// that first hands malloc's free pages back and resets its high-water mark; -1 when the decode's
// result was not expect_ok.
int ExtraPeakMegabytes(const Bytes& file, bool expect_ok) {
    const pid_t child = fork();
    if (child == 0) {
        malloc_trim(0);
        if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", f);
            std::fclose(f);
        }
        const long before = StatusKilobytes("VmHWM:");
        Image image;
        const bool ok = DecodeImage(file.data(), file.size(), &image);
        const long extra = (StatusKilobytes("VmHWM:") - before) / 1024;
        _exit(ok != expect_ok ? 255 : static_cast<int>(std::clamp(extra, 0L, 250L)));
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255) {
        return -1;
    }
    return WEXITSTATUS(status);
}

constexpr int kPictureMegabytes = 4 * kW * kH / (1024 * 1024);  // decoded: 8 MB

// ---- sizes beyond the limits ----

TEST(ImageLimits, PicturesBeyondThePixelLimitAreRefusedAsTooLarge) {
    // The three shapes found by fuzzing, each declaring 16384 × 4096 (64 Mi pixels, 256 MB
    // decoded) in a file of a few hundred bytes, and one just over the limit.
    const Bytes rle_end_code_only = Bmp(16384, 4096, 8, 1, {0, 1});
    const Bytes png_without_data = Png(16384, 4096, Deflate(Bytes(4, 0)));
    const Bytes progressive = WithFrameSize(Jpeg(16, 16, 3, Jpg::Progressive, false), 16384,
                                            4096);  // every scan stops early
    const Bytes one_row_over = Bmp(kW, kH + 1, 8, 1, {0, 1});
    struct Case {
        const char* name;
        const Bytes* file;
    };
    for (const Case& c :
         {Case{"RLE8 BMP holding only its end code", &rle_end_code_only},
          Case{"PNG without image data", &png_without_data}, Case{"progressive JPEG", &progressive},
          Case{"one row over the pixel limit", &one_row_over}}) {
        Image image;
        LoadFailure why = LoadFailure::None;
        EXPECT_FALSE(DecodeImage(c.file->data(), c.file->size(), &image, &why)) << c.name;
        EXPECT_EQ(why, LoadFailure::TooLarge) << c.name << " (" << c.file->size() << " bytes)";
        EXPECT_TRUE(image.pixels.empty()) << c.name;
    }
}

TEST(ImageLimits, PngDeclaredSizesBeyondTheLimitsAreTooLarge) {
    // libpng itself refuses a side over a million as a plain error; the limits come first.
    const struct {
        std::uint32_t w, h;
    } sizes[] = {{0x7FFFFFFF, 1}, {1, 2097152}, {0xFFFFFFFF, 0xFFFFFFFF},
                 {16385, 1},      {1, 16385},   {kW + 1, kH}};
    for (const auto& size : sizes) {
        const Bytes file = Png(size.w, size.h, Deflate(Bytes(4, 0)));
        Image image;
        LoadFailure why = LoadFailure::None;
        EXPECT_FALSE(DecodeImage(file.data(), file.size(), &image, &why))
            << size.w << "x" << size.h;
        EXPECT_EQ(why, LoadFailure::TooLarge) << size.w << "x" << size.h;
        EXPECT_TRUE(image.pixels.empty());
    }
}

// ---- files too short for what they declare ----

TEST(ImageLimits, DataTooShortForTheDeclaredPictureIsRefusedBeforeItIsAllocated) {
    // 2048 × 1024 RGBA PNG: its 8 MB of rows need at least 8 KB of deflate data.
    const Bytes png_without_data = Png(kW, kH, Deflate(Bytes(4, 0)));
    // The same 16 × 16 progressive JPEG (519 bytes) declaring 2048 × 1024: 98,304 blocks need at
    // least 12 KB of scan data (24 KB as a baseline file).
    const Bytes progressive = WithFrameSize(Jpeg(16, 16, 3, Jpg::Progressive, false), kW, kH);
    Bytes baseline = Jpeg(16, 16, 3, Jpg::Baseline, false);
    baseline = WithFrameSize(baseline, kW, kH);
    struct Case {
        const char* name;
        const Bytes* file;
    };
    for (const Case& c : {Case{"PNG", &png_without_data}, Case{"progressive JPEG", &progressive},
                          Case{"baseline JPEG", &baseline}}) {
        Image image;
        LoadFailure why = LoadFailure::None;
        EXPECT_FALSE(DecodeImage(c.file->data(), c.file->size(), &image, &why)) << c.name;
        EXPECT_EQ(why, LoadFailure::Damaged) << c.name;
        const int extra_mb = ExtraPeakMegabytes(*c.file, false);
        ASSERT_GE(extra_mb, 0) << c.name;
        EXPECT_LT(extra_mb, kPictureMegabytes / 4) << c.name << ": the picture was allocated";
    }
}

TEST(ImageLimits, PngRowsStopAtTheFirstMissingOne) {
    // 2048 × 1024 declared, enough image data bytes for the size check, but the deflate stream
    // holds 64 rows: the decode fails at row 64 having touched those rows only.
    Bytes idat = Deflate(ZeroRows(kW, 64));
    idat.resize(16 * 1024, 0);
    const Bytes file = Png(kW, kH, idat);
    Image image;
    LoadFailure why = LoadFailure::None;
    EXPECT_FALSE(DecodeImage(file.data(), file.size(), &image, &why));
    EXPECT_EQ(why, LoadFailure::Damaged);
    const int extra_mb = ExtraPeakMegabytes(file, false);
    ASSERT_GE(extra_mb, 0);
    EXPECT_LT(extra_mb, kPictureMegabytes / 2) << "rows past the data were touched";

    // The whole picture's rows load.
    const Bytes whole = Png(kW, kH, Deflate(ZeroRows(kW, kH)));
    ASSERT_TRUE(DecodeImage(whole.data(), whole.size(), &image));
    EXPECT_EQ(image.pixels.size(), static_cast<std::size_t>(kW) * kH);
}

// ---- chunks no picture needs ----

TEST(ImageLimits, PngTextAndColourProfileChunksAreNotInflated) {
    // A 16 × 16 picture, each pixel its own colour.
    constexpr std::uint32_t kSide = 16;
    Bytes rows;
    for (std::uint32_t y = 0; y < kSide; ++y) {
        rows.push_back(0);
        for (std::uint32_t x = 0; x < kSide; ++x) {
            rows.insert(rows.end(), {static_cast<std::uint8_t>(x * 16),
                                     static_cast<std::uint8_t>(y * 16), 0x80, 0xFF});
        }
    }
    const Bytes idat = Deflate(rows);
    // 6 KB of deflate data that inflate to 6 MB, under libpng's own cap on a chunk.
    const Bytes bomb = Deflate(Bytes(6'000'000, 'x'));
    auto keyword_then = [](std::initializer_list<std::uint8_t> fields, const Bytes& tail) {
        Bytes b = {'T', 'i', 't', 'l', 'e', 0};
        b.insert(b.end(), fields);
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    const Chunk ztxt{"zTXt", keyword_then({0}, bomb)};
    const Chunk itxt{"iTXt", keyword_then({1, 0, 0, 0}, bomb)};  // compressed, no language
    const std::vector<Chunk> ten_ztxt(10, ztxt);
    const struct {
        const char* name;
        std::vector<Chunk> before, after;
    } cases[] = {
        {"ten zTXt before the image data", ten_ztxt, {}},
        {"ten zTXt after the image data", {}, ten_ztxt},
        {"ten compressed iTXt", std::vector<Chunk>(10, itxt), {}},
        {"zTXt whose stream is not deflate", {{"zTXt", keyword_then({0}, Bytes(64, 0xA5))}}, {}},
        {"tEXt", {{"tEXt", keyword_then({}, Bytes(1000, 'y'))}}, {}},
        {"iCCP", {{"iCCP", keyword_then({0}, bomb)}}, {}},
    };
    for (const auto& c : cases) {
        const Bytes file = Png(kSide, kSide, idat, c.before, c.after);
        Image image;
        ASSERT_TRUE(DecodeImage(file.data(), file.size(), &image)) << c.name;
        ASSERT_EQ(image.pixels.size(), std::size_t{kSide} * kSide) << c.name;
        for (std::uint32_t y = 0; y < kSide; ++y) {
            for (std::uint32_t x = 0; x < kSide; ++x) {
                EXPECT_EQ(image.pixels[y * kSide + x], 0xFF000080u | (x * 16) << 16 | (y * 16) << 8)
                    << c.name << " at " << x << "," << y;
            }
        }
        // Inflated, one text alone would add 6 MB.
        const int extra_mb = ExtraPeakMegabytes(file, true);
        ASSERT_GE(extra_mb, 0) << c.name;
        EXPECT_LT(extra_mb, 3) << c.name;
    }
}

// ---- JPEG scan data that stops early ----

TEST(ImageLimits, JpegScanDataEndingBeforeThePictureIsRefused) {
    // The shape found: a 640 × 480 baseline file whose scan data covers about 16 × 16 pixels,
    // then the end marker (631 bytes).
    const Bytes vga = Jpeg(640, 480, 3, Jpg::Baseline, false);
    const Bytes vga_short = CutThenEnd(vga, FirstScanData(vga) + 6);
    // Scan data long enough for any size check, stopped half-way by the end marker.
    const Bytes noisy = Jpeg(64, 64, 3, Jpg::Baseline, true, 95);
    const Bytes noisy_half = CutThenEnd(noisy, (FirstScanData(noisy) + noisy.size()) / 2);
    // A progressive file stopped in the middle of its third scan.
    const Bytes progressive = Jpeg(64, 64, 3, Jpg::Progressive, true);
    std::size_t third = FindMarker(progressive, 0xDA);
    third = FindMarker(progressive, 0xDA, FindMarker(progressive, 0xDA, third + 2) + 2);
    const std::size_t third_data = ScanData(progressive, third);
    const Bytes progressive_cut =
        CutThenEnd(progressive, (third_data + NextMarker(progressive, third_data)) / 2);
    struct Case {
        const char* name;
        const Bytes* whole;
        const Bytes* cut;
    };
    for (const Case& c : {Case{"640 x 480 with data for 16 x 16", &vga, &vga_short},
                          Case{"half the scan data", &noisy, &noisy_half},
                          Case{"progressive, third scan cut", &progressive, &progressive_cut}}) {
        Image image;
        ASSERT_TRUE(DecodeImage(c.whole->data(), c.whole->size(), &image)) << c.name;
        LoadFailure why = LoadFailure::None;
        EXPECT_FALSE(DecodeImage(c.cut->data(), c.cut->size(), &image, &why))
            << c.name << " (" << c.cut->size() << " bytes)";
        EXPECT_EQ(why, LoadFailure::Damaged) << c.name;
        EXPECT_TRUE(image.pixels.empty()) << c.name;
    }
}

TEST(ImageLimits, ProgressiveJpegScansAreCounted) {
    // Each band of AC coefficients in two scans (first and refinement) costs a few bytes and a
    // pass over every block; a hundred scans are read, more are refused.
    auto with_bands = [](int bands) {
        std::vector<jpeg_scan_info> scans = {{1, {0}, 0, 0, 0, 0}};
        for (int k = 1; k <= bands; ++k) {
            scans.push_back({1, {0}, k, k, 0, 1});
            scans.push_back({1, {0}, k, k, 1, 0});
        }
        scans.push_back({1, {0}, bands + 1, 63, 0, 0});
        return Jpeg(32, 32, 1, Jpg::Progressive, false, 75, scans);
    };
    const Bytes hundred = with_bands(49), hundred_and_two = with_bands(50);
    Image image;
    EXPECT_TRUE(DecodeImage(hundred.data(), hundred.size(), &image));
    LoadFailure why = LoadFailure::None;
    EXPECT_FALSE(DecodeImage(hundred_and_two.data(), hundred_and_two.size(), &image, &why));
    EXPECT_EQ(why, LoadFailure::Damaged);
}

// ---- RLE bitmaps: data that ends early keeps the background ----

TEST(ImageLimits, RleDataEndingEarlyLeavesTheBackgroundWithinTheLimit) {
    const std::uint32_t background = 0xFF102030u, colour_5 = 0xFF050505u;
    struct Case {
        const char* name;
        int w, h, bits;
        std::uint32_t compression;
        Bytes data;
        int painted;  // pixels of the bottom row in colour 5
    };
    const Case cases[] = {
        {"RLE8 end code only, at the limit", kW, kH, 8, 1, {0, 1}, 0},
        {"RLE4 end code only, at the limit", kW, kH, 4, 2, {0, 1}, 0},
        {"RLE8 one run, then the end", 640, 480, 8, 1, {10, 5, 0, 1}, 10},
        {"RLE4 one run, then the end", 640, 480, 4, 2, {10, 0x55, 0, 1}, 10},
    };
    for (const Case& c : cases) {
        const Bytes file = Bmp(c.w, c.h, c.bits, c.compression, c.data);
        Image image;
        ASSERT_TRUE(DecodeImage(file.data(), file.size(), &image)) << c.name;
        ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(c.w) * c.h) << c.name;
        std::size_t painted = 0, other = 0;
        for (std::size_t i = 0; i < image.pixels.size(); ++i) {
            const bool bottom_row = i >= image.pixels.size() - static_cast<std::size_t>(c.w);
            if (image.pixels[i] == colour_5 && bottom_row) {
                ++painted;
            } else if (image.pixels[i] != background) {
                ++other;
            }
        }
        EXPECT_EQ(painted, static_cast<std::size_t>(c.painted)) << c.name;
        EXPECT_EQ(other, 0u) << c.name;
    }
    // Data that runs out before its end code stays refused.
    const Bytes no_end = Bmp(640, 480, 8, 1, {10, 5});
    Image image;
    EXPECT_FALSE(DecodeImage(no_end.data(), no_end.size(), &image));
}

}  // namespace
