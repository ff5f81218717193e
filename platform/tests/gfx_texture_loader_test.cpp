// The utility library's texture loaders over picture files written by the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/gfx_test_support.h"
#include "platform/gfx/texture_loader.h"
#include "platform/image/image.h"

namespace {

using namespace gfx_test;
namespace image = platform::image;

// Each test gets its own temporary directory, named from the run's random seed and the test's
// name, with a "sub" directory inside; TearDown removes it all. The 16 × 16 device is where
// textures are created.
class TextureLoader : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("gfx_loader_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_ / "sub");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Writes the bytes under the test directory and returns the full path; a failed write is
    // recorded without stopping the test.
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = (dir_ / name).string();
        EXPECT_TRUE(image::WriteFileBytes(path, bytes));
        return path;
    }

    std::filesystem::path dir_;
    TestDevice t_{16, 16};
};

// Builds w × h ARGB texels. Alpha is i * 7 & 0xFF when alpha is asked for, else 0xFF, and the
// colour is a multiplicative mix of the index kept to 24 bits, so neighbours differ.
std::vector<std::uint32_t> Picture(int w, int h, bool alpha) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    for (int i = 0; i < w * h; ++i) {
        const std::uint32_t a = alpha ? static_cast<std::uint32_t>(i * 7 & 0xFF) : 0xFFu;
        px[static_cast<std::size_t>(i)] =
            (a << 24) | static_cast<std::uint32_t>(i * 2654435761u & 0xFFFFFF);
    }
    return px;
}

TEST_F(TextureLoader, EveryFormatLoadsAtItsOwnSize) {
    const int w = 37, h = 11;  // not powers of two: no rounding
    const auto alpha = Picture(w, h, true);
    const auto opaque = Picture(w, h, false);
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        Format format;
        const std::vector<std::uint32_t>* expected;
    };
    // The four cases are a PNG with and without alpha, a 24-bit BMP and an A8R8G8B8 DDS. Those
    // without alpha load as X8R8G8B8 and are checked against the opaque picture.
    std::vector<Case> cases(4);
    cases[0] = {"a.png", {}, Format::A8R8G8B8, &alpha};
    image::EncodePng({alpha.data(), w, h, w}, true, &cases[0].bytes);
    cases[1] = {"b.png", {}, Format::X8R8G8B8, &opaque};
    image::EncodePng({opaque.data(), w, h, w}, false, &cases[1].bytes);
    cases[2] = {"c.bmp", {}, Format::X8R8G8B8, &opaque};
    image::EncodeBmp({opaque.data(), w, h, w}, 24, &cases[2].bytes);
    cases[3] = {"d.dds", {}, Format::A8R8G8B8, &alpha};
    image::EncodeDds({alpha.data(), w, h, w}, image::DdsFormat::A8R8G8B8, &cases[3].bytes);
    for (const Case& c : cases) {
        const std::string path = Write(c.name, c.bytes);
        Texture* tex = nullptr;
        // ASSERT inside the loop stops the test at the first case that fails to load.
        ASSERT_EQ(CreateTextureFromFile(t_.device, path.c_str(), &tex), kOk) << c.name;
        ASSERT_NE(tex, nullptr);
        EXPECT_EQ(tex->Width(), w);
        EXPECT_EQ(tex->Height(), h);
        EXPECT_EQ(tex->GetFormat(), c.format) << c.name;
        // Texels are compared exactly, so every format here must decode losslessly.
        for (int i = 0; i < w * h; ++i) {
            ASSERT_EQ(tex->Pixels()[i], (*c.expected)[static_cast<std::size_t>(i)]) << c.name;
        }
        tex->Release();
    }
}

TEST_F(TextureLoader, GamePathsWithBackslashes) {
    const std::vector<std::uint32_t> px(4, 0xFF336699u);
    std::vector<std::uint8_t> bytes;
    image::EncodePng({px.data(), 2, 2, 2}, false, &bytes);
    Write("sub/pic.png", bytes);
    // Every separator after the directory is a backslash, yet the loader must find the file
    // written with the platform's own separator.
    const std::string game_path = dir_.string() + "\\sub\\pic.png";
    Texture* tex = nullptr;
    EXPECT_EQ(CreateTextureFromFile(t_.device, game_path.c_str(), &tex), kOk);
    ASSERT_NE(tex, nullptr);
    tex->Release();
}

