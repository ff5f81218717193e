// Decoders and encoders of PNG, JPEG, BMP and DDS, on fixtures built in the test.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <cstring>
#include <functional>
#include <vector>

#include "platform/image/image.h"

namespace {

using namespace platform::image;
using Bytes = std::vector<std::uint8_t>;

// Fills w x h pixels whose channels vary with x and y at different rates; for example (1, 0) is
// 0x251D0007 with alpha and 0xFF1D0007 without.
std::vector<std::uint32_t> Pattern(int w, int h, bool alpha) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint32_t a =
                alpha ? static_cast<std::uint32_t>((x * 37 + y * 11) & 0xFF) : 0xFFu;
            px[static_cast<std::size_t>(y) * w + x] =
                (a << 24) | (static_cast<std::uint32_t>(x * 29 & 0xFF) << 16) |
                (static_cast<std::uint32_t>(y * 53 & 0xFF) << 8) |
                static_cast<std::uint32_t>((x ^ y) * 7 & 0xFF);
        }
    }
    return px;
}

// Every shorter prefix of a valid file must fail (and not crash); byte flips must not crash.
void ExpectTruncationsFailAndFlipsSurvive(const Bytes& file,
                                          bool (*decode)(const std::uint8_t*, std::size_t, Image*),
                                          std::size_t required_prefix) {
    // The Image is reused for every call, so each failed decode must leave pixels empty by itself.
    // Prefixes run from 0 bytes to required_prefix - 1.
    Image image;
    for (std::size_t n = 0; n < required_prefix; ++n) {
        ASSERT_FALSE(decode(file.data(), n, &image)) << "prefix of " << n << " bytes";
        EXPECT_TRUE(image.pixels.empty());
    }
    for (std::size_t i = 0; i < file.size(); ++i) {
        Bytes bad = file;
        // The mask depends on i so the flips differ along the file; the result is ignored, and
        // only a picture that is produced must match its own size.
        bad[i] ^= static_cast<std::uint8_t>(0x5A + i);
        decode(bad.data(), bad.size(), &image);
        if (!image.pixels.empty()) {
            EXPECT_EQ(image.pixels.size(), static_cast<std::size_t>(image.width) * image.height);
        }
    }
}

// ---- PNG ----

