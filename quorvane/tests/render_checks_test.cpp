// What the scene puts on screen, read back pixel by pixel from the headless host: the panel's
// picture digits, the countdown's growing copy, the black veil and the stage result's lines.
// Test pictures in plain colours stand in for the game's; the pictures left out draw nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine_harness.h"
#include "platform/keys.h"
#include "stage_replay.h"
#include "temp_dir.h"
#include "time_panel.h"

namespace quorvane::testing {
namespace {

// Pixels may come back with any alpha byte, so every comparison masks down to red, green and blue
// with this.
constexpr std::uint32_t kRgb = 0xFFFFFFu;

// The colour of glyph g (0 to 9, 10 the point) in the test num.png.
std::uint32_t GlyphColour(int g) {
    // Each glyph gets its own red, (g + 1) * 20, so a pixel tells which glyph was drawn; for
    // example, g = 3 gives 0xFF50AA33 and the point (g = 10) gives red 220, green 100.
    return 0xFF000000u | static_cast<std::uint32_t>((g + 1) * 20) << 16 |
           static_cast<std::uint32_t>(200 - g * 10) << 8 | 0x33u;
}

// One parameter row; shown must hold at least eight characters because the test reads slots 0 to
// 7.
struct NumberCase {
    const char* name;
    float value;
    bool with_fraction;
    const char* shown;  // each slot: ' ' blank, a digit or '.'
};

class DrawNumberPixels : public EngineHarness, public ::testing::WithParamInterface<NumberCase> {
  protected:
    void SetUp() override {
        EngineHarness::SetUp();
        std::filesystem::create_directories("image");
        // 121 = 11 * 11: x / 11 makes eleven solid columns, 11 pixels wide and 20 tall, for digits
        // 0 to 9 and then the point; the file is written before Init and panel.Init run.
        WriteBmp("image/num.png", 121, 20, [](int x, int) { return GlyphColour(x / 11); });
        Init();
        panel.Init(engine.get());
    }
    TimePanel panel;
};

TEST_P(DrawNumberPixels, DrawsEachSlotsGlyphWhole) {
    const NumberCase& c = GetParam();
    // The number is drawn at (100, 50) on an otherwise black frame, which is why blank slots and
    // the probes around the glyphs expect 0.
    const auto f = Frame([&](GameEngine&) { panel.DrawNumber(c.value, 100, 50, c.with_fraction); });
    for (int slot = 0; slot < 8; ++slot) {
        const char shown = c.shown[slot];
        const std::uint32_t want =
            shown == ' ' ? 0u : GlyphColour(shown == '.' ? 10 : shown - '0') & kRgb;
        // Slots sit 11 pixels apart from x = 100; slot 3, for example, covers columns 133 to 143
        // and rows 50 to 69.
        const int left = 100 + 11 * slot;
        // The four corners and the centre of the 11 by 20 cell: all five must carry the slot's
        // colour, so a glyph that is clipped or shifted by a pixel fails.
        for (const auto& [x, y] :
             {std::pair{left, 50}, {left + 10, 50}, {left, 69}, {left + 5, 60}, {left + 10, 69}}) {
            EXPECT_EQ(f.Pixel(x, y) & kRgb, want) << "slot " << slot << " at " << x << "," << y;
        }
        // Rows 49 and 70 lie just outside the 20-row glyph, so a glyph drawn taller or lower shows
        // up here.
        EXPECT_EQ(f.Pixel(left + 5, 49) & kRgb, 0u) << "above slot " << slot;
        EXPECT_EQ(f.Pixel(left + 5, 70) & kRgb, 0u) << "below slot " << slot;
    }
    // Column 99 is just left of slot 0 and 188 = 100 + 8 * 11 just right of slot 7, so exactly
    // eight slots are drawn.
    EXPECT_EQ(f.Pixel(99, 60) & kRgb, 0u);
    EXPECT_EQ(f.Pixel(188, 60) & kRgb, 0u);
}

// Slots 0 to 3 hold the whole part with leading zeros blank except the units, slot 4 the point, 5
// to 7 three decimals; for example, 12.345 gives "  12.345", and 10000 keeps only its last four
// whole digits, so it shows 0.
INSTANTIATE_TEST_SUITE_P(
    Values, DrawNumberPixels,
    ::testing::Values(NumberCase{"StageThreeWithoutFraction", 3.0f, false, "   3    "},
                      NumberCase{"Half", 0.5f, true, "   0.500"},
                      NumberCase{"TwelvePointThreeFourFive", 12.345f, true, "  12.345"},
                      NumberCase{"TenThousandKeepsFourWholeDigits", 10000.0f, true, "   0.000"},
                      NumberCase{"NegativeShowsZero", -0.25f, true, "   0.000"}),
    [](const ::testing::TestParamInfo<NumberCase>& param_info) {
        // The case name becomes the gtest instance name, so it may use only letters, digits and
        // underscores.
        return std::string(param_info.param.name);
    });

// The scene with plain pictures: the countdown numbers, "GO", the veil and the result frame.
class ScenePixels : public InTempDir {
  protected:
    void SetUp() override {
        InTempDir::SetUp();
        std::filesystem::create_directories("image");
        auto solid = [](const char* path, int w, int h, std::uint32_t colour) {
            WriteBmp(path, w, h, [colour](int, int) { return colour; });
        };
        // The three countdown pictures differ in one channel each (3 blue, 2 green, 1 red), which
        // is how the countdown test picks the expected colour from the counter.
        solid("image/3.png", 256, 256, 0xFF0000C8u);
        solid("image/2.png", 256, 256, 0xFF00C800u);
        solid("image/1.png", 256, 256, 0xFFC80000u);
        solid("image/go.png", 256, 256, 0xFF404040u);
        // A white picture covering all 640 by 480 pixels; the tests expect white wherever nothing
        // else is drawn.
        solid("image/whiteout.png", 640, 480, 0xFFFFFFFFu);
        solid("image/result_waku.png", 512, 512, 0xFF202020u);
        // Two start lines (200 and 100), then 30 rows of 10 cells: row 6 holds the S and row 20
        // holds an N.
        std::string map = "200\n100\n";
        for (int row = 0; row < 30; ++row) {
            map += row == 6 ? "0000000S00\n" : row == 20 ? "000000000N\n" : "0000000000\n";
        }
        WriteFile("map/stage1.txt", map);
        // The driver is made only after every file it may read is in place.
        driver = std::make_unique<SceneDriver>();
    }
    void TearDown() override {
        // The scene is destroyed before InTempDir tears down the folder its files live in.
        driver.reset();
        InTempDir::TearDown();
    }
    // One channel of a picture channel drawn at alpha over white.
    static int OverWhite(int channel, float alpha) {
        // Alpha is rounded to a whole step out of 255 as a byte alpha would be; for example, 0.5
        // becomes 128 / 255, and channel 0 over white then gives lround(255 * 127 / 255) = 127.
        const float a = std::round(std::clamp(alpha, 0.0f, 1.0f) * 255.0f) / 255.0f;
        return static_cast<int>(std::lround(channel * a + 255.0f * (1.0f - a)));
    }
    static int Red(std::uint32_t pixel) { return static_cast<int>(pixel >> 16 & 0xFF); }
    static int Blue(std::uint32_t pixel) { return static_cast<int>(pixel & 0xFF); }
    std::unique_ptr<SceneDriver> driver;
};

// The veil is black at FadeAlpha over the white backdrop, so red reads 255 * (1 - alpha): 0 when
// fully veiled and 255 when clear.
TEST_F(ScenePixels, TheVeilDarkensTheIntroAsItsAlphaFalls) {
    ASSERT_TRUE(driver->StartRun());
    // Frames 1, 21, 41, 61 and 81 are checked, and each must still be in the intro phase.
    for (int frame = 0; frame < 100; ++frame) {
        driver->Frame();
        if (frame % 20 != 1) {
            continue;
        }
        ASSERT_EQ(driver->scene.Phase(), ScenePhase::kStageIntro);
        const float alpha = driver->scene.FadeAlpha();
        const auto f = driver->host.LastFrame();
        const int want = OverWhite(0, alpha);
        // Two opposite corners and one inner point: the veil must cover the whole screen evenly,
        // within 1 for rounding.
        for (const auto& [x, y] : {std::pair{0, 0}, {639, 479}, {600, 60}}) {
            EXPECT_NEAR(Red(f.Pixel(x, y)), want, 1) << "alpha " << alpha;
        }
    }
}

TEST_F(ScenePixels, TheCountdownsCopyGrowsFromItsCornerWhileItFades) {
    ASSERT_TRUE(driver->StartRun());
    driver->FramesWhile(ScenePhase::kStageIntro);
    int checked = 0;
    while (driver->scene.Phase() == ScenePhase::kCountdown) {
        driver->Frame();
        const int c = driver->scene.Counter();
        // r counts the frames into the current number; for example, counter 88 gives r = 2.
        const int r = 30 - c % 30;
        // The phase is checked again after Frame because the last step may already have left the
        // countdown.
        if (driver->scene.Phase() != ScenePhase::kCountdown || (r != 2 && r != 15 && r != 25)) {
            continue;
        }
        // 0.033333335f is 1/30 as a float, so the scale f runs from 1 to 2 across each number's 30
        // frames.
        const float f = static_cast<float>(r) * 0.033333335f + 1.0f;
        const float s = (f - 1.0f) * 150.0f;
        // The copy grows up and to the left from the picture's corner at (200, 100) by (f - 1) *
        // 150; for example, r = 15 gives f = 1.5, s = 75, x0 = 125, y0 = 25, right = floor(125 +
        // 384) = 509 and alpha 0.5.
        const int x0 = static_cast<int>(200.0f - s);
        const int y0 = static_cast<int>(100.0f - s);
        const int right = static_cast<int>(std::floor(static_cast<float>(x0) + 256.0f * f));
        // Counter 60 to 89 shows 3 (blue), 30 to 59 shows 2 (green), 0 to 29 shows 1 (red).
        const std::uint32_t colour = c / 30 == 2 ? 0x0000C8u : c / 30 == 1 ? 0x00C800u : 0xC80000u;
        const auto frame = driver->host.LastFrame();
        // Column x0 + 1 lies left of the picture's column 200 for every checked r (191, 155 and
        // 76), so only the copy over white is sampled there.
        const std::uint32_t inside = frame.Pixel(x0 + 1, 228) & kRgb;
        const float alpha = 2.0f - f;
        EXPECT_NEAR(Red(inside), OverWhite(static_cast<int>(colour >> 16), alpha), 2) << c;
        EXPECT_NEAR(Blue(inside), OverWhite(static_cast<int>(colour & 0xFF), alpha), 2) << c;
        EXPECT_EQ(frame.Pixel(x0 - 1, 228) & kRgb, kRgb) << "left of the copy, counter " << c;
        // For r = 25, y0 is 100 - 125 = -25, so there is no row above the copy on screen and the
        // check is skipped.
        if (y0 > 0) {
            EXPECT_EQ(frame.Pixel(328, y0 - 1) & kRgb, kRgb) << "above the copy, counter " << c;
        }
        // The copy is 256 * f wide, floored; its last column matches the sample and the column
        // after it is white.
        EXPECT_EQ(frame.Pixel(right - 1, 228) & kRgb, inside) << "copy's right end, " << c;
        EXPECT_EQ(frame.Pixel(right + 1, 228) & kRgb, kRgb) << "right of the copy, " << c;
        // The picture itself at (200, 100), 256 wide, under the copy.
        EXPECT_NE(frame.Pixel(300, 200) & kRgb, inside) << c;
        ++checked;
    }
    // Three numbers times three sampled offsets gives 9; fewer means the countdown was shortened
    // or skipped a number.
    EXPECT_EQ(checked, 9);
}

TEST_F(ScenePixels, TheStageResultsLinesStartAtX169) {
    ASSERT_TRUE(driver->StartRun());
    driver->FramesWhile(ScenePhase::kStageIntro);
    driver->FramesWhile(ScenePhase::kCountdown);
    // Marking the ball finished ends play, so the next FramesWhile leaves kPlay for the stage
    // result.
    driver->scene.Ball().finished = 1;
    driver->FramesWhile(ScenePhase::kPlay);
    ASSERT_EQ(driver->scene.Phase(), ScenePhase::kStageResult);
    // One more frame so the result screen has been drawn once before it is read.
    driver->Frame();
    const auto f = driver->host.LastFrame();
    // The frame picture at 0.9 from (89, 9): 460 pixels square.
    EXPECT_EQ(f.Pixel(89, 9) & kRgb, 0x202020u);
    EXPECT_EQ(f.Pixel(548, 468) & kRgb, 0x202020u);
    // Columns 88 and 550 fall outside the 460-pixel frame and must stay white.
    EXPECT_EQ(f.Pixel(88, 200) & kRgb, kRgb);
    EXPECT_EQ(f.Pixel(550, 200) & kRgb, kRgb);
    // Every line's text: white on the frame, all starting together at 169 (the first lit column
    // lies one to three pixels on, by each glyph's bearing).
    std::vector<int> firsts;
    for (const int top : {100, 140, 220, 300, 340, 420}) {
        int first = -1;
        for (int x = 90; x < 548 && first < 0; ++x) {
            for (int y = top; y < top + 16; ++y) {
                // The frame picture reads 0x20 in red, so anything above 0x90 there is the white
                // text.
                if (Red(f.Pixel(x, y)) > 0x90) {
                    first = x;
                    break;
                }
            }
        }
        ASSERT_GE(first, 0) << "no text at " << top;
        firsts.push_back(first);
    }
    const int leftmost = *std::min_element(firsts.begin(), firsts.end());
    EXPECT_GE(leftmost, 170);
    EXPECT_LE(leftmost, 172);
    for (std::size_t i = 0; i < firsts.size(); ++i) {
        EXPECT_LE(firsts[i], leftmost + 3) << "line " << i;
    }
}

}  // namespace
}  // namespace quorvane::testing
