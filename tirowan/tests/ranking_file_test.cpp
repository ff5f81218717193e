/*
 * Tests the ranking file's reader and writer and the in-memory ranking table. A parameterised
 * suite feeds text through ReadRankingEntries and compares the names and scores it gives. Other
 * tests check the entry limit, the name-comma-score lines of FormatRankingEntries and their round
 * trip, and RankingTable's ordering and out-of-range reads. Entry and Read are shared helpers that
 * build entries and read from an in-memory stream, so no test touches a file.
 */
#include "ranking_file.h"
#include "ranking_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace tirowan {
namespace {

// Sets the name through SetRankingName, the same way the table's own entries get theirs, instead
// of writing the name field directly.
RankingEntry Entry(const char* name, int score) {
    RankingEntry e;
    SetRankingName(e, name);
    e.score = score;
    return e;
}

// Reads from a string stream, so the reader's line handling is tested without any file on disk.
std::vector<RankingEntry> Read(const std::string& text) {
    std::istringstream in(text);
    return ReadRankingEntries(in);
}

// One read case: a label used both for printing and for the test's name, the file text, and the
// expected name and score pairs in file order.
struct LineCase {
    const char* what;
    std::string text;
    std::vector<std::pair<std::string, int>> expected;
};

// Lets gtest show a case by its label instead of dumping its raw text.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.what;
}

class RankingFileRead : public ::testing::TestWithParam<LineCase> {};

TEST_P(RankingFileRead, GivesTheExpectedEntries) {
    const LineCase& c = GetParam();
    const std::vector<RankingEntry> entries = Read(c.text);
    ASSERT_EQ(entries.size(), c.expected.size()) << c.what;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(std::string(entries[i].name), c.expected[i].first) << c.what << " #" << i;
        EXPECT_EQ(entries[i].score, c.expected[i].second) << c.what << " #" << i;
    }
}

// Three hundred digits make this line too long to keep: the case expects it dropped whole, and
// NEXT,5 still read.
const std::string kLongLine = "LONGNAME," + std::string(300, '7') + "\nNEXT,5\n";

// In "score range", the lines for BIG, NEG and HUGE give no entry at all rather than a clamped
// score; only the two scores that fit in an int remain.
INSTANTIATE_TEST_SUITE_P(
    Cases, RankingFileRead,
    ::testing::Values(
        LineCase{"plain", "ABCDEFGH,1200\nB       ,300\n", {{"ABCDEFGH", 1200}, {"B       ", 300}}},
        LineCase{"empty file", "", {}},
        LineCase{"last line without a line end", "A,1\nB,2", {{"A", 1}, {"B", 2}}},
        LineCase{"CR LF line ends", "A,10\r\nB,20\r\n", {{"A", 10}, {"B", 20}}},
        LineCase{"blank lines", "\n\r\nA,1\n\n", {{"A", 1}}},
        LineCase{"line without a comma", "NOCOMMA\nA,1\nNOCOMMA 123\n", {{"A", 1}}},
        LineCase{"name longer than its field is cut",
                 "ABCDEFGHIJKLMNOPQRSTUVWXYZ,77\n",
                 {{"ABCDEFGHIJKLMNO", 77}}},
        LineCase{"atoi reading of the score",
                 "A, 42xyz\nB,-7\nC,+8\nD,\nE,abc\nF,12,34\n",
                 {{"A", 42}, {"B", -7}, {"C", 8}, {"D", 0}, {"E", 0}, {"F", 12}}},
        LineCase{"score range",
                 "MAX,2147483647\nMIN,-2147483648\nBIG,2147483648\nNEG,-2147483649\n"
                 "HUGE,99999999999999999999999\n",
                 {{"MAX", 2147483647}, {"MIN", -2147483647 - 1}}},
        LineCase{"over-long line: the rest is dropped, the next line still reads",
                 kLongLine,
                 {{"NEXT", 5}}},
        LineCase{"over-long line does not spill into a second entry",
                 "A,5" + std::string(300, 'x') + ",9\nB,6\n",
                 {{"A", 5}, {"B", 6}}},
        LineCase{
            "over-long name before the comma", std::string(400, 'N') + ",9\nOK,1\n", {{"OK", 1}}},
        LineCase{"empty name", ",5\n", {{"", 5}}},
        LineCase{"binary junk", std::string("\0\xff,3\n\x01\x02\n", 8), {{"", 3}}}),
    [](const ::testing::TestParamInfo<LineCase>& p) {
        // Builds the test name from the label by turning every non-alphanumeric character into an
        // underscore, so "CR LF line ends" becomes CR_LF_line_ends; the cast keeps isalnum defined
        // for bytes above 127.
        std::string id;
        for (const char* c = p.param.what; *c != '\0'; ++c) {
            id += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        }
        return id;
    });