Bytes WritePngClassic(int w, int h, int color_type, int bit_depth,
                      const std::function<void(png_structp, png_infop)>& extra,
                      const std::function<std::vector<std::uint8_t>(int)>& row,
                      bool interlaced = false) {
    // Writes through libpng's classic API into memory: the write callback appends each piece to
    // out, found again through the io pointer. extra runs after IHDR is set and before
    // png_write_info, so PLTE or tRNS set there are written with the header.
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* v = static_cast<Bytes*>(png_get_io_ptr(p));
            v->insert(v->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), bit_depth,
                 color_type, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    extra(png, info);
    png_write_info(png, info);
    std::vector<std::vector<std::uint8_t>> rows;
    std::vector<png_bytep> pointers;
    // All rows are built before png_write_image, which takes the whole picture at once, as Adam7
    // interlacing needs.
    for (int y = 0; y < h; ++y) {
        rows.push_back(row(y));
    }
    for (auto& r : rows) {
        pointers.push_back(r.data());
    }
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

TEST(ImagePng, RoundTripWithAndWithoutAlpha) {
    const int w = 13, h = 7;
    const auto px = Pattern(w, h, true);
    for (bool alpha : {true, false}) {
        Bytes file;
        // The view is pixels, width, height, pitch; 13 x 7 keeps rows unaligned. Without alpha the
        // file is opaque, so the decode equals the source ORed with 0xFF000000.
        ASSERT_TRUE(EncodePng({px.data(), w, h, w}, alpha, &file));
        EXPECT_EQ(DetectFormat(file.data(), file.size()), FileFormat::Png);
        Image img;
        ASSERT_TRUE(DecodePng(file.data(), file.size(), &img));
        ASSERT_EQ(img.width, w);
        ASSERT_EQ(img.height, h);
        EXPECT_EQ(img.has_alpha, alpha);
        for (std::size_t i = 0; i < px.size(); ++i) {
            ASSERT_EQ(img.pixels[i], alpha ? px[i] : (px[i] | 0xFF000000u)) << i;
        }
    }
}

TEST(ImagePng, EveryColourTypeAndDepth) {
    struct Case {
        const char* name;
        Bytes file;
        std::uint32_t pixel00, pixel10;
        bool has_alpha;
    };
    auto none = [](png_structp, png_infop) {};
    std::vector<Case> cases;
    cases.push_back({"grey 8",
                     WritePngClassic(2, 1, PNG_COLOR_TYPE_GRAY, 8, none,
                                     [](int) {
                                         return std::vector<std::uint8_t>{0x10, 0xF0};
                                     }),
                     0xFF101010u, 0xFFF0F0F0u, false});
    // The 1-bit row 0x40 is bits 0 then 1, so black then white.
    cases.push_back({"grey 1",
                     WritePngClassic(2, 1, PNG_COLOR_TYPE_GRAY, 1, none,
                                     [](int) { return std::vector<std::uint8_t>{0x40}; }),
                     0xFF000000u, 0xFFFFFFFFu, false});
    cases.push_back({"grey alpha",
                     WritePngClassic(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, none,
                                     [](int) {
                                         return std::vector<std::uint8_t>{0x20, 0x80, 0x30, 0xFF};
                                     }),
                     0x80202020u, 0xFF303030u, true});
    // Each 16-bit sample here has equal bytes, so scaling to 8 bits gives that byte: 0x8080
    // becomes 0x80.
    cases.push_back({"rgb 16",
                     WritePngClassic(2, 1, PNG_COLOR_TYPE_RGB, 16, none,
                                     [](int) {
                                         return std::vector<std::uint8_t>{0x80, 0x80, 0x00, 0x00,
                                                                          0xFF, 0xFF, 0x12, 0x12,
                                                                          0x34, 0x34, 0x56, 0x56};
                                     }),
                     0xFF8000FFu, 0xFF123456u, false});
    cases.push_back({"palette with tRNS",
                     WritePngClassic(
                         2, 1, PNG_COLOR_TYPE_PALETTE, 8,
                         [](png_structp p, png_infop i) {
                             // Only entry 0 has a tRNS value, 0, making it transparent; entry 1
                             // stays opaque, and the picture counts as having alpha.
                             static png_color palette[2] = {{0xFF, 0x00, 0x00}, {0x00, 0x00, 0xFF}};
                             static png_byte trans[1] = {0x00};
                             png_set_PLTE(p, i, palette, 2);
                             png_set_tRNS(p, i, trans, 1, nullptr);
                         },
                         [](int) {
                             return std::vector<std::uint8_t>{0, 1};
                         }),
                     0x00FF0000u, 0xFF0000FFu, true});
    cases.push_back(
        {"rgba interlaced",
         WritePngClassic(
             2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, none,
             [](int) { return std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}; }, true),
         0x04010203u, 0x08050607u, true});
    for (const Case& c : cases) {
        Image img;
        ASSERT_TRUE(DecodePng(c.file.data(), c.file.size(), &img)) << c.name;
        EXPECT_EQ(img.At(0, 0), c.pixel00) << c.name;
        EXPECT_EQ(img.At(1, 0), c.pixel10) << c.name;
        EXPECT_EQ(img.has_alpha, c.has_alpha) << c.name;
    }
}

TEST(ImagePng, TruncatedOrCorruptFilesFail) {
    const auto px = Pattern(9, 5, true);
    Bytes file;
    ASSERT_TRUE(EncodePng({px.data(), 9, 5, 9}, true, &file));
    // required_prefix is the whole file: even a file missing only its last byte must fail.
    ExpectTruncationsFailAndFlipsSurvive(file, DecodePng, file.size());
}

