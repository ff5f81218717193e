// Drawing with the text service: alignment, line breaks, clipping, tabs, prefixes, blending.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/text/draw.h"
#include "platform/text/font.h"

namespace {

using namespace platform::text;

// A row-major buffer of packed pixels, all set to fill. background remembers the fill, so Ink and
// InkCount treat any pixel a draw changed as ink.
struct Canvas {
    Canvas(int w, int h, std::uint32_t fill = 0xFF000000u)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill), background(fill) {}

    // The surface points into pixels, so a draw through it writes straight into this canvas; its
    // row pitch is given as width.
    Surface surface(bool has_alpha = false) {
        return {pixels.data(), width, height, width, has_alpha};
    }
    // There is no bounds check, so callers must keep x and y inside the canvas.
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    // Smallest rectangle holding every changed pixel; right <= left when none changed.
    Rect Ink() const {
        // The rectangle starts inside out, with left at width and right at 0, so the first changed
        // pixel sets it; a single changed pixel at (5, 7) gives {5, 7, 6, 8}.
        Rect r{width, height, 0, 0};
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (at(x, y) != background) {
                    r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1),
                         std::max(r.bottom, y + 1)};
                }
            }
        }
        return r;
    }
    int InkCount() const {
        return static_cast<int>(std::count_if(pixels.begin(), pixels.end(),
                                              [&](std::uint32_t p) { return p != background; }));
    }

    int width;
    int height;
    std::vector<std::uint32_t> pixels;
    std::uint32_t background;
};

// Opaque white, the colour most of the tests draw with.
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

Font Gothic16() {
    return Font::Open({std::string(kFaceMsGothic), -16});
}
Font PGothic12() {
    return Font::Open({std::string(kFaceMsPGothicWide), 12});
}

// Centred lines must be exactly the lines drawn one by one at the centred positions.
TEST(DrawTextLayout, CentresEachLineAndBreaksAtNewlines) {
    const Font font = PGothic12();
    const std::string lines[] = {"----- ゲームオーバー -----",
                                 "スペースを押すとスタート画面に戻ります。"};
    const Rect status{0, 400, 640, 445};
    Canvas drawn(640, 480);
    // With kDtCenter, each line is placed on its own, at (640 - width) / 2 and one line height
    // lower than the one before. DrawText returns the total height of the lines.
    const int height =
        DrawText(drawn.surface(), font, lines[0] + "\n" + lines[1], status, kDtCenter, kWhite);
    EXPECT_EQ(height, 2 * font.Metrics().height);

    Canvas expected(640, 480);
    for (int i = 0; i < 2; ++i) {
        const int width = MeasureText(font, lines[i]).width;
        TextOut(expected.surface(), font, lines[i], (640 - width) / 2,
                400 + i * font.Metrics().height, kWhite);
    }
    // This guards against a comparison that passes only because both canvases are blank.
    ASSERT_GT(expected.InkCount(), 200);
    EXPECT_EQ(drawn.pixels, expected.pixels);

    // The ink of the second (longer) line is centred within a pixel or two of glyph bearing.
    const Rect ink = drawn.Ink();
    // The left and right margins of the ink may differ by up to 3 pixels.
    EXPECT_NEAR(ink.left, 640 - ink.right, 3);
    EXPECT_GE(ink.top, 400);
    EXPECT_LE(ink.bottom, 400 + 2 * font.Metrics().height);
}

TEST(DrawTextLayout, LineBreakVariantsAndTrailingNewline) {
    const Font font = Gothic16();
    const int h = font.Metrics().height;
    Canvas a(200, 100), b(200, 100), c(200, 100);
    // Both "\r\n" and "\n" end a line, and a trailing newline adds no empty third line, so the
    // height is 2h.
    EXPECT_EQ(DrawText(a.surface(), font, "ab\r\ncd\n", {0, 0, 200, 100}, 0, kWhite), 2 * h);
    EXPECT_EQ(DrawText(b.surface(), font, "ab\ncd", {0, 0, 200, 100}, 0, kWhite), 2 * h);
    TextOut(c.surface(), font, "ab", 0, 0, kWhite);
    TextOut(c.surface(), font, "cd", 0, h, kWhite);
    EXPECT_EQ(a.pixels, c.pixels);
    EXPECT_EQ(b.pixels, c.pixels);
    // An empty line in the middle still takes its height.
    EXPECT_EQ(DrawText(a.surface(), font, "a\n\nb", {0, 0, 200, 100}, kDtCalcRect, kWhite), 3 * h);
}

