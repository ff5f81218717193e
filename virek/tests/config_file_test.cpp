// config.txt: parsing, the file read at start-up, atomic writing.
#include "config_file.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "game_harness.h"
#include "platform/fs.h"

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
    platform::InjectReplaceWriteFailure(1);
    EXPECT_FALSE(WriteSettingsFile({2, 1}));
    platform::InjectReplaceWriteFailure(0);
    EXPECT_EQ(dir.ReadFile(kConfigFileName), "1\n0\n");
}

}  // namespace
}  // namespace virek