// Decodes file in a child process; returns the child's peak resident memory in kilobytes, or
// -1 when the child did not end with the decoder's refusal.
long PeakKilobytesOfARefusedDecode(const Bytes& file) {
    // The child decodes alone so the peak memory measured is its own; _exit leaves without the
    // test framework's shutdown, with 0 for a refusal and 1 for an accepted file.
    const pid_t child = fork();
    if (child == 0) {
        Image image;
        _exit(DecodePng(file.data(), file.size(), &image) ? 1 : 0);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return -1;
    }
    // wait4 reports the child's resource use; ru_maxrss is in kilobytes on Linux.
    return usage.ru_maxrss;
}

TEST(ImagePng, ChunkLengthsAreCheckedAgainstTheFile) {
    const Bytes header = {0x89, 'P',  'N',  'G',  0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00,
                          0x0D, 'I',  'H',  'D',  'R',  0x00, 0x00, 0x00, 0x05, 0x00, 0x00,
                          0x00, 0x04, 0x08, 0x02, 0x00, 0x00, 0x00, 0xC9, 0x51, 0x62, 0x17};
    // 5 × 4 RGB, then an sPLT chunk that claims 0x73737373 bytes in a 93-byte file: refused
    // before libpng would reserve almost 2 GB for it.
    Bytes huge_splt = header;
    const Bytes splt = {0x73, 0x73, 0x73, 0x73, 's', 'P', 'L', 'T'};
    huge_splt.insert(huge_splt.end(), splt.begin(), splt.end());
    // Filler pads the file to 93 bytes, far less than the chunk claims.
    huge_splt.resize(93, 's');
    const long peak_kb = PeakKilobytesOfARefusedDecode(huge_splt);
    EXPECT_GT(peak_kb, 0) << "not refused";
    // The 512 MB bound sits far under the claimed length yet far over a normal decode of a 5 x 4
    // picture.
    EXPECT_LT(peak_kb, 512L * 1024) << "the claimed length was allocated and cleared";

    // Slightly off files libpng reads stay readable: a 1-bit 2 × 1 palette picture whose PLTE
    // holds four entries where two are allowed.
    const Bytes extra_palette = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49,
        0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x01, 0x03,
        0x00, 0x00, 0x00, 0xCE, 0xEC, 0xED, 0xC9, 0x00, 0x00, 0x00, 0x0C, 0x50, 0x4C,
        0x54, 0x45, 0x10, 0x20, 0x30, 0xA0, 0xB0, 0xC0, 0x01, 0x02, 0x03, 0x04, 0x05,
        0x06, 0x19, 0xE5, 0xCA, 0xC2, 0x00, 0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54,
        0x78, 0x9C, 0x63, 0x70, 0x00, 0x00, 0x00, 0x42, 0x00, 0x41, 0x29, 0x37, 0xF4,
        0xEF, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    Image image;
    ASSERT_TRUE(DecodePng(extra_palette.data(), extra_palette.size(), &image));
    EXPECT_EQ(image.At(0, 0), 0xFF102030u);
    EXPECT_EQ(image.At(1, 0), 0xFFA0B0C0u);

    // Bytes after IEND are never read and need not be whole chunks.
    Bytes trailing = extra_palette;
    // The appended bytes look like a chunk length and type with no data or CRC.
    trailing.insert(trailing.end(), {0xFF, 0xFF, 0xFF, 0xFF, 'j', 'u', 'n', 'k'});
    EXPECT_TRUE(DecodePng(trailing.data(), trailing.size(), &image));
}

// ---- JPEG ----

Bytes EncodeJpegForTest(int w, int h, int components, const std::function<int(int, int, int)>& v) {
    // Compresses into memory with libjpeg: jpeg_mem_dest allocates the buffer, which is copied
    // into out and then freed here. in_color_space is set before jpeg_set_defaults because the
    // defaults are chosen from it. v(x, y, c) gives each sample, and one row buffer is refilled
    // per scanline.
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* mem = nullptr;
    unsigned long mem_size = 0;
    jpeg_mem_dest(&cinfo, &mem, &mem_size);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    // Quality 100 with baseline forced keeps flat areas close to their input.
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(w) * components);
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < components; ++c) {
                row[static_cast<std::size_t>(x) * components + c] =
                    static_cast<JSAMPLE>(v(x, static_cast<int>(cinfo.next_scanline), c));
            }
        }
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    Bytes out(mem, mem + mem_size);
    jpeg_destroy_compress(&cinfo);
    std::free(mem);
    return out;
}