// Writes kRankingMaxEntries + 5 lines. The last entry kept has score kRankingMaxEntries - 1, which
// shows that reading stops at the limit instead of keeping the latest lines.
TEST(RankingFileLimit, ReadingStopsAtTheEntryLimit) {
    std::string text;
    for (int i = 0; i < kRankingMaxEntries + 5; ++i) {
        text += "N," + std::to_string(i) + "\n";
    }
    const std::vector<RankingEntry> entries = Read(text);
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(kRankingMaxEntries));
    EXPECT_EQ(entries.back().score, kRankingMaxEntries - 1);
}

// The eight-blank name is written unchanged, and the negative score keeps its sign.
TEST(RankingFileFormat, WritesOneNameCommaScoreLinePerEntry) {
    const std::vector<RankingEntry> entries = {Entry("ABCDEFGH", 1200), Entry("        ", 0),
                                               Entry("Z", -5)};
    EXPECT_EQ(FormatRankingEntries(entries), "ABCDEFGH,1200\n        ,0\nZ,-5\n");
}

// Forty entries with a blank at index 3 of each name, checking that spaces inside a name survive.
// Scores fall by 1234 from 100000, so they stay distinct.
TEST(RankingFileFormat, RoundTripKeepsEveryEntry) {
    std::vector<RankingEntry> entries;
    for (int i = 0; i < 40; ++i) {
        std::string name(8, static_cast<char>('A' + i % 26));
        name[3] = ' ';
        entries.push_back(Entry(name.c_str(), 100000 - i * 1234));
    }
    const std::vector<RankingEntry> back = Read(FormatRankingEntries(entries));
    ASSERT_EQ(back.size(), entries.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        EXPECT_STREQ(back[i].name, entries[i].name);
        EXPECT_EQ(back[i].score, entries[i].score);
    }
}

// MID, OLD and NEW all score 500 and are added in that order. They keep that order below TOP, so a
// new equal score lands beneath the older ones.
TEST(RankingTable, AddSortsHighestFirstAndEqualScoresGoBelowOlderOnes) {
    RankingTable table;
    table.Add(Entry("MID", 500));
    table.Add(Entry("TOP", 900));
    table.Add(Entry("OLD", 500));
    table.Add(Entry("LOW", 10));
    table.Add(Entry("NEW", 500));
    const char* expected[] = {"TOP", "MID", "OLD", "NEW", "LOW"};
    ASSERT_EQ(table.GetCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(table.Get(i).name, expected[i]) << i;
    }
}

// Thirty entries, every third scoring 100: ten at 100 and twenty at 50. The names are the
// insertion numbers, so within one score they must rise down the table, and no score may exceed
// the one above it.
TEST(RankingTable, EqualScoresKeepInsertionOrderBeyondSixteenEntries) {
    RankingTable table;
    for (int i = 0; i < 30; ++i) {
        table.Add(Entry(std::to_string(i).c_str(), i % 3 == 0 ? 100 : 50));
    }
    int last_hundred = -1;
    int last_fifty = -1;
    for (int i = 0; i < table.GetCount(); ++i) {
        const RankingEntry e = table.Get(i);
        const int n = std::stoi(e.name);
        int& last = e.score == 100 ? last_hundred : last_fifty;
        EXPECT_GT(n, last) << "at row " << i;
        last = n;
        if (i > 0) {
            EXPECT_GE(table.Get(i - 1).score, e.score);
        }
    }
}

// Indices -1, 1 and 10 all lie outside a one-entry table; each gives score 0 and an empty name.
TEST(RankingTable, GetOutsideTheTableGivesAnEmptyEntry) {
    RankingTable table;
    table.Add(Entry("A", 1));
    for (int i : {-1, 1, 10}) {
        const RankingEntry e = table.Get(i);
        EXPECT_EQ(e.score, 0);
        EXPECT_STREQ(e.name, "");
    }
    table.Clear();
    EXPECT_EQ(table.GetCount(), 0);
}

}  // namespace
}  // namespace tirowan
