// The block font: every glyph against its table, squares drawn per string, placement.
#include "block_font.h"

#include <gtest/gtest.h>

#include <string>

#include "block_font_glyphs.h"
#include "game_harness.h"

namespace virek {
namespace {

// The dot tables as written down for the game, rows top to bottom.
const std::pair<char, const char*> kTable[] = {
    {'0', "### #.# #.# #.# ###"},           {'1', ".#. .#. .#. .#. .#."},
    {'2', "### ..# .#. #.. ###"},           {'3', "### ..# ### ..# ###"},
    {'4', "#.# #.# ### ..# ..#"},           {'5', "### #.. ### ..# ###"},
    {'6', "#.. #.. ### #.# ###"},           {'7', "### ..# ..# ..# ..#"},
    {'8', "### #.# ### #.# ###"},           {'9', "### #.# ### ..# ..#"},
    {'A', ".##. #..# #### #..# #..#"},      {'B', "###. #..# #### #..# ###."},
    {'C', ".##. #..# #... #..# .##."},      {'D', "###. #..# #..# #..# ###."},
    {'E', "#### #... ###. #... ####"},      {'F', "#### #... #### #... #..."},
    {'G', "#### #... #.## #..# ####"},      {'H', "#..# #..# #### #..# #..#"},
    {'I', "..#. ..#. ..#. ..#. ..#."},      {'J', "...# ...# ...# #..# .##."},
    {'K', "#..# #.#. ##.. #.#. #..#"},      {'L', "#... #... #... #... ####"},
    {'M', "#...# ##.## #.#.# #.#.# #...#"}, {'N', "#..# ##.# #### #.## #..#"},
    {'O', "#### #..# #..# #..# ####"},      {'P', "#### #..# #### #... #..."},
    {'Q', ".##. #..# #..# #.## .###"},      {'R', "###. #..# ###. #..# #..#"},
    {'S', ".### #... .##. ...# ###."},      {'T', ".### ..#. ..#. ..#. ..#."},
    {'U', "#..# #..# #..# #..# .##."},      {'V', "#..# #..# #..# .##. .##."},
    {'W', "#...# #.#.# #.#.# ##.## #...#"}, {'X', "#..# #### .##. #### #..#"},
    {'Y', "#..# #..# .##. .##. .##."},      {'Z', "#### ...# .##. #... ####"},
};

TEST(BlockFontGlyphsTest, EveryGlyphMatchesItsTable) {
    for (const auto& [ch, rows] : kTable) {
        const GlyphShape g = LookupGlyph(ch);
        ASSERT_NE(g.dots, nullptr) << ch;
        std::string drawn;
        for (int r = 0; r < g.rows; ++r) {
            if (r > 0) {
                drawn += ' ';
            }
            for (int c = 0; c < g.columns; ++c) {
                drawn += g.dots[r * g.columns + c] == 1 ? '#' : '.';
            }
        }
        EXPECT_EQ(drawn, rows) << ch;
        EXPECT_EQ(g.repeats, ch <= '9' ? 1 : 5) << ch;
    }
}

TEST(BlockFontGlyphsTest, OtherCharactersHaveNoGlyph) {
    for (char ch :
         {' ', 'a', 'z', '%', '-', '\0', static_cast<char>(0x80), static_cast<char>(0xFF)}) {
        EXPECT_EQ(LookupGlyph(ch).dots, nullptr) << static_cast<int>(ch);
    }
}

class BlockFontDrawingTest : public testing::DrawingTest {
  protected:
    void SetUp() override {
        DrawingTest::SetUp();
        font_.Attach(Device());
    }
    // Draws text additively in (1, 1, 1): every pixel's red value counts the squares over it.
    std::uint64_t SquaresDrawn(const char* text, int dot, int advance) {
        BeginFrame();
        Graphics().SetBlendMode(framework::kBlendAdditive);
        font_.SetColor(1, 1, 1);
        font_.SetAlpha(255);
        font_.DrawString(text, 8, 8, dot, dot, advance);
        EndFrame();
        return ChannelSum(16) / static_cast<std::uint64_t>(dot * dot);
    }
    BlockFont font_;
};

TEST_F(BlockFontDrawingTest, SquareCountOfAString) {
    // Letters five times, digits once, spaces and lower case nothing.
    EXPECT_EQ(SquaresDrawn("GO 07", 2, 12), 5u * (14 + 14) + 12 + 7);
    EXPECT_EQ(SquaresDrawn("1 1 M A T C H", 2, 12), 5 + 5 + 5u * (14 + 12 + 7 + 9 + 12));
    EXPECT_EQ(SquaresDrawn("WIN", 2, 12), 5u * (14 + 5 + 14));
    EXPECT_EQ(SquaresDrawn("a b", 2, 12), 0u);
}

TEST_F(BlockFontDrawingTest, GoSpansItsColumnsAtTheAdvance) {
    BeginFrame();
    Graphics().SetBlendMode(framework::kBlendOpaque);
    font_.SetColor(255, 255, 255);
    font_.SetAlpha(255);
    font_.DrawString("GO", 234, 180, 24, 24, 100);
    EndFrame();
    EXPECT_EQ(Pixel(234, 180), 0xFFFFFFu);  // G: x 234 .. 329
    EXPECT_EQ(Pixel(329, 180), 0xFFFFFFu);
    EXPECT_EQ(Pixel(330, 180), 0u);
    EXPECT_EQ(Pixel(333, 180), 0u);
    EXPECT_EQ(Pixel(334, 180), 0xFFFFFFu);  // O: x 334 .. 429
    EXPECT_EQ(Pixel(429, 180), 0xFFFFFFu);
    EXPECT_EQ(Pixel(430, 180), 0u);
    EXPECT_EQ(Pixel(234, 299), 0xFFFFFFu);  // five rows of 24
    EXPECT_EQ(Pixel(234, 300), 0u);
}

TEST_F(BlockFontDrawingTest, MUsesItsFiveColumnShape) {
    BeginFrame();
    Graphics().SetBlendMode(framework::kBlendOpaque);
    font_.SetColor(255, 255, 255);
    font_.SetAlpha(255);
    font_.DrawString("1 1 M", 0, 0, 5, 5, 24);
    EndFrame();
    // M at x 96: its fifth column (x 116..120) is lit in the top row, and the middle of its
    // second row is empty; the four-column entry has neither.
    EXPECT_EQ(Pixel(118, 2), 0xFFFFFFu);
    EXPECT_EQ(Pixel(108, 7), 0u);
    EXPECT_EQ(Pixel(103, 2), 0u);
}

TEST_F(BlockFontDrawingTest, LettersAtLowAlphaComeOutStrongerThanDigits) {
    BeginFrame();
    Graphics().SetBlendMode(framework::kBlendAlpha);
    font_.SetColor(255, 255, 255);
    font_.SetAlpha(64);
    font_.DrawString("L1", 0, 0, 8, 8, 40);
    EndFrame();
    const std::uint32_t letter = Pixel(2, 2) & 0xFF;  // L's top-left dot, five times
    const std::uint32_t digit = Pixel(50, 2) & 0xFF;  // 1's middle column, once
    EXPECT_NEAR(digit, 64, 2);
    EXPECT_GT(letter, 3 * digit);
}

}  // namespace
}  // namespace virek