TEST(ImageJpeg, ColourAndGreyPicturesDecodeOpaque) {
    // Left half red, right half blue, 16 × 16: flat blocks survive quality 100 almost exactly.
    const Bytes colour = EncodeJpegForTest(16, 16, 3, [](int x, int, int c) {
        const int red[3] = {255, 0, 0}, blue[3] = {0, 0, 255};
        return x < 8 ? red[c] : blue[c];
    });
    Image img;
    ASSERT_TRUE(DecodeJpeg(colour.data(), colour.size(), &img));
    EXPECT_EQ(DetectFormat(colour.data(), colour.size()), FileFormat::Jpeg);
    ASSERT_EQ(img.width, 16);
    EXPECT_FALSE(img.has_alpha);
    // Sampled well inside each 8-column half, away from the colour edge.
    const std::uint32_t left = img.At(2, 2), right = img.At(13, 13);
    EXPECT_EQ(left >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>((left >> 16) & 0xFF), 255, 3);
    EXPECT_NEAR(static_cast<int>(left & 0xFF), 0, 3);
    EXPECT_NEAR(static_cast<int>(right & 0xFF), 255, 3);
    EXPECT_NEAR(static_cast<int>((right >> 16) & 0xFF), 0, 3);

    // A grey JPEG must decode with equal red, green and blue and full alpha.
    const Bytes grey = EncodeJpegForTest(8, 8, 1, [](int, int, int) { return 100; });
    ASSERT_TRUE(DecodeJpeg(grey.data(), grey.size(), &img));
    EXPECT_NEAR(static_cast<int>(img.At(4, 4) & 0xFF), 100, 1);
    EXPECT_EQ(img.At(4, 4) >> 24, 0xFFu);
    EXPECT_EQ((img.At(4, 4) >> 16) & 0xFF, img.At(4, 4) & 0xFF);
}

// n runs to size - 3, so the longest prefix tested lacks the two-byte end marker and one byte of
// scan data; losing only the marker is not required to fail.
TEST(ImageJpeg, TruncatedOrCorruptFilesFail) {
    const Bytes file = EncodeJpegForTest(
        24, 16, 3, [](int x, int y, int c) { return (x * 10 + y * 3 + c * 50) & 0xFF; });
    // Every prefix that stops before the last scan's data must fail.
    ExpectTruncationsFailAndFlipsSurvive(file, DecodeJpeg, file.size() - 2);
}

// ---- BMP ----

struct BmpBuilder {
    Bytes bytes;
    void U8(int v) { bytes.push_back(static_cast<std::uint8_t>(v)); }
    void U16(int v) {
        U8(v & 0xFF);
        U8((v >> 8) & 0xFF);
    }
    // Little-endian, low half first: U32(0x12345678) writes 78 56 34 12.
    void U32(std::uint32_t v) {
        U16(static_cast<int>(v & 0xFFFF));
        U16(static_cast<int>(v >> 16));
    }
};

// A 40-byte-header bitmap; palette entries as 0x00RRGGBB, pixel data as given.
Bytes MakeBmp(int w, int h, int bits, std::uint32_t compression,
              const std::vector<std::uint32_t>& palette_or_masks, const Bytes& pixels) {
    // Pixel data starts after the 14-byte file header, the 40-byte info header and 4 bytes per
    // palette or mask entry; with a 4-entry palette that is offset 70.
    BmpBuilder b;
    const std::uint32_t offset = 14 + 40 + 4 * static_cast<std::uint32_t>(palette_or_masks.size());
    b.U8('B');
    b.U8('M');
    b.U32(offset + static_cast<std::uint32_t>(pixels.size()));
    b.U32(0);
    b.U32(offset);
    b.U32(40);
    b.U32(static_cast<std::uint32_t>(w));
    // A negative height passes through the cast as two's complement, which marks a top-down
    // bitmap.
    b.U32(static_cast<std::uint32_t>(h));
    b.U16(1);
    b.U16(bits);
    b.U32(compression);
    b.U32(static_cast<std::uint32_t>(pixels.size()));
    b.U32(0);
    b.U32(0);
    // With compression 3 the entries are the three channel masks, not colours, so the colour count
    // is 0.
    b.U32(compression == 3 ? 0 : static_cast<std::uint32_t>(palette_or_masks.size()));
    b.U32(0);
    for (std::uint32_t c : palette_or_masks) {
        b.U32(c);
    }
    b.bytes.insert(b.bytes.end(), pixels.begin(), pixels.end());
    return b.bytes;
}