TEST(DrawTextLayout, SingleLineVerticalCentreAndBottom) {
    const Font font = Gothic16();
    const int h = font.Metrics().height;
    const Rect box{10, 20, 110, 80};
    struct Case {
        std::uint32_t format;
        int x;
        int y;
    } cases[] = {
        {kDtSingleLine | kDtVCenter | kDtCenter, 10 + (100 - 32) / 2, 20 + (60 - h) / 2},
        {kDtSingleLine | kDtBottom | kDtRight, 110 - 32, 80 - h},
        {kDtSingleLine, 10, 20},
        {kDtVCenter, 10, 20},  // without kDtSingleLine vertical centring does not apply
    };
    for (const Case& c : cases) {
        // The format is put in the trace so that a failure names its case.
        SCOPED_TRACE(c.format);
        Canvas drawn(200, 100), expected(200, 100);
        DrawText(drawn.surface(), font, "ＯＫ", box, c.format, kWhite);
        TextOut(expected.surface(), font, "ＯＫ", c.x, c.y, kWhite);
        EXPECT_EQ(drawn.pixels, expected.pixels);
    }
}

TEST(DrawTextLayout, ClipsToRectUnlessNoClip) {
    const Font font = Gothic16();
    // The box is 40 by 10, lower than one line of this font, so clipping must cut through the
    // glyphs on both axes.
    const Rect box{20, 20, 60, 30};
    Canvas clipped(120, 60), free(120, 60);
    DrawText(clipped.surface(), font, "あいうえおかきくけこ", box, 0, kWhite);
    DrawText(free.surface(), font, "あいうえおかきくけこ", box, kDtNoClip, kWhite);
    const Rect ink = clipped.Ink();
    ASSERT_GT(clipped.InkCount(), 0);
    EXPECT_GE(ink.left, box.left);
    EXPECT_GE(ink.top, box.top);
    EXPECT_LE(ink.right, box.right);
    EXPECT_LE(ink.bottom, box.bottom);
    // Unclipped, ten full-width characters drawn from x = 20 run past x = 100, and the wrapped or
    // tall glyphs go below the box.
    EXPECT_GT(free.Ink().right, 100);
    EXPECT_GT(free.Ink().bottom, box.bottom);
}

TEST(DrawTextLayout, TextRunningOffTheSurfaceIsClipped) {
    const Font font = Gothic16();
    Canvas canvas(40, 20);
    // The origin is off the canvas to the top left, and one later draw starts fully outside. Every
    // one must be clipped at the canvas edges, and the test needs only some ink to show up.
    DrawText(canvas.surface(), font, "ＡＢＣＤＥ\nＦ", {-30, -8, 500, 500}, kDtNoClip, kWhite);
    TextOut(canvas.surface(), font, "ＡＢＣＤＥ", 30, 10, kWhite);
    TextOut(canvas.surface(), font, "ＡＢＣＤＥ", -1000, -1000, kWhite);
    EXPECT_GT(canvas.InkCount(), 0);
}

TEST(DrawTextLayout, ExpandsTabsToEightAverageWidths) {
    const Font font = Gothic16();  // average width 8: tab stops every 64 pixels
    Canvas drawn(300, 20), expected(300, 20), unexpanded(300, 20), joined(300, 20);
    // With tab stops every 64 pixels, "ab" starts at 0, the first tab moves "c" to 64, and the
    // second moves "d" to 128.
    DrawText(drawn.surface(), font, "ab\tc\td", {0, 0, 300, 20}, kDtExpandTabs | kDtNoClip, kWhite);
    TextOut(expected.surface(), font, "ab", 0, 0, kWhite);
    TextOut(expected.surface(), font, "c", 64, 0, kWhite);
    TextOut(expected.surface(), font, "d", 128, 0, kWhite);
    EXPECT_EQ(drawn.pixels, expected.pixels);
    // Without the flag a tab takes no room.
    DrawText(unexpanded.surface(), font, "ab\tc", {0, 0, 300, 20}, 0, kWhite);
    TextOut(joined.surface(), font, "abc", 0, 0, kWhite);
    EXPECT_EQ(unexpanded.pixels, joined.pixels);
}

