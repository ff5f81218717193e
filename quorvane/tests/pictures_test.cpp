// The generated pictures in the test run directory: sizes, colour keys and quarter-turn tiles.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/image/image.h"

namespace {

using platform::image::Image;

Image Load(const std::string& name) {
    Image image;
    EXPECT_TRUE(platform::image::LoadImageFile("image/" + name, &image)) << name;
    return image;
}

// Pixels are stored row by row, so (x, y) is at y * width + x; callers keep both coordinates
// inside the image.
std::uint32_t At(const Image& image, int x, int y) {
    return image.pixels[static_cast<std::size_t>(y * image.width + x)];
}

// The backdrop must be 640 by 480 and every other picture 32 by 32. No pixel may equal either
// colour-key value; ASSERT stops at the first such pixel.
TEST(Pictures, SizesAndNoOpaquePixelAColourKeyWouldTake) {
    const std::pair<const char*, int> pictures[] = {
        {"back_01.png", 640}, {"map_01.png", 32},   {"toge_1.png", 32},   {"t_red.png", 32},
        {"unt_red.png", 32},  {"t_blue.png", 32},   {"unt_blue.png", 32}, {"n_1.png", 32},
        {"s_1.png", 32},      {"ball_n_1.png", 32}, {"ball_s_1.png", 32}};
    for (const auto& [name, width] : pictures) {
        const Image image = Load(name);
        EXPECT_EQ(image.width, width) << name;
        EXPECT_EQ(image.height, width == 640 ? 480 : 32) << name;
        for (std::uint32_t p : image.pixels) {
            ASSERT_NE(p, 0xFFFFFFFFu) << name;
            ASSERT_NE(p, 0xFF00FF00u) << name;
        }
    }
}

TEST(Pictures, TilesLookTheSameAfterAQuarterTurn) {
    for (const char* name :
         {"map_01.png", "toge_1.png", "t_red.png", "unt_red.png", "t_blue.png", "unt_blue.png"}) {
        const Image image = Load(name);
        int worst = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const std::uint32_t a = At(image, x, y);
                // Pixel (x, y) is compared with (31 - y, x); for example, (0, 0) is checked
                // against (31, 0).
                const std::uint32_t b = At(image, 31 - y, x);  // turned clockwise
                for (int shift = 0; shift < 32; shift += 8) {
                    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                                     static_cast<int>((b >> shift) & 0xFF)));
                }
            }
        }
        // worst is the largest difference in any 8-bit channel over all pixels, so a tile passes
        // when every channel stays within 40 after the turn.
        EXPECT_LE(worst, 40) << name;
    }
}

TEST(Pictures, PolesAreRedAndBlue) {
    const std::pair<const char*, bool> pictures[] = {
        {"n_1.png", true}, {"ball_n_1.png", true}, {"s_1.png", false}, {"ball_s_1.png", false}};
    for (const auto& [name, red] : pictures) {
        // A single pixel at (5, 16) is sampled, with red in bits 16 to 23, blue in bits 0 to 7 and
        // alpha in the top byte.
        const std::uint32_t p = At(Load(name), 5, 16);
        const int r = static_cast<int>((p >> 16) & 0xFF);
        const int b = static_cast<int>(p & 0xFF);
        EXPECT_EQ(p >> 24, 0xFFu) << name;
        // Both checks run, so a pixel whose red and blue are close fails either way; red 200 with
        // blue 100 counts as red.
        EXPECT_EQ(r > b + 60, red) << name;
        EXPECT_EQ(b > r + 60, !red) << name;
    }
}

}  // namespace