TEST_F(TextureLoader, FailuresLeaveNoTextureAndSayWhichFileAndWhy) {
    std::vector<std::uint8_t> png;
    const std::vector<std::uint32_t> px(64, 0xFF000000u);
    image::EncodePng({px.data(), 8, 8, 8}, false, &png);
    // Cutting the file in half keeps a valid signature but damages the data.
    png.resize(png.size() / 2);
    std::vector<std::uint8_t> wide;
    // One column more than kMaxDimension is refused as too large.
    const std::vector<std::uint32_t> row(image::kMaxDimension + 1, 0xFF000000u);
    image::EncodePng({row.data(), image::kMaxDimension + 1, 1, image::kMaxDimension + 1}, false,
                     &wide);
    // An RLE8 bitmap of 16384 × 4096 holding only its end code: refused before its 256 MB.
    std::vector<std::uint8_t> rle;
    const std::uint32_t black = 0xFF000000u;
    image::EncodeBmp({&black, 1, 1, 1}, 8, &rle);
    // In a BMP file header, byte 10 starts the offset of the pixel data, bytes 18 and 22 start the
    // width and height, and byte 30 the compression field, all little-endian.
    const std::uint32_t offset = rle[10];
    for (int k = 0; k < 4; ++k) {
        rle[18 + k] = static_cast<std::uint8_t>(16384 >> (8 * k));  // width
        rle[22 + k] = static_cast<std::uint8_t>(4096 >> (8 * k));   // height
    }
    rle[30] = 1;  // RLE8
    // Everything from the pixel data on is dropped, so the file ends with just two bytes of
    // pixels.
    rle.resize(offset);
    rle.insert(rle.end(), {0, 1});
    struct Case {
        std::string path;
        Result expected;
        const char* reason;
    };
    const Case cases[] = {
        {(dir_ / "missing.png").string(), kErrNotFound, "No such file or directory"},
        {(dir_ / "sub").string(), kErrNotFound, "not a regular file"},
        {Write("half.png", png), kErrInvalidData, "damaged or unsupported picture data"},
        {Write("wide.png", wide), kErrInvalidData, "too large"},
        {Write("huge_rle.bmp", rle), kErrInvalidData, "too large"},
        {Write("text.bmp", {'h', 'e', 'l', 'l', 'o'}), kErrInvalidData,
         "not a PNG, JPEG, BMP or DDS picture"},
        {Write("empty.dds", {}), kErrInvalidData, "not a PNG, JPEG, BMP or DDS picture"}};
    for (const Case& c : cases) {
        // Each failure prints exactly one line to stderr: the path, "not loaded", and the reason.
        const std::string line = c.path + ": not loaded: " + c.reason + "\n";
        // The non-null dummy shows that a failed load writes null into the output.
        Texture* tex = reinterpret_cast<Texture*>(8);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(CreateTextureFromFile(t_.device, c.path.c_str(), &tex), c.expected) << c.path;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), line);
        EXPECT_EQ(tex, nullptr);
        // The same failure of the same file is said once, through either loader.
        tex = reinterpret_cast<Texture*>(8);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(CreateTextureFromFileEx(t_.device, c.path.c_str(), kDefault, kDefault, kDefault,
                                          0, Format::A8R8G8B8, kPoolManaged, kDefault, kDefault,
                                          0xFFFF00FFu, nullptr, nullptr, &tex),
                  c.expected);
        // A second failure of the same file for the same reason prints nothing, even through the
        // Ex loader.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(tex, nullptr);
    }
    // A file that fails for another reason later is reported again.
    Write("missing.png", {'n', 'o'});
    ::testing::internal::CaptureStderr();
    Texture* tex = nullptr;
    // The once-missing file now exists but is not a picture, which is a new reason, so it is
    // reported again with that reason.
    EXPECT_EQ(CreateTextureFromFile(t_.device, cases[0].path.c_str(), &tex), kErrInvalidData);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              cases[0].path + ": not loaded: not a PNG, JPEG, BMP or DDS picture\n");
    // A null device and a null output pointer are refused with kErrInvalidCall.
    EXPECT_EQ(CreateTextureFromFile(nullptr, cases[2].path.c_str(), nullptr), kErrInvalidCall);
}