TEST(ImageBmp, EveryDepthAndLayout) {
    const std::vector<std::uint32_t> pal = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    struct Case {
        const char* name;
        Bytes file;
        int w, h;
        std::vector<std::uint32_t> expected;  // top row first
    };
    const std::uint32_t R = 0xFFFF0000u, G = 0xFF00FF00u, B = 0xFF0000FFu, K = 0xFF000000u;
    // 1-bit case traced: rows are stored bottom-up, so 0xA0 (bits 1 0 1) is the bottom row R K R
    // and 0x40 (0 1 0) the top row K R K, each row one byte padded to four. In the 555 case 0x7C00
    // fills red and 0x001F blue, 31 widening to 255. In RLE8, 0 0 ends a line, 0 3 starts an
    // absolute run padded to even length and 0 1 ends the bitmap, so the unwritten fourth top
    // pixel reads black.
    std::vector<Case> cases = {
        // Rows are stored bottom-up and padded to 4 bytes.
        {"1-bit",
         MakeBmp(3, 2, 1, 0, pal, {0xA0, 0, 0, 0, 0x40, 0, 0, 0}),
         3,
         2,
         {K, R, K, R, K, R}},
        {"4-bit",
         MakeBmp(3, 2, 4, 0, pal, {0x12, 0x30, 0, 0, 0x01, 0x20, 0, 0}),
         3,
         2,
         {K, R, G, R, G, B}},
        {"8-bit", MakeBmp(2, 2, 8, 0, pal, {3, 2, 0, 0, 1, 0, 0, 0}), 2, 2, {R, K, B, G}},
        {"8-bit index past the palette reads black",
         MakeBmp(1, 1, 8, 0, pal, {200, 0, 0, 0}),
         1,
         1,
         {K}},
        {"16-bit 555", MakeBmp(2, 1, 16, 0, {}, {0x00, 0x7C, 0x1F, 0x00}), 2, 1, {R, B}},
        {"16-bit 565 bit fields",
         MakeBmp(2, 1, 16, 3, {0xF800, 0x07E0, 0x001F}, {0xE0, 0x07, 0x00, 0xF8}),
         2,
         1,
         {G, R}},
        {"24-bit",
         MakeBmp(2, 2, 24, 0, {}, {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0}),
         2,
         2,
         {B, K, R, G}},
        {"24-bit top-down", MakeBmp(1, -2, 24, 0, {}, {0, 0, 255, 0, 255, 0, 0, 0}), 1, 2, {R, B}},
        {"32-bit ignores the fourth byte",
         MakeBmp(1, 1, 32, 0, {}, {0x10, 0x20, 0x30, 0x00}),
         1,
         1,
         {0xFF302010u}},
        {"32-bit bit fields with alpha",
         [] {
             // V4-style masks after a 40-byte header: BI_ALPHABITFIELDS (6) carries alpha.
             return MakeBmp(1, 1, 32, 6, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
                            {0x10, 0x20, 0x30, 0x80});
         }(),
         1,
         1,
         {0x80302010u}},
        {"RLE8",
         MakeBmp(4, 2, 8, 1, pal,
                 {2, 1, 2, 2, 0, 0,  // bottom row: R R G G
                  0, 3, 3, 0, 1, 0,  // top row: absolute run B K R (padded)
                  0, 1}),
         4,
         2,
         {B, K, R, K, R, R, G, G}},
        {"RLE4", MakeBmp(4, 1, 4, 2, pal, {4, 0x12, 0, 1}), 4, 1, {R, G, R, G}},
    };
    for (const Case& c : cases) {
        Image img;
        ASSERT_TRUE(DecodeBmp(c.file.data(), c.file.size(), &img)) << c.name;
        ASSERT_EQ(img.width, c.w) << c.name;
        ASSERT_EQ(img.height, c.h) << c.name;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(img.pixels[i], c.expected[i]) << c.name << " pixel " << i;
        }
        // n runs to size - 2, so each fixture must fail with two or more bytes cut; dropping only
        // the last byte is not checked.
        ExpectTruncationsFailAndFlipsSurvive(c.file, DecodeBmp, c.file.size() - 1);
    }
}

