// save.dat and ranking.dat: reading odd files, the first run, the created ranking, the order of
// equal totals, failed writes and a comma-decimal locale.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/fs.h"
#include "platform/headless_host.h"
#include "platform/host.h"
#include "platform/message_box.h"
#include "platform_testing/save_faults.h"
#include "protected_records.h"
#include "record_book.h"
#include "record_files.h"
#include "temp_dir.h"

namespace quorvane {
namespace {

std::array<float, kStageCount> Stages(float first) {
    std::array<float, kStageCount> s{};
    for (int i = 0; i < kStageCount; ++i) {
        s[static_cast<std::size_t>(i)] = first + static_cast<float>(i);
    }
    return s;
}

std::string Lines(const std::array<float, kStageCount>& values) {
    std::string text;
    for (float v : values) {
        text += FormatRecordNumber(v);
    }
    return text;
}

struct NumberCase {
    const char* name;
    const char* line;
    double value;
};

class RecordNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(RecordNumber, ReadsAsAtofWouldWithADot) {
    EXPECT_DOUBLE_EQ(ReadRecordNumber(GetParam().line), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Lines, RecordNumber,
                         ::testing::Values(NumberCase{"Plain", "250.500", 250.5},
                                           NumberCase{"LeadingBlanksAndPlus", " \t+12.25", 12.25},
                                           NumberCase{"TrailingText", "7.5 seconds", 7.5},
                                           NumberCase{"Negative", "-3", -3.0},
                                           NumberCase{"NoNumber", "abc", 0.0},
                                           NumberCase{"Empty", "", 0.0},
                                           NumberCase{"CommaStopsTheNumber", "250,5", 250.0},
                                           NumberCase{"Exponent", "1e2", 100.0}),
                         [](const ::testing::TestParamInfo<NumberCase>& param_info) {
                             return std::string(param_info.param.name);
                         });

TEST(RecordFiles, SaveDatReadsZeroMissingAndNonFiniteAs9999) {
    // Line 2 is 0, line 3 not finite, line 11 (the total) 0, only 15 lines in all.
    const BestTimes t =
        ParseBestTimes("10.5\r\n0\nnan\n4\n5\n6\n7\n8\n9\n10\n0.000\n1.25\ninf\n3\n14.75");
    EXPECT_FLOAT_EQ(t.splits[0], 10.5f);
    EXPECT_FLOAT_EQ(t.splits[1], kNoRecord);
    EXPECT_FLOAT_EQ(t.splits[2], kNoRecord);
    EXPECT_FLOAT_EQ(t.splits[9], 10.0f);
    EXPECT_FLOAT_EQ(t.best_total, kNoRecord);
    EXPECT_FLOAT_EQ(t.best_stages[0], 1.25f);
    EXPECT_FLOAT_EQ(t.best_stages[1], kNoRecord);
    EXPECT_FLOAT_EQ(t.best_stages[3], 14.75f);
    EXPECT_FLOAT_EQ(t.best_stages[4], kNoRecord);
    EXPECT_FLOAT_EQ(t.best_stages[9], kNoRecord);
}

TEST(RecordFiles, SaveDatRoundTripsItsTwentyOneLines) {
    BestTimes t;
    t.splits = Stages(1.0f);
    t.best_total = 55.125f;
    t.best_stages = Stages(0.5f);
    const std::string text = FormatBestTimes(t);
    EXPECT_EQ(text, Lines(Stages(1.0f)) + "55.125\n" + Lines(Stages(0.5f)));
    EXPECT_EQ(FormatBestTimes(ParseBestTimes(text)), text);
}

TEST(RecordFiles, RankingEndsAtZeroAndSkipsNonFiniteLines) {
    EXPECT_EQ(ParseRanking("3.5\nnan\n1.25\n0\n2\n"), (std::vector<float>{3.5f, 1.25f}));
    EXPECT_EQ(ParseRanking("9999"), (std::vector<float>{kNoRecord}));
    // 0.0002 would be written as 0.000 and cut the rewritten file short: it reads as 0 already.
    EXPECT_EQ(ParseRanking("5\n.0002\n7\n"), (std::vector<float>{5.0f}));
    EXPECT_TRUE(ParseRanking("").empty());
}

TEST(RecordFiles, EqualTotalsGoAfterAndTheTotalIsWrittenOnce) {
    std::vector<float> list{200.0f, 100.0f, 200.0f, 300.0f};
    SortRanking(&list);
    int place = 0;
    EXPECT_EQ(FormatRankingWith(list, 200.0f, &place),
              "100.000\n200.000\n200.000\n200.000\n300.000\n");
    EXPECT_EQ(place, 4);
    EXPECT_EQ(FormatRankingWith(list, 400.0f, &place),
              "100.000\n200.000\n200.000\n300.000\n400.000\n");
    EXPECT_EQ(place, 5);
    EXPECT_EQ(FormatRankingWith({}, 12.5f, &place), "12.500\n");
    EXPECT_EQ(place, 1);
}

TEST(RecordFiles, ALongDescendingRankingSorts) {
    std::vector<float> list;
    for (int i = 50000; i > 0; --i) {
        list.push_back(static_cast<float>(i));
    }
    SortRanking(&list);
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
    EXPECT_EQ(list.front(), 1.0f);
}

class RecordBookTest : public testing::InTempDir {
  protected:
    void SetUp() override {
        InTempDir::SetUp();
        platform::SetCurrentHost(&host);
    }
    void TearDown() override {
        platform::testing::FailNthSaveWrite(0);
        platform::SetCurrentHost(nullptr);
        InTempDir::TearDown();
    }
    platform::HeadlessHost host;
    RecordBook book;
};

TEST_F(RecordBookTest, FirstRunEverWritesOneRankingLineAtPlaceOneOfOne) {
    EXPECT_EQ(book.Load(), -1);
    EXPECT_FLOAT_EQ(book.Best().best_total, kNoRecord);
    EXPECT_TRUE(book.Ranking().empty());
    EXPECT_FALSE(std::filesystem::exists("ranking.dat"));

    EXPECT_EQ(book.Save(Stages(10.0f), 145.0f, kStageCount, nullptr), 0);
    EXPECT_EQ(ReadFile("save.dat"), Lines(Stages(10.0f)) + "145.000\n" + Lines(Stages(10.0f)));
    EXPECT_EQ(ReadFile("ranking.dat"), "145.000\n");
    EXPECT_EQ(book.Place(), 1);
    EXPECT_EQ(book.Ranking().size() + 1, 1u);
    EXPECT_TRUE(host.MessageBoxesShown().empty());
}

TEST_F(RecordBookTest, AMissingRankingBesideSaveDatIsCreatedWith9999) {
    WriteFile("save.dat", "");  // empty: every value 9999
    EXPECT_EQ(book.Load(), 0);
    EXPECT_EQ(ReadFile("ranking.dat"), "9999");
    EXPECT_EQ(book.Ranking(), (std::vector<float>{kNoRecord}));

    book.Save(Stages(20.0f), 250.5f, kStageCount, nullptr);
    EXPECT_EQ(ReadFile("ranking.dat"), "250.500\n9999.000\n");
    EXPECT_EQ(book.Place(), 1);
    EXPECT_EQ(book.Ranking().size() + 1, 2u);
}

TEST_F(RecordBookTest, TheRankingIsReadEvenWithoutSaveDat) {
    WriteFile("ranking.dat", "100.000\n300.000\n");
    EXPECT_EQ(book.Load(), -1);
    EXPECT_EQ(book.Ranking(), (std::vector<float>{100.0f, 300.0f}));
    book.Save(Stages(20.0f), 200.0f, kStageCount, nullptr);
    EXPECT_EQ(ReadFile("ranking.dat"), "100.000\n200.000\n300.000\n");
    EXPECT_EQ(book.Place(), 2);
}

TEST_F(RecordBookTest, StageBestsImproveAloneAndOnlyForStagesClearedInThisRun) {
    BestTimes stored;
    stored.splits = Stages(5.0f);
    stored.best_total = 95.0f;
    stored.best_stages = Stages(5.0f);
    WriteFile("save.dat", FormatBestTimes(stored));
    WriteFile("ranking.dat", "95.000\n0\n120.000\n");
    ASSERT_EQ(book.Load(), 0);

    // Worse total; stages 1 to 3 faster, but only stages 1 and 2 were cleared (time-out in 3).
    std::array<float, kStageCount> run = Stages(30.0f);
    run[0] = 1.0f;
    run[1] = 2.0f;
    run[2] = 3.0f;
    book.Save(run, 2000.0f, 2, nullptr);
    const BestTimes saved = ParseBestTimes(ReadFile("save.dat"));
    EXPECT_EQ(saved.splits, stored.splits);
    EXPECT_FLOAT_EQ(saved.best_total, 95.0f);
    EXPECT_FLOAT_EQ(saved.best_stages[0], 1.0f);
    EXPECT_FLOAT_EQ(saved.best_stages[1], 2.0f);
    EXPECT_FLOAT_EQ(saved.best_stages[2], 7.0f);
    EXPECT_EQ(ReadFile("ranking.dat"), "95.000\n2000.000\n");  // what followed the 0 is gone
    EXPECT_EQ(book.Place(), 2);
}

TEST_F(RecordBookTest, AFailedWriteShowsTheBoxAndKeepsTheOldFile) {
    for (int nth : {1, 2}) {  // the first write is save.dat's, the second ranking.dat's
        WriteFile("save.dat", "old save\n");
        WriteFile("ranking.dat", "old ranking\n");
        book.Load();
        platform::testing::FailNthSaveWrite(nth);
        book.Save(Stages(1.0f), 55.0f, kStageCount, nullptr);
        platform::testing::FailNthSaveWrite(0);
        EXPECT_EQ(ReadFile(nth == 1 ? "save.dat" : "ranking.dat"),
                  nth == 1 ? "old save\n" : "old ranking\n");
    }
    const auto boxes = host.MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.text, "エラー");
        EXPECT_EQ(box.caption, "セーブに失敗しました");
        EXPECT_EQ(box.type, platform::kMbOk);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                            std::filesystem::directory_iterator()),
              2);  // no temporary left behind
}

