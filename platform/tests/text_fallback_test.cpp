// Font fallbacks when the installed fonts are missing or broken. Each case runs in a fresh child
// process with its own fontconfig setup, since faces are resolved once per process.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/text/draw.h"
#include "platform/text/font.h"

namespace {

namespace fs = std::filesystem;
using platform::text::Font;

class FontFallbackProcess : public testing::Test {
  protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // Under the working directory (the build tree), so that the re-run child finds the same.
        root_ = fs::current_path() / "text_fallback" /
                testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(root_ / "fonts");
        fs::create_directories(root_ / "cache");
        std::ofstream(root_ / "fonts.conf")
            << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
               "<fontconfig><dir>"
            << (root_ / "fonts").string() << "</dir><cachedir>" << (root_ / "cache").string()
            << "</cachedir></fontconfig>\n";
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
        fs::remove(root_.parent_path(), ignored);  // only when empty
    }
    // In the child: use only the fonts under root_/fonts.
    void UsePrivateFonts() const { ::setenv("FONTCONFIG_FILE", (root_ / "fonts.conf").c_str(), 1); }

    fs::path root_;
};

const fs::path kIpaPGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";
const fs::path kIpaGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// No font at all: every request yields an invalid font that draws nothing, with one line.
TEST_F(FontFallbackProcess, NoFontsDrawNothing) {
    EXPECT_EXIT(
        {
            UsePrivateFonts();
            const Font font = Font::Open({std::string(platform::text::kFaceMsPGothic), 12});
            std::uint32_t pixel = 0xFF000000u;
            const int height = platform::text::DrawText({&pixel, 1, 1, 1}, font, "あ", {0, 0, 1, 1},
                                                        0, 0xFFFFFFFFu);
            std::exit(!font.IsValid() && height == 0 && pixel == 0xFF000000u ? 3 : 1);
        },
        testing::ExitedWithCode(3), "no font can be loaded");
}

// The file fontconfig names for IPAPGothic has gone: one line names it, and the Gothic serves.
TEST_F(FontFallbackProcess, MissingFontFileFallsBackToAnotherFace) {
    if (!fs::exists(kIpaPGothic) || !fs::exists(kIpaGothic)) {
        GTEST_SKIP() << "IPA fonts are not installed";
    }
    fs::copy_file(kIpaPGothic, root_ / "fonts" / "pgothic.ttf",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(kIpaGothic, root_ / "fonts" / "gothic.ttf", fs::copy_options::overwrite_existing);
    EXPECT_EXIT(
        {
            UsePrivateFonts();
            // Resolving one face reads the font list; then the file goes away behind its back.
            const bool first = Font::Open({"IPAGothic", 16}).IsValid();
            fs::remove(root_ / "fonts" / "pgothic.ttf");
            const Font font = Font::Open({std::string(platform::text::kFaceMsPGothic), 16});
            std::exit(first && font.IsValid() && font.FamilyName() == "IPAGothic" &&
                              font.Advance(U'あ') == 16
                          ? 3
                          : 1);
        },
        testing::ExitedWithCode(3),
        "^text: font face \"ＭＳ Ｐゴシック\": cannot load font file \".*pgothic.ttf\" "
        "\\(FreeType error [0-9]+\\); using IPAGothic\n$");
}

}  // namespace
