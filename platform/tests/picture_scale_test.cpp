// Placing and scaling a picture for a window larger than it: letterbox geometry, and a bilinear
// scale that matches linear texture sampling at pixel centres within rounding.
#include "../src/present/picture_scale.h"
#include "support/linear_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using platform::FrameView;
using platform::present::Box;
using platform::present::Letterbox;
using platform::present::PictureScaler;
using platform::present::PixelTarget;

// One screen case: the outer size the 640 by 480 picture is placed in, and the box it should get
// there.
struct LetterboxCase {
    const char* name;
    int outer_width;
    int outer_height;
    Box expected;
};

class LetterboxTest : public testing::TestWithParam<LetterboxCase> {};

TEST_P(LetterboxTest, CentresTheLargestBoxOfThePicturesProportions) {
    const LetterboxCase& c = GetParam();
    // Worked case: for 1920 by 1080 the height limits, giving width 1080 * 4 / 3 = 1440 and x =
    // (1920 - 1440) / 2 = 240. For 320 by 200 the width would be 266.67 and the expected box shows
    // it cut to 266, with x = (320 - 266) / 2 = 27.
    const Box b = Letterbox(640, 480, c.outer_width, c.outer_height);
    EXPECT_EQ(b.x, c.expected.x);
    EXPECT_EQ(b.y, c.expected.y);
    EXPECT_EQ(b.width, c.expected.width);
    EXPECT_EQ(b.height, c.expected.height);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LetterboxTest,
    testing::Values(LetterboxCase{"Wide1920x1080", 1920, 1080, {240, 0, 1440, 1080}},
                    LetterboxCase{"Tall1280x1024", 1280, 1024, {0, 32, 1280, 960}},
                    LetterboxCase{"Exact640x480", 640, 480, {0, 0, 640, 480}},
                    LetterboxCase{"Portrait1000x2000", 1000, 2000, {0, 625, 1000, 750}},
                    LetterboxCase{"Small320x200", 320, 200, {27, 0, 266, 200}}),
    [](const testing::TestParamInfo<LetterboxCase>& p) { return std::string(p.param.name); });

// A picture with sharp edges, smooth ramps and every channel (alpha too) varying.
std::vector<std::uint32_t> Picture(int w, int h) {
    // Packed as ARGB, one 32-bit word per pixel, rows of w words; w and h must be at least 2, as
    // the ramps divide by w - 1 and h - 1.
    std::vector<std::uint32_t> p(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Red alternates 0 and 255 on cells 7 wide and 5 high, giving the sharp edges.
            const std::uint32_t r = ((x / 7 + y / 5) % 2) * 255;
            // Green ramps from 0 at the left column to 255 at the right one; alpha ramps the same
            // way from top row to bottom row.
            const std::uint32_t g = static_cast<std::uint32_t>(x * 255 / (w - 1));
            const std::uint32_t b = static_cast<std::uint32_t>((x * 31 + y * 17) % 256);
            const std::uint32_t a = static_cast<std::uint32_t>(y * 255 / (h - 1));
            p[static_cast<std::size_t>(y) * w + x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return p;
}

struct ScaleCase {
    const char* name;
    int source_width;
    int source_height;
    Box box;  // inside a target of box.x * 2 + width by box.y * 2 + height
};

class PictureScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(PictureScaleTest, MatchesLinearSamplingAndLeavesTheRestAlone) {
    const ScaleCase& c = GetParam();
    const std::vector<std::uint32_t> src = Picture(c.source_width, c.source_height);
    // The target leaves the same margin on both sides of the box, so every case has pixels outside
    // it to check.
    const int tw = c.box.x * 2 + c.box.width;
    const int th = c.box.y * 2 + c.box.height;
    // Written before scaling into every target pixel; any outside pixel that no longer holds it
    // was touched by the scaler.
    constexpr std::uint32_t kUntouched = 0x12345678u;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(tw) * th, kUntouched);
    PictureScaler scaler;
    const FrameView frame{src.data(), c.source_width, c.source_height, c.source_width};
    const PixelTarget target{out.data(), tw, th, tw};
    for (int pass = 0; pass < 2; ++pass) {  // the second call reuses the scaler's tables
        scaler.Scale(frame, target, c.box);
    }

    int worst = 0;
    int outside_changed = 0;
    for (int y = 0; y < th; ++y) {
        for (int x = 0; x < tw; ++x) {
            const std::uint32_t got = out[static_cast<std::size_t>(y) * tw + x];
            const bool inside = x >= c.box.x && x < c.box.x + c.box.width && y >= c.box.y &&
                                y < c.box.y + c.box.height;
            if (!inside) {
                outside_changed += got != kUntouched;
                continue;
            }
            // Channel ch sits at bit 8 * ch, so 0 is blue, 1 green, 2 red and 3 alpha, matching
            // the packing in Picture.
            for (int ch = 0; ch < 4; ++ch) {
                const double want = platform::xtest::LinearSample(
                    src.data(), c.source_width, c.source_height, c.box.width, c.box.height,
                    x - c.box.x, y - c.box.y, ch);
                // The reference sample is rounded to the nearest integer before comparing, so the
                // difference counts whole steps of 0 to 255.
                const int diff = std::abs(static_cast<int>((got >> (8 * ch)) & 0xFF) -
                                          static_cast<int>(std::lround(want)));
                worst = std::max(worst, diff);
            }
        }
    }
    // Two steps on any channel of any inside pixel is the rounding the scaler is allowed against
    // the reference.
    EXPECT_LE(worst, 2);
    EXPECT_EQ(outside_changed, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, PictureScaleTest,
    testing::Values(ScaleCase{"FullScreen1920x1080", 640, 480, {240, 0, 1440, 1080}},
                    ScaleCase{"Double1280x1024", 640, 480, {0, 32, 1280, 960}},
                    ScaleCase{"OddStretch", 640, 480, {3, 5, 701, 533}},
                    ScaleCase{"Shrink", 640, 480, {1, 1, 320, 240}},
                    ScaleCase{"TinySource", 3, 2, {2, 2, 9, 7}}),
    [](const testing::TestParamInfo<ScaleCase>& p) { return std::string(p.param.name); });

// A box the size of the source must give each source pixel bit for bit at its offset, alpha
// included, with no filtering.
TEST(PictureScale, SameSizeIsAnExactCopy) {
    const std::vector<std::uint32_t> src = Picture(64, 48);
    std::vector<std::uint32_t> out(70 * 50, 0);
    PictureScaler scaler;
    scaler.Scale({src.data(), 64, 48, 64}, {out.data(), 70, 50, 70}, {3, 1, 64, 48});
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            ASSERT_EQ(out[static_cast<std::size_t>(y + 1) * 70 + x + 3],
                      src[static_cast<std::size_t>(y) * 64 + x]);
        }
    }
}

}  // namespace
