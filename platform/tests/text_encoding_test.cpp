// UTF-8 to CP932 for files whose bytes are fixed, and cutting CP932 on character boundaries.
#include <gtest/gtest.h>

#include <string>

#include "platform/text/encoding.h"

namespace {

using platform::text::Cp932Prefix;
using platform::text::Utf8ToCp932;

TEST(Cp932, ConvertsJapaneseAndMarksWhatItCannotHold) {
    struct Case {
        const char* name;
        std::string utf8;
        std::string cp932;
    };
    const Case cases[] = {
        {"ascii", "Quorvane ver1.01\n", "Quorvane ver1.01\n"},
        {"kana and kanji", "ログ記録", "\x83\x8D\x83\x4F\x8B\x4C\x98\x5E"},
        {"full-width and the Windows wave dash", "ＭＳ〜", "\x82\x6C\x82\x72\x81\x60"},
        {"half-width katakana", "ｱ", "\xB1"},
        {"unmappable", "a\xF0\x9F\x98\x80z", "a?z"},  // an emoji
        {"malformed bytes", "a\xC3z\xFF", "a?z?"},
        {"NEC special", "①", "\x87\x40"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932) << c.name;
    }
}

TEST(Cp932, PrefixNeverSplitsATwoByteCharacter) {
    const std::string text = "a\x83\x8D\xB1\x83\x4F";  // a, ロ, ｱ (one byte), グ
    struct Case {
        std::size_t max;
        std::size_t expected;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 4}, {5, 4}, {6, 6}, {99, 6}};
    for (const Case& c : cases) {
        EXPECT_EQ(Cp932Prefix(text, c.max), c.expected) << c.max;
    }
    EXPECT_EQ(Cp932Prefix("\x83", 5), 1u);  // a lone lead byte at the end counts as one
}

}  // namespace