TEST_F(TextureLoader, ColourKeyFormatSizeAndInfo) {
    // 3 × 2 opaque picture with magenta texels to key out.
    const std::vector<std::uint32_t> px = {0xFFFF00FFu, 0xFF102030u, 0xFFFF00FFu,
                                           0xFF405060u, 0xFFFF00FEu, 0xFF708090u};
    std::vector<std::uint8_t> bmp;
    image::EncodeBmp({px.data(), 3, 2, 3}, 24, &bmp);
    const std::string path = Write("keyed.bmp", bmp);
    Texture* tex = nullptr;
    ImageInfo info;
    // The key 0xFFFF00FF matches whole ARGB values: both exact magenta texels become 0, while
    // 0xFFFF00FE, one off in blue, is kept.
    ASSERT_EQ(CreateTextureFromFileEx(t_.device, path.c_str(), kDefault, kDefault, kDefault, 0,
                                      Format::A8R8G8B8, kPoolManaged, kDefault, kDefault,
                                      0xFFFF00FFu, &info, nullptr, &tex),
              kOk);
    // info describes the file (3 × 2 in R8G8B8 for a 24-bit BMP), not the A8R8G8B8 texture made
    // from it.
    EXPECT_EQ(info.width, 3u);
    EXPECT_EQ(info.height, 2u);
    EXPECT_EQ(info.format, Format::R8G8B8);
    const std::vector<std::uint32_t> keyed = {0,           0xFF102030u, 0,
                                              0xFF405060u, 0xFFFF00FEu, 0xFF708090u};
    EXPECT_EQ(std::vector<std::uint32_t>(tex->Pixels(), tex->Pixels() + 6), keyed);
    tex->Release();

    // A key that does not match exactly (alpha 0 here) keys nothing.
    ASSERT_EQ(CreateTextureFromFileEx(t_.device, path.c_str(), kDefaultNonPow2, kDefaultNonPow2, 1,
                                      0, Format::A8R8G8B8, kPoolManaged, kDefault, kDefault,
                                      0x00FF00FFu, nullptr, nullptr, &tex),
              kOk);
    EXPECT_EQ(tex->Pixels()[0], 0xFFFF00FFu);
    tex->Release();

    // An explicit size stretches; a 16-bit format keeps its precision.
    ASSERT_EQ(
        CreateTextureFromFileEx(t_.device, path.c_str(), 6, 4, 1, 0, Format::R5G6B5, kPoolManaged,
                                kFilterPoint, kDefault, 0, nullptr, nullptr, &tex),
        kOk);
    // With point filtering, a 3 × 2 picture stretched to 6 × 4 repeats each texel twice per row:
    // row 0 reads texels 0, 0, 1, 1, 2, 2.
    EXPECT_EQ(tex->Width(), 6);
    EXPECT_EQ(tex->Height(), 4);
    EXPECT_EQ(tex->GetFormat(), Format::R5G6B5);
    EXPECT_EQ(tex->Pixels()[2], tex->Pixels()[3]);  // texel 1 doubled
    EXPECT_EQ(tex->Pixels()[2], 0xFF102031u);       // blue 0x30 is 6 of 31 in five bits: 0x31
    tex->Release();
}

TEST_F(TextureLoader, LoadedSpriteDrawsOneToOne) {
    const int w = 12, h = 9;
    const auto px = Picture(w, h, false);
    std::vector<std::uint8_t> bytes;
    image::EncodePng({px.data(), w, h, w}, false, &bytes);
    const std::string path = Write("sprite.png", bytes);
    Texture* tex = nullptr;
    ASSERT_EQ(CreateTextureFromFile(t_.device, path.c_str(), &tex), kOk);
    t_.device->SetTexture(0, tex);
    t_.ClearTo(0xFF000000u);
    // The quad from (2, 3) to (14, 12) is exactly the picture's size, so each pixel shows one
    // texel and is compared exactly.
    t_.Quad(2, 3, 2.0f + w, 3.0f + h, 0xFFFFFFFFu);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            ASSERT_EQ(t_.Pixel(2 + x, 3 + y), px[static_cast<std::size_t>(y) * w + x]);
        }
    }
    // The texture is unbound before it is released.
    t_.device->SetTexture(0, nullptr);
    tex->Release();
}

TEST_F(TextureLoader, ScreenshotWritesThePresentedFrame) {
    t_.ClearTo(0xFF806040u);
    const std::string path = (dir_ / "shot.png").string();
    // SaveFramePng writes the back buffer, cleared to one colour; reloading the file checks its
    // width and one pixel.
    ASSERT_TRUE(SaveFramePng(t_.device->BackBuffer(), path.c_str()));
    image::Image shot;
    ASSERT_TRUE(image::LoadImageFile(path, &shot));
    EXPECT_EQ(shot.width, 16);
    EXPECT_EQ(shot.At(5, 5), 0xFF806040u);
    // A path inside a directory that does not exist makes SaveFramePng return false.
    EXPECT_FALSE(
        SaveFramePng(t_.device->BackBuffer(), (dir_ / "no/such/dir.png").string().c_str()));
}

}  // namespace
