// Pictures and sounds decoded ahead: a later load of the same file gives what a load without
// the read-ahead gives, and a file changed, removed or damaged meanwhile is loaded as it is now.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/sound.h"
#include "platform/image/image.h"
#include "platform/read_ahead.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Appends v low byte first; for example, 54 becomes the bytes 36 00 00 00, which is the order the
// bitmap and wave headers below expect.
void Put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}
void Put16(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// A 24-bit bottom-up bitmap, width a multiple of 4 (rows need no padding), every pixel `bgr`.
Bytes Bmp(int w, int h, std::uint32_t bgr) {
    Bytes b = {'B', 'M'};
    // The file size is the 14-byte file header plus the 40-byte info header plus three bytes per
    // pixel; a 4x2 picture gives 54 + 24 = 78.
    Put32(b, 54 + static_cast<std::uint32_t>(w * h * 3));
    Put32(b, 0);
    // Pixel data starts right after both headers, at byte 54.
    Put32(b, 54);
    Put32(b, 40);
    Put32(b, static_cast<std::uint32_t>(w));
    Put32(b, static_cast<std::uint32_t>(h));
    Put16(b, 1);
    Put16(b, 24);
    // The six remaining info-header fields are zero: compression, image size, both resolutions and
    // both colour counts.
    for (int i = 0; i < 6; ++i) {
        Put32(b, 0);
    }
    for (int i = 0; i < w * h; ++i) {
        // Each pixel is written blue, green, red, from the lowest byte up, so 0x102030 becomes the
        // bytes 30 20 10.
        b.push_back(static_cast<std::uint8_t>(bgr));
        b.push_back(static_cast<std::uint8_t>(bgr >> 8));
        b.push_back(static_cast<std::uint8_t>(bgr >> 16));
    }
    return b;
}

// 16-bit mono PCM at 22050 Hz: a ramp.
Bytes Wav(int frames) {
    Bytes b = {'R', 'I', 'F', 'F'};
    // The RIFF size counts everything after its own field: 36 header bytes plus the samples, so
    // 3000 frames give 6036.
    Put32(b, static_cast<std::uint32_t>(36 + frames * 2));
    for (char c : std::string("WAVEfmt ")) {
        b.push_back(static_cast<std::uint8_t>(c));
    }
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, 1);
    Put32(b, 22050);
    // The byte rate is 22050 frames times 2 bytes per frame; the block align that follows is those
    // same 2 bytes.
    Put32(b, 44100);
    Put16(b, 2);
    Put16(b, 16);
    for (char c : std::string("data")) {
        b.push_back(static_cast<std::uint8_t>(c));
    }
    Put32(b, static_cast<std::uint32_t>(frames * 2));
    for (int i = 0; i < frames; ++i) {
        // i * 37 wraps modulo 65536 when cast, so the ramp saws rather than overflowing.
        Put16(b, static_cast<std::uint16_t>(i * 37));
    }
    return b;
}

class ReadAheadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The seed and test name go into the path so that tests never share a directory, and
        // removing it first clears anything left by an earlier run.
        dir_ = fs::temp_directory_path() /
               ("read_ahead_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Write(const std::string& name, const Bytes& bytes) const {
        const fs::path path = dir_ / name;
        // The temporary stream is closed at the end of this statement, so the whole file is on
        // disk before its path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    fs::path dir_;
};

TEST_F(ReadAheadTest, PicturesLoadAsTheyAreWhenTaken) {
    struct Case {
        const char* name;
        Bytes ahead;  // the file when read ahead
        Bytes now;    // the file when loaded; empty: removed
        bool want_ok;
        image::LoadFailure want_why;
        std::uint32_t want_pixel;
    };
    const Bytes damaged = {'B', 'M', 1, 2, 3};
    // Each expected pixel is the written colour with 0xFF in the top byte. The damaged file is the
    // same before and after, so the failure must come from its content and not from a change.
    const Case cases[] = {
        {"unchanged", Bmp(4, 2, 0x102030), Bmp(4, 2, 0x102030), true, image::LoadFailure::None,
         0xFF102030},
        {"changed", Bmp(4, 2, 0x102030), Bmp(4, 2, 0x405060), true, image::LoadFailure::None,
         0xFF405060},
        {"removed", Bmp(4, 2, 0x102030), {}, false, image::LoadFailure::Missing, 0},
        {"damaged", damaged, damaged, false, image::LoadFailure::Damaged, 0},
    };
    for (const Case& c : cases) {
        const std::string path = Write(std::string(c.name) + ".bmp", c.ahead);
        ReadAhead({path}, {});
        // The pause gives the read-ahead time to decode the old file before it is replaced or
        // removed, so the load must notice the change.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (c.now.empty()) {
            fs::remove(path);
        } else {
            Write(std::string(c.name) + ".bmp", c.now);
        }
        image::Image taken;
        image::LoadFailure why = image::LoadFailure::None;
        EXPECT_EQ(image::LoadImageFile(path, &taken, &why), c.want_ok) << c.name;
        EXPECT_EQ(why, c.want_why) << c.name;
        if (c.want_ok) {
            ASSERT_EQ(taken.width, 4) << c.name;
            // (3, 1) is the last column of the second row, which any full decode fills.
            EXPECT_EQ(taken.At(3, 1), c.want_pixel) << c.name;
            image::Image again;  // the result is handed out once: this one is decoded here
            ASSERT_TRUE(image::LoadImageFile(path, &again)) << c.name;
            EXPECT_EQ(again.pixels, taken.pixels) << c.name;
        }
    }
}

TEST_F(ReadAheadTest, PictureOverALimitSetSinceIsRefused) {
    const std::string path = Write("big.bmp", Bmp(8, 8, 0x808080));
    ReadAhead({path}, {});
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The limit is set after the read-ahead: 8x8 = 64 pixels exceeds 16, so the decode taken ahead
    // must still be checked against it.
    image::SetPixelLimit(16);
    image::Image taken;
    image::LoadFailure why = image::LoadFailure::None;
    EXPECT_FALSE(image::LoadImageFile(path, &taken, &why));
    EXPECT_EQ(why, image::LoadFailure::TooLarge);
    // The large limit is restored so that later tests in the process are not refused.
    image::SetPixelLimit(std::int64_t{1} << 40);
}

TEST_F(ReadAheadTest, SoundTakenAheadEqualsOneDecodedAfresh) {
    const std::string path = Write("ramp.wav", Wav(3000));
    ReadAhead({}, {path});
    audio::SoundPtr taken;
    audio::SoundPtr fresh;
    // The first load may take the sound decoded ahead, and the second decodes it again; their
    // samples must match exactly.
    ASSERT_EQ(audio::LoadSoundFile(path, &taken), audio::LoadStatus::kOk);
    ASSERT_EQ(audio::LoadSoundFile(path, &fresh), audio::LoadStatus::kOk);
    ASSERT_NE(taken, nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_GT(taken->FrameCount(), 5000u);  // 3000 frames at 22050 Hz, resampled upwards
    EXPECT_TRUE(std::ranges::equal(taken->Samples(), fresh->Samples()));
}

TEST_F(ReadAheadTest, FontsReadAheadOpenAsRequested) {
    text::FontRequest request;
    request.face = "ＭＳ ゴシック";
    request.height = 24;
    ReadAheadFonts({request});
    // The font is opened after the read-ahead with the same request, and it must still measure a
    // glyph.
    const text::Font font = text::Font::Open(request);
    EXPECT_GT(font.Advance(U'A'), 0);
}

}  // namespace
