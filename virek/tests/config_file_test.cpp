// config.txt: parsing, the file read at start-up, atomic writing.
#include "config_file.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "game_harness.h"
#include "platform/fs.h"
#include "platform_testing/save_faults.h"
#include "protected_records.h"

namespace virek {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

struct ConfigCase {
    const char* contents;
    std::int32_t mode;
    std::int32_t computer;
};

// What the game reads from config.txt, bad contents included.
const ConfigCase kConfigCases[] = {
    {"2\n1\n", 2, 1},                                      // first to 99 against the computer
    {"1\n", 1, 0},                                         // one line: no computer player
    {"", 0, 0},                                            // empty
    {"0\n1", 0, 1},                                        // no final line feed
    {"3\n2\n", 3, 2},                                      // out of range: kept as read
    {"abc\n7\n", 0, 7},                                    // not a number gives 0
    {"  +2xyz\n\t-1\n", 2, -1},                            // blanks, sign, trailing text
    {"1\r\n1\r\n", 1, 1},                                  // written on another system
    {"99999999999999999999\n-99999999999\n", kMax, kMin},  // saturated, no overflow
    {"2147483647\n-2147483648\n", kMax, kMin},
    {"2147483648\n0\n", kMax, 0},
    // A line is read 31 characters at a time: the rest of a long line is the second value.
    {"0000000000000000000000000000002\n1\n", 2, 0},
    {"1111111111111111111111111111111111111111\n5\n", kMax, 111111111},
};

TEST(ConfigFileTest, ReadsWhatTheFileHolds) {
    testing::ScratchDir dir("config_read", false);
    for (const ConfigCase& c : kConfigCases) {
        dir.WriteFile(kConfigFileName, c.contents);
        const Settings s = ReadSettingsFile();
        EXPECT_EQ(s.match_mode, c.mode) << '"' << c.contents << '"';
        EXPECT_EQ(s.computer_player, c.computer) << '"' << c.contents << '"';
    }
}

TEST(ConfigFileTest, NulBytesEndTheNumber) {
    testing::ScratchDir dir("config_nul", false);
    dir.WriteFile(kConfigFileName, std::string("1\0\n2\n", 5));
    const Settings s = ReadSettingsFile();
    EXPECT_EQ(s.match_mode, 1);
    EXPECT_EQ(s.computer_player, 2);
}

TEST(ConfigFileTest, MissingFileGivesFestivalWithoutComputer) {
    testing::ScratchDir dir("config_missing", false);
    const Settings s = ReadSettingsFile();
    EXPECT_EQ(s.match_mode, 0);
    EXPECT_EQ(s.computer_player, 0);
}

TEST(ConfigFileTest, WritesTwoDecimalLinesAndReadsThemBack) {
    testing::ScratchDir dir("config_write", false);
    const Settings cases[] = {{2, 1}, {0, 0}, {-5, 7}, {kMax, kMin}};
    for (const Settings& s : cases) {
        ASSERT_TRUE(WriteSettingsFile(s));
        EXPECT_EQ(dir.ReadFile(kConfigFileName),
                  std::to_string(s.match_mode) + "\n" + std::to_string(s.computer_player) + "\n");
        const Settings back = ReadSettingsFile();
        EXPECT_EQ(back.match_mode, s.match_mode);
        EXPECT_EQ(back.computer_player, s.computer_player);
    }
}

TEST(ConfigFileTest, FailedWriteLeavesTheOldFile) {
    testing::ScratchDir dir("config_write_fail", false);
    dir.WriteFile(kConfigFileName, "1\n0\n");
    platform::testing::FailNthSaveWrite(1);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(WriteSettingsFile({2, 1}));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "config.txt: not saved: Input/output error\n");
    platform::testing::FailNthSaveWrite(0);
    EXPECT_EQ(dir.ReadFile(kConfigFileName), "1\n0\n");
}

// config.txt goes through the platform's record reader and replace: a file over the bound gives
// the defaults with one line and is never replaced; a linked one is saved through its link.
TEST(ConfigFileTest, AnOverSizeFileGivesTheDefaultsAndIsKept) {
    testing::ScratchDir dir("config_over", false);
    const std::string big = "2\n1\n" + std::string(1100 * 1024, '\n');
    dir.WriteFile(kConfigFileName, big);
    ::testing::internal::CaptureStderr();
    const Settings s = ReadSettingsFile();
    const bool saved = WriteSettingsFile({2, 1});
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.match_mode, 0);
    EXPECT_EQ(s.computer_player, 0);
    EXPECT_FALSE(saved);
    EXPECT_EQ(printed,
              "config.txt: not loaded: over 1048576 bytes\n"
              "config.txt: not saved: the file there is over 1048576 bytes; left as it is\n");
    EXPECT_TRUE(dir.ReadFile(kConfigFileName) == big);
}

// config.txt is read and saved through the platform's record reader and save: an ordinary
// user's config.txt that they may not read or write, or could not read when the game started,
// gives what the game can read, is said, and is left as it is.
TEST(ConfigFileTest, AProtectedFileIsSaidAndKept) {
    testing::ScratchDir dir("config_protected", false);
    games_test::ExpectProtectedRecordsKept(
        dir.Path(), {.path = kConfigFileName,
                     .contents = "2\n1\n",
                     .load =
                         [](bool read) {
                             const Settings s = ReadSettingsFile();
                             const Settings expected = read ? Settings{2, 1} : Settings{};
                             return s.match_mode == expected.match_mode &&
                                            s.computer_player == expected.computer_player
                                        ? 0
                                        : 1;
                         },
                     .save =
                         [] {
                             return WriteSettingsFile({1, 0}) ? 0 : 1;
                         }});
}

}  // namespace
}  // namespace virek
