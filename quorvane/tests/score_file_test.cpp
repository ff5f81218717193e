// score.dat through the engine: best scores per key with the player's name.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine_harness.h"
#include "platform/fs.h"
#include "platform_testing/save_faults.h"
#include "settings_file.h"

namespace quorvane::testing {
namespace {

class ScoreFile : public EngineHarness {
  protected:
    void SetUp() override {
        EngineHarness::SetUp();
        Init();
        SetStartupDirectory(Dir().string());
        LaunchSettings s;
        s.UPDATA_LOCAL = 1;
        std::strcpy(s.NAME, "たろう");
        engine->SetSettings(s);
    }
};

TEST_F(ScoreFile, HigherIsBetterWritesOnlyBetterScores) {
    EXPECT_EQ(engine->WriteScore(500, "stage1", 1), 1);
    EXPECT_EQ(engine->WriteScore(400, "stage1", 1), 0);
    EXPECT_EQ(engine->ReadScore("stage1"), 500);
    EXPECT_EQ(engine->ReadScoreName("stage1"), "たろう");
    EXPECT_EQ(engine->WriteScore(501, "stage1", 1), 1);
    EXPECT_EQ(engine->ReadScore("stage1"), 501);
    const std::string file = ReadFile("score.dat");
    EXPECT_NE(file.find("[score]"), std::string::npos);
    EXPECT_NE(file.find("stage1_name=たろう"), std::string::npos);
}

TEST_F(ScoreFile, LowerIsBetter) {
    EXPECT_EQ(engine->WriteScore(300, "time", 0), 1);
    EXPECT_EQ(engine->WriteScore(400, "time", 0), 0);
    EXPECT_EQ(engine->WriteScore(299, "time", 0), 1);
    EXPECT_EQ(engine->ReadScore("time"), 299);
}

TEST_F(ScoreFile, WritingOffMissingEntriesAndNamesByValue) {
    EXPECT_EQ(engine->ReadScore("none"), -1);
    EXPECT_EQ(engine->ReadScoreName("none"), "名無しさん");
    WriteFile("score.dat", "[score]\na=1\na_name=first\nb=2\nb_name=second\n");
    const std::string a = engine->ReadScoreName("a");
    const std::string b = engine->ReadScoreName("b");
    EXPECT_EQ(a, "first");  // not overwritten by the next call
    EXPECT_EQ(b, "second");
    LaunchSettings off;
    off.UPDATA_LOCAL = 0;
    engine->SetSettings(off);
    EXPECT_EQ(engine->WriteScore(5, "c", 1), -1);
    EXPECT_EQ(engine->ReadScore("c"), -1);
}

TEST_F(ScoreFile, FailedWriteKeepsTheOldFile) {
    const std::string before = "[score]\nk=10\nk_name=old\n";
    // The name and the score are one replace: its one write failing keeps the old file whole,
    // and there is no second write to fail after the name is in.
    for (const int nth : {1, 2}) {
        WriteFile("score.dat", before);
        platform::testing::FailNthSaveWrite(nth);
        const int result = engine->WriteScore(20, "k", 1);
        platform::testing::FailNthSaveWrite(0);
        EXPECT_EQ(result, nth == 1 ? -1 : 1) << nth;
        EXPECT_EQ(ReadFile("score.dat"), nth == 1 ? before : "[score]\nk=20\nk_name=たろう\n")
            << nth;
    }
}

// A score.dat that cannot be read (a folder in its place) reads as no score, is said once, and
// is never replaced.
TEST_F(ScoreFile, AnUnreadableFileIsSaidAndKept) {
    std::filesystem::create_directory("score.dat");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(engine->ReadScore("k"), -1);
    EXPECT_EQ(engine->ReadScoreName("k"), "名無しさん");
    EXPECT_EQ(engine->WriteScore(20, "k", 1), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "score.dat: not loaded: not a regular file\n"
              "score.dat: not saved: the file there cannot be read (not a regular file); left as "
              "it is\n");
    EXPECT_TRUE(std::filesystem::is_directory("score.dat"));
}

}  // namespace
}  // namespace quorvane::testing