TEST(ImageBmp, WriterRoundTrips) {
    const int w = 5, h = 3;
    const auto px = Pattern(w, h, true);
    // 24-bit output drops alpha and decodes opaque; 32-bit keeps it.
    for (int bits : {24, 32}) {
        Bytes file;
        ASSERT_TRUE(EncodeBmp({px.data(), w, h, w}, bits, &file));
        Image img;
        ASSERT_TRUE(DecodeBmp(file.data(), file.size(), &img));
        for (std::size_t i = 0; i < px.size(); ++i) {
            ASSERT_EQ(img.pixels[i], bits == 32 ? px[i] : (px[i] | 0xFF000000u)) << bits;
        }
    }
    std::vector<std::uint32_t> few = {0xFF112233u, 0xFF445566u, 0xFF112233u, 0xFF778899u};
    Bytes file;
    // Three distinct colours fit a palette, so the 8-bit file decodes back exactly.
    ASSERT_TRUE(EncodeBmp({few.data(), 2, 2, 2}, 8, &file));
    Image img;
    ASSERT_TRUE(DecodeBmp(file.data(), file.size(), &img));
    EXPECT_EQ(img.pixels, few);
    ASSERT_TRUE(EncodeBmp({px.data(), w, h, w}, 8, &file));  // 15 colours fit a palette
    ASSERT_TRUE(DecodeBmp(file.data(), file.size(), &img));
    for (std::size_t i = 0; i < px.size(); ++i) {
        EXPECT_EQ(img.pixels[i], px[i] | 0xFF000000u);
    }
    std::vector<std::uint32_t> many(300);
    for (std::size_t i = 0; i < many.size(); ++i) {
        many[i] = 0xFF000000u | static_cast<std::uint32_t>(i);
    }
    // 300 distinct colours are more than an 8-bit palette can index, so the encoder refuses.
    EXPECT_FALSE(EncodeBmp({many.data(), 300, 1, 300}, 8, &file));
}

TEST(ImageBmp, HostileHeadersFail) {
    Image img;
    // 20000 × 20000 claimed with no data; a zero width; a data offset past the end.
    for (const Bytes& file :
         {MakeBmp(20000, 20000, 24, 0, {}, {1, 2, 3, 4}), MakeBmp(0, 1, 24, 0, {}, {1, 2, 3, 4}),
          MakeBmp(1, 1, 24, 7, {}, {1, 2, 3, 4})}) {
        // The third file uses compression 7, which the decoder refuses.
        EXPECT_FALSE(DecodeBmp(file.data(), file.size(), &img));
    }
    Bytes offset_past_end = MakeBmp(1, 1, 24, 0, {}, {1, 2, 3, 4});
    // Byte 10 is the low byte of the data-offset field; 0xF0 (240) points past this 58-byte file.
    offset_past_end[10] = 0xF0;
    EXPECT_FALSE(DecodeBmp(offset_past_end.data(), offset_past_end.size(), &img));
}

// ---- DDS ----