// A record file that cannot be read (here a folder in its place) is taken as missing: the
// defaults, no exception out of the game; a ranking that is there is never replaced by "9999".
TEST_F(RecordBookTest, AFileThatCannotBeReadIsTakenAsMissing) {
    struct Case {
        const char* name;
        const char* folder;
        const char* other_file;
        int loaded;
        std::vector<float> ranking;
        const char* said;  // on stderr; a file that fails again the same way is said once
    };
    const Case cases[] = {
        {"save.dat a folder",
         "save.dat",
         nullptr,
         -1,
         {},
         "save.dat: not loaded: not a regular file\n"},
        {"save.dat a folder, ranking beside", "save.dat", "ranking.dat", -1, {}, ""},
        {"ranking.dat a folder",
         "ranking.dat",
         "save.dat",
         0,
         {},
         "ranking.dat: not loaded: not a regular file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all("save.dat");
        std::filesystem::remove_all("ranking.dat");
        std::filesystem::create_directory(c.folder);
        if (c.other_file != nullptr) {
            WriteFile(c.other_file, "");
        }
        RecordBook fresh;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(fresh.Load(), c.loaded);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said);
        EXPECT_FLOAT_EQ(fresh.Best().best_total, kNoRecord);
        EXPECT_EQ(fresh.Ranking(), c.ranking);
        EXPECT_TRUE(std::filesystem::is_directory(c.folder));
        // Saving over a folder fails as any failed write does: the box, and the game goes on.
        EXPECT_EQ(fresh.Save(Stages(10.0f), 145.0f, kStageCount, nullptr), 0);
        EXPECT_TRUE(std::filesystem::is_directory(c.folder));
    }
    EXPECT_EQ(host.MessageBoxesShown().size(), 3u);
}

