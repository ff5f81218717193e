#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/fs.h"
#include "platform_testing/save_faults.h"
#include "protected_records.h"
#include "ranking_table.h"

namespace tirowan {
namespace {

namespace fs = std::filesystem;

RankingEntry Entry(const char* name, int score) {
    RankingEntry e;
    SetRankingName(e, name);
    e.score = score;
    return e;
}

class RankingTableFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // One directory per test: ctest runs the cases side by side.
        dir_ = std::string("ranking_table_file_") +
               testing::UnitTest::GetInstance()->current_test_info()->name();
        path_ = dir_ + "\\score.txt";
        native_ = dir_ + "/score.txt";
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        platform::testing::FailNthSaveWrite(0);
        fs::remove_all(dir_);
    }
    static std::string Slurp(const std::string& native) {
        std::ifstream in(native, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Write(const std::string& native, const std::string& text) {
        std::ofstream(native, std::ios::binary) << text;
    }
    std::string dir_;
    std::string path_;    // as the game names it
    std::string native_;  // as the test opens it
};

TEST_F(RankingTableFile, AMissingFileReadsAsAnEmptyTable) {
    RankingTable table;
    table.Add(Entry("STALE", 1));
    table.Load(path_.c_str());
    EXPECT_EQ(table.GetCount(), 0);
}

// Over the size bound the file reads as empty, and saving the round's entry leaves it as it was.
TEST_F(RankingTableFile, AFileOverTheSizeBoundReadsAsEmptyAndIsKept) {
    std::string text;
    while (text.size() <= platform::kRecordFileMaxBytes) {
        text += "AAAAAAAA,1000\n";
    }
    Write(native_, text);
    RankingTable table;
    table.Load(path_.c_str());
    EXPECT_EQ(table.GetCount(), 0);
    table.Add(Entry("NEWCOMER", 9000));
    EXPECT_FALSE(table.Save(path_.c_str()));
    EXPECT_TRUE(Slurp(native_) == text);
}

TEST_F(RankingTableFile, LoadKeepsFileOrderAndAddThenSaveWritesTheSortedTable) {
    // Fourteen lines, already sorted, then one more round's entry.
    std::string text;
    for (int i = 0; i < 14; ++i) {
        text += std::string(8, static_cast<char>('A' + i)) + "," +
                std::to_string(14000 - i * 1000) + "\n";
    }
    Write(native_, text);
    RankingTable table;
    table.Load(path_.c_str());
    ASSERT_EQ(table.GetCount(), 14);
    EXPECT_STREQ(table.Get(0).name, "AAAAAAAA");
    table.Add(Entry("NEWCOMER", 9000));  // ties with FFFFFFFF: goes below it
    ASSERT_TRUE(table.Save(path_.c_str()));

    const std::string saved = Slurp(native_);
    std::istringstream lines(saved);
    std::string line;
    int count = 0;
    std::string previous;
    while (std::getline(lines, line)) {
        if (count == 6) {
            EXPECT_EQ(line, "NEWCOMER,9000");
            EXPECT_EQ(previous, "FFFFFFFF,9000");
        }
        previous = line;
        ++count;
    }
    EXPECT_EQ(count, 15);

    RankingTable again;
    again.Load(path_.c_str());
    ASSERT_EQ(again.GetCount(), 15);
    for (int i = 1; i < 15; ++i) {
        EXPECT_GE(again.Get(i - 1).score, again.Get(i).score);
    }
}

TEST_F(RankingTableFile, ABlankNameIsWrittenAsEightBlanks) {
    RankingTable table;
    table.Add(Entry("        ", 4321));
    ASSERT_TRUE(table.Save(path_.c_str()));
    EXPECT_EQ(Slurp(native_), "        ,4321\n");
}

TEST_F(RankingTableFile, AFailedWriteLeavesTheOldFileIntact) {
    const std::string old_text = "OLDENTRY,500\nSECOND  ,400\n";
    Write(native_, old_text);
    RankingTable table;
    table.Load(path_.c_str());
    table.Add(Entry("WINNER", 100000));

    platform::testing::FailNthSaveWrite(1);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(table.Save(path_.c_str()));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              native_ + ": not saved: Input/output error\n");
    EXPECT_EQ(Slurp(native_), old_text);
    // No temporary file is left beside it.
    int files = 0;
    for ([[maybe_unused]] const auto& f : fs::directory_iterator(dir_)) {
        ++files;
    }
    EXPECT_EQ(files, 1);

    // A directory that does not exist cannot be written: false, nothing created.
    EXPECT_FALSE(table.Save((dir_ + "\\missing\\score.txt").c_str()));
    EXPECT_FALSE(fs::exists(dir_ + "/missing"));
}

// The ranking is read and saved through the platform's record reader and save: an ordinary
// user's data/score.txt that they may not read or write, or could not read when the ranking was
// loaded, is said and never replaced by a table that would drop its entries.
TEST_F(RankingTableFile, AProtectedFileIsSaidAndKept) {
    RankingTable table;
    games_test::ExpectProtectedRecordsKept(
        dir_, {.path = "data\\score.txt",
               .contents = "OLDENTRY,500\n",
               .load =
                   [&table](bool read) {
                       table.Load("data\\score.txt");
                       table.Load("data\\score.txt");  // said once
                       return table.GetCount() == (read ? 1 : 0) ? 0 : 1;
                   },
               .save =
                   [&table] {
                       table.Add(Entry("WINNER", 100000));
                       return table.Save("data\\score.txt") ? 0 : 1;
                   }});
}

}  // namespace
}  // namespace tirowan