TEST(ImageDds, UncompressedFormatsRoundTrip) {
    const int w = 6, h = 5;
    const auto px = Pattern(w, h, true);
    struct Case {
        DdsFormat format;
        int abits, rbits, gbits, bbits;
        SourceFormat source;
    };
    // abits to bbits are the stored channel widths, which set the tolerance; a width of 0 means
    // the channel is not stored and must decode as 255.
    const Case cases[] = {{DdsFormat::A8R8G8B8, 8, 8, 8, 8, SourceFormat::A8R8G8B8},
                          {DdsFormat::X8R8G8B8, 0, 8, 8, 8, SourceFormat::X8R8G8B8},
                          {DdsFormat::R5G6B5, 0, 5, 6, 5, SourceFormat::R5G6B5},
                          {DdsFormat::A1R5G5B5, 1, 5, 5, 5, SourceFormat::A1R5G5B5},
                          {DdsFormat::A4R4G4B4, 4, 4, 4, 4, SourceFormat::A4R4G4B4}};
    for (const Case& c : cases) {
        Bytes file;
        ASSERT_TRUE(EncodeDds({px.data(), w, h, w}, c.format, &file));
        EXPECT_EQ(DetectFormat(file.data(), file.size()), FileFormat::Dds);
        Image img;
        ASSERT_TRUE(DecodeDds(file.data(), file.size(), &img));
        EXPECT_EQ(img.source_format, c.source);
        for (std::size_t i = 0; i < px.size(); ++i) {
            auto near = [&](int shift, int bits) {
                const int want = static_cast<int>((px[i] >> shift) & 0xFF);
                const int got = static_cast<int>((img.pixels[i] >> shift) & 0xFF);
                if (bits == 0) {
                    return got == 255;
                }
                // A channel of b bits may be off by 256 >> b: 8 for red in R5G6B5, 4 for its
                // green, 128 for the 1-bit alpha.
                return std::abs(got - want) <= 256 / (1 << bits);
            };
            ASSERT_TRUE(near(24, c.abits) && near(16, c.rbits) && near(8, c.gbits) &&
                        near(0, c.bbits))
                << static_cast<int>(c.format) << " pixel " << i << std::hex << " " << px[i]
                << " -> " << img.pixels[i];
        }
        ExpectTruncationsFailAndFlipsSurvive(file, DecodeDds, file.size());
    }
}

TEST(ImageDds, HandMadeDxt1BlockDecodesItsFourColours) {
    // c0 = pure red (0xF800) > c1 = pure blue (0x001F): four-colour mode, indexes 0,1,2,3 in
    // the first row.
    const std::vector<std::uint32_t> blank(16, 0);
    Bytes file;
    // A blank 4 x 4 file is encoded only for its header; the 128 bytes before the data are the
    // magic and header, and its single 8-byte block is overwritten.
    ASSERT_TRUE(EncodeDds({blank.data(), 4, 4, 4}, DdsFormat::Dxt1, &file));
    // In 0xE4 (11 10 01 00) each pixel takes two bits from the low end; the three zero bytes give
    // every later row index 0, so (0, 1) is c0.
    const std::uint8_t block[8] = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0, 0, 0};
    std::memcpy(file.data() + 128, block, 8);
    Image img;
    ASSERT_TRUE(DecodeDds(file.data(), file.size(), &img));
    EXPECT_EQ(img.At(0, 0), 0xFFFF0000u);
    EXPECT_EQ(img.At(1, 0), 0xFF0000FFu);
    // Index 2 is two thirds c0 plus one third c1: red 2 x 255 / 3 = 170 (0xAA), blue 85 (0x55);
    // index 3 is the reverse.
    EXPECT_EQ(img.At(2, 0), 0xFFAA0055u);
    EXPECT_EQ(img.At(3, 0), 0xFF5500AAu);
    EXPECT_EQ(img.At(0, 1), 0xFFFF0000u);
    // c0 <= c1: three colours and transparent black.
    const std::uint8_t punch[8] = {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0, 0, 0};
    std::memcpy(file.data() + 128, punch, 8);
    ASSERT_TRUE(DecodeDds(file.data(), file.size(), &img));
    // Here index 2 is the average of blue and red, 255 / 2 giving 127 (0x7F) for each.
    EXPECT_EQ(img.At(2, 0), 0xFF7F007Fu);
    EXPECT_EQ(img.At(3, 0), 0x00000000u);
    EXPECT_TRUE(img.has_alpha);
}