// The records are read and saved through the platform's record reader and save: an ordinary
// user's ranking.dat that they may not read or write, or could not read when the run began, is
// said, refused with the box, and keeps what it holds; save.dat is written all the same.
TEST_F(RecordBookTest, AProtectedRankingIsSaidAndKept) {
    RecordBook fresh;
    std::size_t boxes = 0;
    games_test::ExpectProtectedRecordsKept(
        Dir(), {.path = "ranking.dat",
                .contents = "100.000\n200.000\n",
                .load =
                    [&](bool read) {
                        boxes = host.MessageBoxesShown().size();
                        fresh.Load();  // no save.dat yet: a first run
                        return fresh.Ranking().size() == (read ? 2u : 0u) ? 0 : 1;
                    },
                .save =
                    [&] {
                        fresh.Save(Stages(10.0f), 145.0f, kStageCount, nullptr);
                        if (ReadFile("save.dat").empty()) {
                            return 2;
                        }
                        const std::size_t shown = host.MessageBoxesShown().size() - boxes;
                        return shown == 0 ? 0 : shown == 1 ? 1 : 3;
                    }});
}

// A record file over the size bound reads as missing, and no load or save replaces it: saving
// fails as a write does, with the box.
TEST_F(RecordBookTest, RecordFilesOverTheSizeBoundReadAsMissingAndAreKept) {
    const std::string over(platform::kRecordFileMaxBytes + 1, '\n');
    struct Case {
        const char* save;
        const char* ranking;
        int load;
        std::vector<float> list;
    };
    const Case cases[] = {
        {nullptr, "100.000\n", -1, {100.0f}},  // save.dat over the bound
        {"", nullptr, 0, {}},                  // ranking.dat over it: not created with 9999
    };
    for (const Case& c : cases) {
        const std::string save = c.save != nullptr ? c.save : over;
        const std::string ranking = c.ranking != nullptr ? c.ranking : over;
        WriteFile("save.dat", save);
        WriteFile("ranking.dat", ranking);
        EXPECT_EQ(book.Load(), c.load);
        EXPECT_FLOAT_EQ(book.Best().best_total, kNoRecord);
        EXPECT_EQ(book.Ranking(), c.list);
        const std::size_t boxes = host.MessageBoxesShown().size();
        book.Save(Stages(1.0f), 55.0f, kStageCount, nullptr);
        EXPECT_EQ(host.MessageBoxesShown().size(), boxes + 1);
        EXPECT_TRUE(ReadFile(c.save != nullptr ? "ranking.dat" : "save.dat") == over);
    }
}

// A comma-decimal locale built into the test's own folder: records still use '.'.
TEST_F(RecordBookTest, ACommaDecimalLocaleChangesNoRecord) {
    const std::filesystem::path locales = Dir() / "locales";
    std::filesystem::create_directories(locales);
    const std::string build =
        "localedef -i de_DE -f UTF-8 " + (locales / "de_DE.UTF-8").string() + " >/dev/null 2>&1";
    if (std::system(build.c_str()) != 0) {
        GTEST_SKIP() << "localedef or the locales sources are missing (scripts/setup)";
    }
    setenv("LOCPATH", locales.c_str(), 1);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    EXPECT_STREQ(probe, "0,5");  // the locale is really in force

    WriteFile("save.dat", "");
    book.Load();
    book.Save(Stages(20.5f), 250.5f, kStageCount, nullptr);
    RecordBook again;
    again.Load();
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    EXPECT_EQ(ReadFile("ranking.dat"), "250.500\n9999.000\n");
    EXPECT_FLOAT_EQ(again.Best().best_total, 250.5f);
    EXPECT_FLOAT_EQ(again.Best().splits[0], 20.5f);
}

}  // namespace
}  // namespace quorvane