TEST(DrawTextLayout, PrefixCharacters) {
    const Font font = Gothic16();
    Canvas amp(100, 20), plain(100, 20), raw(100, 20), two(100, 20);
    // A doubled "&" draws a single "&" unless kDtNoPrefix is given, in which case both are drawn
    // as written.
    DrawText(amp.surface(), font, "a&&b", {0, 0, 100, 20}, 0, kWhite);
    TextOut(plain.surface(), font, "a&b", 0, 0, kWhite);
    EXPECT_EQ(amp.pixels, plain.pixels);
    DrawText(raw.surface(), font, "a&&b", {0, 0, 100, 20}, kDtNoPrefix, kWhite);
    TextOut(two.surface(), font, "a&&b", 0, 0, kWhite);
    EXPECT_EQ(raw.pixels, two.pixels);
    // "&Y" draws Y underlined: the extra ink is a row under the Y cell only.
    Canvas underlined(100, 20), bare(100, 20);
    DrawText(underlined.surface(), font, "(&Y)", {0, 0, 100, 20}, 0, kWhite);
    TextOut(bare.surface(), font, "(Y)", 0, 0, kWhite);
    int extra = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 100; ++x) {
            if (underlined.at(x, y) != bare.at(x, y)) {
                ++extra;
                // Any differing pixel must lie within x 8 to 15, the cell after the 8-pixel "(" at
                // this font's average width, and below the ascent.
                EXPECT_GE(x, 8);
                EXPECT_LT(x, 16);
                EXPECT_GT(y, font.Metrics().ascent);
            }
        }
    }
    // At least 8 extra pixels means at least one row spans the whole cell.
    EXPECT_GE(extra, 8);
}

TEST(DrawTextLayout, WordBreakWrapsJapaneseAndWords) {
    const Font font = Gothic16();
    const int h = font.Metrics().height;
    // 40 pixels hold two full-width characters; "。" may not start a line.
    EXPECT_EQ(CalcTextRect(font, "あいうえお", {0, 0, 40, 0}, kDtWordBreak).bottom, 3 * h);
    EXPECT_EQ(CalcTextRect(font, "あいう。", {0, 0, 40, 0}, kDtWordBreak).bottom, 2 * h);
    // At 8 pixels per half-width character, "ab cd" is 40 pixels and fits in 45, while adding "
    // ef" would make 64; right reports the widest line, not the box width.
    const Rect words = CalcTextRect(font, "ab cd ef", {0, 0, 45, 0}, kDtWordBreak);
    EXPECT_EQ(words.bottom, 2 * h);  // "ab cd" is 40 pixels, then "ef"
    EXPECT_EQ(words.right, 40);
    // Single-line ignores word breaking.
    EXPECT_EQ(CalcTextRect(font, "あいうえお", {0, 0, 40, 0}, kDtWordBreak | kDtSingleLine).right,
              80);
    Canvas drawn(100, 60), expected(100, 60);
    DrawText(drawn.surface(), font, "ab cd ef", {0, 0, 45, 60}, kDtWordBreak, kWhite);
    TextOut(expected.surface(), font, "ab cd", 0, 0, kWhite);
    TextOut(expected.surface(), font, "ef", 0, h, kWhite);
    EXPECT_EQ(drawn.pixels, expected.pixels);
}

TEST(DrawTextBlend, ColourAndCoverage) {
    const Font font = Font::Open({std::string(kFaceMsGothic), -24});
    // The background's red byte is 0x10, so a red value strictly between 0x10 and 0xFF can only
    // come from an edge that mixes the two.
    Canvas canvas(40, 30, 0xFF102030u);
    TextOut(canvas.surface(), font, "■", 0, 0, 0xFFFF0000u);
    // Solid interior takes the colour exactly; the destination's alpha byte is kept.
    EXPECT_EQ(canvas.at(12, 14), 0xFFFF0000u);
    // An edge pixel is a mix: between background and colour.
    bool mixed = false;
    for (std::uint32_t p : canvas.pixels) {
        const std::uint32_t r = (p >> 16) & 0xFF;
        mixed = mixed || (r > 0x10 && r < 0xFF);
    }
    EXPECT_TRUE(mixed);

    Canvas faint(40, 30, 0xFF000000u);
    TextOut(faint.surface(), font, "■", 0, 0, 0x80FFFFFFu);  // colour alpha scales coverage
    // A fully covered pixel drawn with colour alpha 0x80 over black comes out near 0x80 in its
    // blue byte; the tolerance of 1 allows for rounding.
    EXPECT_NEAR(static_cast<int>(faint.at(12, 14) & 0xFF), 0x80, 1);
    Canvas none(40, 30, 0xFF000000u);
    TextOut(none.surface(), font, "■", 0, 0, 0x00FFFFFFu);
    // A colour alpha of 0 must leave every pixel exactly as it was.
    EXPECT_EQ(none.InkCount(), 0);
}