TEST(ImageDds, CompressedWriterKeepsFlatBlocksAndAlpha) {
    // 8 × 6 (edge blocks partly outside): a red half with alpha 255 and a green half with 0.
    const int w = 8, h = 6;
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The right half is green with alpha 0: DXT1 can store that only as transparent black,
            // while DXT3 and DXT5 keep colour and alpha apart.
            px[static_cast<std::size_t>(y) * w + x] = x < 4 ? 0xFFFF0000u : 0x0000FF00u;
        }
    }
    for (DdsFormat f : {DdsFormat::Dxt1, DdsFormat::Dxt3, DdsFormat::Dxt5}) {
        Bytes file;
        ASSERT_TRUE(EncodeDds({px.data(), w, h, w}, f, &file));
        Image img;
        ASSERT_TRUE(DecodeDds(file.data(), file.size(), &img));
        ASSERT_EQ(img.width, w);
        ASSERT_EQ(img.height, h);
        // Row 5 lies in the second block row, whose rows 6 and 7 fall outside the picture.
        EXPECT_EQ(img.At(1, 5), 0xFFFF0000u) << static_cast<int>(f);
        if (f == DdsFormat::Dxt1) {
            EXPECT_EQ(img.At(6, 5), 0x00000000u);  // punch-through transparent black
        } else {
            EXPECT_EQ(img.At(6, 5), 0x0000FF00u) << static_cast<int>(f);
        }
        ExpectTruncationsFailAndFlipsSurvive(file, DecodeDds, file.size());
    }
}

TEST(ImageDds, HostileHeadersFail) {
    const std::vector<std::uint32_t> one(1, 0xFFFFFFFFu);
    Bytes file;
    ASSERT_TRUE(EncodeDds({one.data(), 1, 1, 1}, DdsFormat::A8R8G8B8, &file));
    Image img;
    // Each mutation starts from a fresh copy of a valid 1 x 1 file, so only one field is wrong at
    // a time.
    Bytes huge = file;
    huge[12] = 0xFF;  // height 255 + ...
    huge[14] = 0x01;  // height 65791: past the cap, and no data for it
    EXPECT_FALSE(DecodeDds(huge.data(), huge.size(), &img));
    Bytes tall = file;
    tall[12] = 0x40;  // 64 rows claimed, one stored
    EXPECT_FALSE(DecodeDds(tall.data(), tall.size(), &img));
    Bytes unknown = file;
    unknown[80] = 0x04;  // FOURCC flag with no known code
    EXPECT_FALSE(DecodeDds(unknown.data(), unknown.size(), &img));
}

TEST(ImageFile, DispatchBySignatureAndUnknownBytes) {
    const std::vector<std::uint32_t> px = {0xFF102030u, 0xFF405060u};
    Bytes png, bmp, dds;
    ASSERT_TRUE(EncodePng({px.data(), 2, 1, 2}, false, &png));
    ASSERT_TRUE(EncodeBmp({px.data(), 2, 1, 2}, 24, &bmp));
    ASSERT_TRUE(EncodeDds({px.data(), 2, 1, 2}, DdsFormat::X8R8G8B8, &dds));
    // DecodeImage picks the decoder from the signature, and each opaque 2 x 1 file decodes to the
    // source pixels exactly.
    for (const Bytes* f : {&png, &bmp, &dds}) {
        Image img;
        ASSERT_TRUE(DecodeImage(f->data(), f->size(), &img));
        EXPECT_EQ(img.pixels, px);
    }
    const Bytes junk = {'G', 'I', 'F', '8', '9', 'a', 0, 0};
    Image img;
    EXPECT_FALSE(DecodeImage(junk.data(), junk.size(), &img));
    // An unknown signature and an empty input both fail.
    EXPECT_FALSE(DecodeImage(nullptr, 0, &img));
}

}  // namespace
