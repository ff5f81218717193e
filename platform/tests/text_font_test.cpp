// Face resolution, metrics and advances of the text service.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>

#include "platform/text/draw.h"
#include "platform/text/font.h"

namespace {

using platform::text::Font;
using platform::text::FontRequest;

// One row of the face table: the name a program asks for, and the installed family it must end up
// with.
struct FaceCase {
    const char* name;  // the test's name: ASCII letters, digits and '_'
    std::string face;
    std::string family;
};

// Makes gtest print a failing case as "face" -> family rather than as the struct's raw bytes.
void PrintTo(const FaceCase& c, std::ostream* os) {
    *os << '"' << c.face << "\" -> " << c.family;
}

class FaceResolution : public testing::TestWithParam<FaceCase> {};

TEST_P(FaceResolution, ResolvesToInstalledJapaneseFace) {
    // A height of -16 asks for a 16-pixel em (negative means em height, as GdiHeightSigns checks),
    // so the kana check below allows for up to two pixels of rounding.
    const Font font = Font::Open({GetParam().face, -16});
    ASSERT_TRUE(font.IsValid());
    EXPECT_EQ(font.FamilyName(), GetParam().family);
    // The resolved face must name a font file that exists on disk, not just a family.
    EXPECT_TRUE(std::filesystem::exists(std::string(font.FilePath())));
    // The face must carry Japanese glyphs: a kana advances by a full em.
    EXPECT_GE(font.Advance(U'あ'), 14);
}

// Each case gets its own test name from FaceCase::name, e.g.
// WindowsNames/FaceResolution.ResolvesToInstalledJapaneseFace/PGothic. Latin-letter, full-width
// lower-case and empty names resolve too. The UI Gothic name ends on the proportional face.
INSTANTIATE_TEST_SUITE_P(
    WindowsNames, FaceResolution,
    testing::Values(FaceCase{"PGothic", std::string(platform::text::kFaceMsPGothic), "IPAPGothic"},
                    FaceCase{"PGothicIdeographicSpace",
                             std::string(platform::text::kFaceMsPGothicWide), "IPAPGothic"},
                    FaceCase{"Gothic", std::string(platform::text::kFaceMsGothic), "IPAGothic"},
                    FaceCase{"PMincho", std::string(platform::text::kFaceMsPMincho), "IPAPMincho"},
                    FaceCase{"Mincho", std::string(platform::text::kFaceMsMincho), "IPAMincho"},
                    FaceCase{"System", std::string(platform::text::kFaceSystem), "IPAGothic"},
                    FaceCase{"Empty", "", "IPAGothic"},
                    FaceCase{"GothicInLatinLetters", "MS Gothic", "IPAGothic"},
                    FaceCase{"PGothicInLatinLetters", "MS PGothic", "IPAPGothic"},
                    FaceCase{"MinchoInFullWidthLowerCase", "ｍｓ　明朝", "IPAMincho"},
                    FaceCase{"UiGothic", "ＭＳ ＵＩ Gothic", "IPAPGothic"},
                    FaceCase{"InstalledFamily", "IPAPMincho", "IPAPMincho"}),
    [](const testing::TestParamInfo<FaceCase>& p) { return std::string(p.param.name); });

// Opening the same unknown face twice at different sizes must warn only once, so stderr is
// captured across both opens and must hold exactly one line, naming the face.
TEST(FontFallback, UnknownFaceFallsBackWithOneLine) {
    testing::internal::CaptureStderr();
    const Font font = Font::Open({"No Such Face 7f3a", 12});
    const Font again = Font::Open({"No Such Face 7f3a", 20});
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(font.IsValid());
    EXPECT_EQ(font.FamilyName(), "IPAPGothic");
    EXPECT_EQ(again.FamilyName(), "IPAPGothic");
    EXPECT_NE(err.find("No Such Face 7f3a"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// A default-constructed Font is invalid. Every call on it returns zero sizes. The 1x1 surface's
// opaque black pixel shows that neither DrawText nor TextOut writes anything.
TEST(FontFallback, InvalidFontMeasuresAndDrawsNothing) {
    const Font none;
    std::uint32_t pixel = 0xFF000000u;
    const platform::text::Surface one{&pixel, 1, 1, 1};
    EXPECT_EQ(platform::text::DrawText(one, none, "あ", {0, 0, 1, 1}, 0, 0xFFFFFFFFu), 0);
    platform::text::TextOut(one, none, "あ", 0, 0, 0xFFFFFFFFu);
    EXPECT_EQ(pixel, 0xFF000000u);
    EXPECT_EQ(platform::text::MeasureText(none, "abc").width, 0);
    EXPECT_EQ(none.Metrics().height, 0);
}

// Monospaced Gothic: full-width characters take the em, half-width ones half of it, at any size.
TEST(FontMetrics, MonospacedGothicKeepsColumns) {
    // 15 is odd, so em / 2 is 7 there: half-width advances are expected to round down.
    for (int em : {12, 15, 16, 24}) {
        SCOPED_TRACE(em);
        const Font font = Font::Open({std::string(platform::text::kFaceMsGothic), -em});
        ASSERT_TRUE(font.IsValid());
        EXPECT_TRUE(font.Metrics().fixed_pitch);
        for (char32_t wide : {U'あ', U'漢', U'\u3000', U'Ａ', U'☆', U'ー'}) {
            EXPECT_EQ(font.Advance(wide), em) << static_cast<std::uint32_t>(wide);
        }
        for (char32_t narrow : {U'A', U'i', U'W', U' ', U'1', U'ｱ'}) {
            EXPECT_EQ(font.Advance(narrow), em / 2) << static_cast<std::uint32_t>(narrow);
        }
        const auto size = platform::text::MeasureText(font, "ＡＢ12 あ");
        // "ＡＢ12 あ" holds three full-width characters (Ａ, Ｂ, あ) and three half-width ones (1, 2,
        // space). At em 16 that is 48 + 24 = 72.
        EXPECT_EQ(size.width, 3 * em + 3 * (em / 2));
        EXPECT_EQ(size.height, font.Metrics().height);
    }
}

TEST(FontMetrics, GdiHeightSigns) {
    // Positive: cell height exactly; negative: em height (the IPA faces have no leading).
    const Font cell = Font::Open({std::string(platform::text::kFaceMsGothic), 24});
    // A positive height is the whole cell, so ascent and descent must add up to exactly 24.
    EXPECT_EQ(cell.Metrics().height, 24);
    EXPECT_EQ(cell.Metrics().ascent + cell.Metrics().descent, 24);
    EXPECT_GT(cell.Metrics().ascent, cell.Metrics().descent);
    EXPECT_EQ(cell.Advance(U'あ'), 24);
    const Font em = Font::Open({std::string(platform::text::kFaceMsPGothic), -12});
    // With a negative height, the em is what remains of the cell height after internal leading.
    EXPECT_EQ(em.Metrics().height - em.Metrics().internal_leading, 12);
    // Height 0 is the default cell of 16.
    EXPECT_EQ(Font::Open({std::string(platform::text::kFaceSystem), 0}).Metrics().height, 16);
    // Nine points comes back as -12: a 12-pixel em, negative so that it is read as an em height.
    EXPECT_EQ(platform::text::HeightFromPoints(9), -12);
}

TEST(FontMetrics, ProportionalFaceVariesAdvances) {
    const Font font = Font::Open({std::string(platform::text::kFaceMsPGothic), 16});
    EXPECT_FALSE(font.Metrics().fixed_pitch);
    EXPECT_LT(font.Advance(U'i'), font.Advance(U'W'));
    EXPECT_GT(font.Advance(U'i'), 0);
    // A line break takes no horizontal space even in a proportional face.
    EXPECT_EQ(font.Advance(U'\n'), 0);
}

TEST(FontMetrics, WidthRequestScalesHorizontally) {
    const Font normal = Font::Open({std::string(platform::text::kFaceMsGothic), 16});
    // The third field asks for an average character width of 16. That doubles the normal 8,
    // widening 'A' to 16 while the height stays 16.
    const Font wide = Font::Open({std::string(platform::text::kFaceMsGothic), 16, 16});
    EXPECT_EQ(normal.Metrics().average_char_width, 8);
    EXPECT_EQ(wide.Metrics().average_char_width, 16);
    EXPECT_EQ(wide.Advance(U'A'), 16);
    EXPECT_EQ(wide.Metrics().height, 16);
}

// Equal requests return the same Impl pointer, so faces are shared per request. A one-pixel change
// in size gives a different one.
TEST(FontMetrics, EqualRequestsShareOneFace) {
    const Font a = Font::Open({std::string(platform::text::kFaceMsPMincho), 14});
    const Font b = Font::Open({std::string(platform::text::kFaceMsPMincho), 14});
    EXPECT_EQ(a.Impl(), b.Impl());
    EXPECT_NE(a.Impl(), Font::Open({std::string(platform::text::kFaceMsPMincho), 15}).Impl());
}

}  // namespace
