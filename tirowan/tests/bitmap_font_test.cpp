// Glyph cells of the bitmap font, and texts drawn from them on the device.
#include "bitmap_font.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "mouse_cursor.h"
#include "platform/gfx/texture_loader.h"
#include "round_harness.h"

namespace tirowan {
namespace {

TEST(BitmapFont, GlyphCellsOfTheThreeColourSets) {
    struct Case {
        char c;
        int set, column, row;
    };
    const Case cases[] = {
        {'H', 1, 7, 4}, {'I', 1, 8, 4},  {'T', 1, 3, 5}, {'0', 0, 0, 0}, {'9', 2, 9, 6},
        {'A', 0, 0, 1}, {'P', 0, 15, 1}, {'Q', 0, 0, 2}, {'Z', 2, 9, 8}, {'<', 1, 10, 5},
    };
    for (const Case& c : cases) {
        GlyphCell cell{};
        ASSERT_TRUE(FindGlyph(c.c, c.set, &cell)) << c.c;
        EXPECT_EQ(cell.column, c.column) << c.c;
        EXPECT_EQ(cell.row, c.row) << c.c;
    }
    GlyphCell cell{};
    for (char c : {' ', 'a', 'z', '>', '-', '.'}) {
        EXPECT_FALSE(FindGlyph(c, 0, &cell)) << c;
    }
}

TEST(BitmapFont, CursorClampIncludesTheFarEdges) {
    EXPECT_EQ(ClampToPicture(700, -5).x, 640);
    EXPECT_EQ(ClampToPicture(700, -5).y, 0);
    EXPECT_EQ(ClampToPicture(639, 479).x, 639);
    EXPECT_EQ(ClampToPicture(-1, 480).y, 480);
}

// Draws texts on a black frame and compares them with the glyph picture.
class FontOnDevice : public ::testing::Test {
  protected:
    void SetUp() override {
        font_.Load(&h_.Graphics(), h_.Graphics().GetWindowHandle());
        platform::gfx::Device* device = h_.Graphics().GetDevice();
        ASSERT_TRUE(platform::gfx::Succeeded(
            platform::gfx::CreateTextureFromFile(device, "data\\font.png", &glyphs_)));
        ASSERT_EQ(glyphs_->Width(), 512);
    }
    void TearDown() override {
        if (glyphs_ != nullptr) {
            glyphs_->Release();
        }
    }
    void Draw(int x, int y, const char* text, int set, int pitch) {
        platform::gfx::Device* device = h_.Graphics().GetDevice();
        device->Clear(0, nullptr, platform::gfx::kClearTarget, 0xFF000000u, 1.0f, 0);
        device->BeginScene();
        h_.Graphics().SetDefaultStageStates();
        font_.SetPitch(pitch);
        font_.DrawText(x, y, text, set);
        device->EndScene();
    }
    std::uint32_t Screen(int x, int y) {
        const auto frame = h_.Graphics().GetDevice()->BackBuffer();
        return frame.pixels[y * frame.pitch + x] & 0xFFFFFF;
    }
    // A texel of the glyph picture as alpha blending over black leaves it.
    std::uint32_t Expected(int u, int v) {
        const std::uint32_t t = glyphs_->Pixels()[v * 512 + u];
        const std::uint32_t a = t >> 24;
        auto ch = [&](int shift) { return (((t >> shift) & 0xFF) * a / 255) << shift; };
        return ch(16) | ch(8) | ch(0);
    }
    // The largest channel difference over columns from_dx..to_dx - 1 of a drawn cell (the
    // part that no neighbour's ink reaches).
    int CellDifference(int screen_x, int screen_y, int cell_u, int cell_v, int from_dx = 0,
                       int to_dx = 32) {
        int worst = 0;
        for (int dy = 0; dy < 32; ++dy) {
            for (int dx = from_dx; dx < to_dx; ++dx) {
                const std::uint32_t s = Screen(screen_x + dx, screen_y + dy);
                const std::uint32_t e = Expected(cell_u + dx, cell_v + dy);
                for (int shift : {0, 8, 16}) {
                    const int d = static_cast<int>((s >> shift) & 0xFF) -
                                  static_cast<int>((e >> shift) & 0xFF);
                    worst = std::max(worst, std::abs(d));
                }
            }
        }
        return worst;
    }

    replay::RoundHarness h_;
    BitmapFont font_;
    platform::gfx::Texture* glyphs_ = nullptr;
};

TEST_F(FontOnDevice, HitAtPitch24DrawsItsCellsAtTheAdvance) {
    Draw(100, 100, "HIT", kFontBright, 24);
    // Each glyph drawn over the one before leaves it where its own cell is clear: H in full,
    // I between the H's right edge and the T cell, T in full.
    EXPECT_LE(CellDifference(100, 100, 224, 128), 2);
    EXPECT_LE(CellDifference(124, 100, 256, 128, 8, 24), 2);
    EXPECT_LE(CellDifference(148, 100, 96, 160), 2);
    // Nothing left of the text, and the T cell really holds ink.
    EXPECT_EQ(Screen(99, 116), 0u);
    int ink = 0;
    for (int dy = 0; dy < 32; ++dy) {
        for (int dx = 0; dx < 32; ++dx) {
            ink += Screen(148 + dx, 100 + dy) != 0;
        }
    }
    EXPECT_GT(ink, 40);
}

TEST_F(FontOnDevice, DigitsOfAScoreComeFromRowZeroAndBlanksKeepTheirPlace) {
    char text[16];
    std::snprintf(text, sizeof text, "%08d", 12345);
    Draw(20, 200, text, kFontWhite, 24);
    // The leading zero and the last digit (5, from its eighth column on, clear of the 4).
    EXPECT_LE(CellDifference(20, 200, 0, 0, 0, 28), 2);
    EXPECT_LE(CellDifference(20 + 7 * 24, 200, 5 * 32, 0, 8), 2);

    Draw(20, 300, "A B", kFontWhite, 24);
    EXPECT_LE(CellDifference(20 + 2 * 24, 300, 32, 32), 2);  // B two pitches on
    // Lower-case letters draw nothing.
    Draw(20, 300, "abc", kFontWhite, 24);
    int ink = 0;
    for (int x = 0; x < 640; ++x) {
        ink += Screen(x, 316) != 0;
    }
    EXPECT_EQ(ink, 0);
}

TEST_F(FontOnDevice, TintedSetTakesTheFontColour) {
    font_.SetColor(255, 0, 0);
    Draw(100, 100, "8", kFontTinted, 24);
    std::uint32_t brightest = 0;
    for (int dy = 0; dy < 32; ++dy) {
        for (int dx = 0; dx < 32; ++dx) {
            brightest = std::max(brightest, Screen(100 + dx, 100 + dy));
        }
    }
    EXPECT_GT(brightest >> 16, 200u);   // red
    EXPECT_EQ(brightest & 0xFFFF, 0u);  // no green or blue
}

}  // namespace
}  // namespace tirowan