TEST(DrawTextBlend, TransparentPictureGetsAlpha) {
    const Font font = Font::Open({std::string(kFaceMsGothic), -24});
    Canvas picture(40, 30, 0x00000000u);
    // On a surface with alpha, blending writes coverage into the alpha byte instead of mixing with
    // the transparent background's black colour bytes.
    TextOut(picture.surface(true), font, "■", 0, 0, 0xFF00FF00u);
    EXPECT_EQ(picture.at(12, 14), 0xFF00FF00u);
    // Edge pixels keep the pure colour with partial alpha (no dark fringe).
    int partial = 0;
    for (std::uint32_t p : picture.pixels) {
        const std::uint32_t a = p >> 24;
        if (a > 0 && a < 255) {
            ++partial;
            EXPECT_EQ(p & 0xFFFFFFu, 0x00FF00u);
        }
    }
    EXPECT_GT(partial, 0);
    // The far corner lies outside the glyph and must stay fully transparent.
    EXPECT_EQ(picture.at(39, 29), 0u);
}

TEST(DrawTextBlend, BoldDrawsMoreInk) {
    Canvas normal(100, 30), bold(100, 30);
    TextOut(normal.surface(), Font::Open({std::string(kFaceMsPGothic), 20, 0, kWeightNormal}),
            "太字", 0, 0, kWhite);
    TextOut(bold.surface(), Font::Open({std::string(kFaceMsPGothic), 20, 0, kWeightBold}), "太字",
            0, 0, kWhite);
    // Bold must draw more than 10% more ink, using integer arithmetic: with 500 normal pixels,
    // bold needs more than 550.
    EXPECT_GT(bold.InkCount(), normal.InkCount() * 11 / 10);
}

TEST(DrawTextInput, MalformedUtf8DrawsReplacementCharacters) {
    const Font font = Gothic16();
    // Each assertion compares the width of malformed input with the width of the sequence the test
    // uses as the replacement; a truncated sequence after "a" counts as two of them, and the
    // two-byte "\xC0\xAF" also counts as two.
    EXPECT_EQ(MeasureText(font, "\xFF").width, MeasureText(font, "\xEF\xBF\xBD").width);
    EXPECT_EQ(MeasureText(font, "a\xE3\x81").width,
              MeasureText(font, "a\xEF\xBF\xBD\xEF\xBF\xBD").width);
    EXPECT_EQ(MeasureText(font, "\xC0\xAF").width, 2 * MeasureText(font, "\xEF\xBF\xBD").width);
    Canvas canvas(50, 20);
    // The length of 7 keeps the embedded NUL and the bytes after it inside the string, where a
    // C-string constructor would stop at the NUL; the check only needs drawing to finish with some
    // ink.
    DrawText(canvas.surface(), font, std::string("x\0y\xF4\x90\x80\x80", 7), {0, 0, 50, 20}, 0,
             kWhite);
    EXPECT_GT(canvas.InkCount(), 0);
}

TEST(DrawTextThreads, ConcurrentDrawsMatch) {
    const Font font = Font::Open({std::string(kFaceMsPMincho), 18});
    const std::string text = "並行描画のテスト：漢字かな交じり文 0123456789";
    Canvas reference(400, 30);
    // Each thread gets its own canvas but all share one Font, so only the shared font state is
    // under test. The vector is never resized, so the references the threads hold stay valid.
    std::vector<Canvas> canvases(4, Canvas(400, 30));
    std::vector<std::thread> threads;
    for (Canvas& c : canvases) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20; ++i) {
                // Refilling before each draw keeps every result a single draw. Blending over
                // earlier ink would brighten the edge pixels and spoil the comparison.
                std::fill(c.pixels.begin(), c.pixels.end(), c.background);
                DrawText(c.surface(), font, text, {0, 0, 400, 30}, 0, kWhite);
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    // The reference is drawn after every thread has joined, so it is a plain single-threaded
    // result.
    DrawText(reference.surface(), font, text, {0, 0, 400, 30}, 0, kWhite);
    for (const Canvas& c : canvases) {
        EXPECT_EQ(c.pixels, reference.pixels);
    }
}

}  // namespace
