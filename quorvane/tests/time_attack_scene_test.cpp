// The scene's phases on the headless host: every update followed by one draw, 17 virtual ms
// apart, keys through the real message queue.
#include <gtest/gtest.h>

#include <string>

#include "engine_harness.h"
#include "platform/keys.h"
#include "platform/message.h"
#include "time_attack_scene.h"

namespace quorvane {
namespace {

class SceneTest : public testing::EngineHarness {
  protected:
    void SetUp() override {
        EngineHarness::SetUp();
        // A closed room: player magnet start (200, 100), the ball's S at (104, 104) region.
        std::string rows = "200\n100\n";
        rows += "1111111111111111111111111111111111111111\n";
        for (int row = 1; row < 29; ++row) {
            std::string line(40, '0');
            line.front() = line.back() = '1';
            if (row == 6) {
                line[6] = 'S';
            }
            if (row == 20) {
                line[30] = 'N';
            }
            rows += line + "\n";
        }
        rows += "1111111111111111111111111111111111111111\n";
        WriteFile("map/stage1.txt", rows);
        WriteFile("map/stage7.txt", rows);
        Init();
        ASSERT_EQ(scene.Init(engine.get()), 0);
    }
    // One frame: the queue read, one update, one draw. Returns the update's result.
    int Frame(int key = 0) {
        if (key != 0) {
            host.PushKey(key, true);
            host.PushKey(key, false, host.Time() + 17);
        }
        return testing::SceneFrame(host, scene);
    }
    // Frames until the phase changes (at most limit); the number of frames taken.
    int FramesWhile(ScenePhase phase, int limit = 2000) {
        int n = 0;
        while (scene.Phase() == phase && n < limit) {
            Frame();
            ++n;
        }
        return n;
    }
    void ToPlay(bool practice = false) {
        FramesWhile(ScenePhase::kOpening);  // ends only with Enter held
        ASSERT_EQ(scene.Phase(), ScenePhase::kOpening);
        host.PushKey(platform::kVkReturn, true);
        FramesWhile(ScenePhase::kOpening);
        host.PushKey(platform::kVkReturn, false);
        ASSERT_EQ(scene.Phase(), ScenePhase::kMenu);
        for (int i = 0; i < 110; ++i) {
            Frame();  // the menu's fade-in
        }
        if (practice) {
            Frame(platform::kVkRight);
            for (int i = 0; i < 20; ++i) {
                Frame();
            }
            for (int i = 0; i < 6; ++i) {  // stage 7
                Frame(platform::kVkUp);
                Frame();
            }
        }
        Frame(platform::kVkReturn);
        FramesWhile(ScenePhase::kMenu);
        ASSERT_EQ(scene.Phase(), ScenePhase::kNextStage);
        Frame();
        ASSERT_EQ(scene.Phase(), ScenePhase::kStageIntro);
        EXPECT_EQ(scene.Stage(), practice ? 7 : 1);
        const int intro = FramesWhile(ScenePhase::kStageIntro);
        EXPECT_NEAR(intro, 101, 1);
        const int countdown = FramesWhile(ScenePhase::kCountdown);
        EXPECT_EQ(countdown, 89);
        ASSERT_EQ(scene.Phase(), ScenePhase::kPlay);
    }
    TimeAttackScene scene;
};

TEST_F(SceneTest, FromTheOpeningToPlayWithTheCameraToggleOnlyInPlay) {
    ToPlay();
    EXPECT_FLOAT_EQ(scene.FadeAlpha() < 0.0f ? 0.0f : scene.FadeAlpha(), 0.0f);
    EXPECT_EQ(scene.Camera(), CameraMode::kBall);
    host.PushMouseButton(platform::kVkRButton, true);
    Frame();
    host.PushMouseButton(platform::kVkRButton, false);
    Frame();
    EXPECT_EQ(scene.Camera(), CameraMode::kPlayerMagnet);
    EXPECT_EQ(scene.CameraX(), scene.Magnet().GetX() - 320);
    EXPECT_GT(scene.Remaining(), 299.0f);
    EXPECT_LT(scene.Remaining(), 300.0f);

    // Outside Play the right button changes nothing: a death, then a click in the countdown.
    Frame(platform::kVkSpace);
    FramesWhile(ScenePhase::kPlay);
    FramesWhile(ScenePhase::kRespawn);
    ASSERT_EQ(scene.Phase(), ScenePhase::kCountdown);
    host.PushMouseButton(platform::kVkRButton, true);
    Frame();
    host.PushMouseButton(platform::kVkRButton, false);
    Frame();
    EXPECT_EQ(scene.Phase(), ScenePhase::kCountdown);
    EXPECT_EQ(scene.Camera(), CameraMode::kPlayerMagnet);
}

TEST_F(SceneTest, ADeathBySpaceWaitsSlidesTheCameraInFiveStepsAndCountsDownAgain) {
    ToPlay();
    // During "GO" the display and the death wait share the counter: 3 a frame.
    Frame(platform::kVkSpace);
    ASSERT_NE(scene.Ball().dying, 0);
    EXPECT_EQ(FramesWhile(ScenePhase::kPlay), 33);
    EXPECT_EQ(FramesWhile(ScenePhase::kRespawn), 3);
    EXPECT_EQ(FramesWhile(ScenePhase::kCountdown), 89);

    for (int i = 0; i < 31; ++i) {
        Frame();  // "GO" is over
    }
    scene.Ball().touched_n = 1;
    scene.Ball().pole = kPoleN;
    Frame(platform::kVkSpace);
    EXPECT_EQ(FramesWhile(ScenePhase::kPlay), 99);  // 100 frames with the one of the press
    ASSERT_EQ(scene.Phase(), ScenePhase::kRespawn);
    EXPECT_EQ(scene.Ball().pole, kPoleS);
    EXPECT_EQ(scene.Ball().touched_n, 0);
    EXPECT_EQ(FramesWhile(ScenePhase::kRespawn), 6);  // five slide steps, then the countdown
    EXPECT_EQ(FramesWhile(ScenePhase::kCountdown), 89);
    EXPECT_EQ(scene.Phase(), ScenePhase::kPlay);
}

TEST_F(SceneTest, EscapeEndsEveryPhase) {
    for (ScenePhase stop : {ScenePhase::kOpening, ScenePhase::kStageIntro, ScenePhase::kPlay}) {
        if (stop == ScenePhase::kStageIntro) {
            scene.Reset();
            scene.NextStage();
        }
        if (stop == ScenePhase::kPlay) {
            scene.Reset();
            ToPlay();
        }
        ASSERT_EQ(scene.Phase(), stop);
        host.PushKey(platform::kVkEscape, true);
        EXPECT_EQ(Frame(), -1);
        host.PushKey(platform::kVkEscape, false);
        Frame();
    }
}

TEST_F(SceneTest, TheResultDelayFallsAfterFortyNineCalls) {
    int calls = 1;
    while (scene.ResultDelay()) {
        ++calls;
    }
    EXPECT_EQ(calls, 49);
    calls = 1;
    while (scene.ResultDelay()) {
        ++calls;
    }
    EXPECT_EQ(calls, 49);
}

TEST_F(SceneTest, PracticeOfStageSevenReturnsToTheMenuAndWritesNoRecord) {
    WriteFile("save.dat", "");
    WriteFile("ranking.dat", "100.000\n");
    ToPlay(true);
    EXPECT_EQ(scene.Stage(), 7);
    EXPECT_TRUE(scene.Menu().IsPractice());
    for (int i = 0; i < 60; ++i) {
        Frame();
    }
    scene.Ball().finished = 1;                      // the stage is cleared
    EXPECT_EQ(FramesWhile(ScenePhase::kPlay), 49);  // the result delay, counted by the draw
    ASSERT_EQ(scene.Phase(), ScenePhase::kStageResult);
    EXPECT_NEAR(scene.RunStages()[6], 61 * 0.017, 0.05);  // stage 7 sits at index 6
    Frame(platform::kVkReturn);
    EXPECT_EQ(scene.Phase(), ScenePhase::kMenu);
    EXPECT_EQ(ReadFile("save.dat"), "");
    EXPECT_EQ(ReadFile("ranking.dat"), "100.000\n");
}

}  // namespace
}  // namespace quorvane

namespace quorvane {
namespace {

TEST_F(SceneTest, ATimedOutRunEndsOnTheFinalPagesAndSavesItsTotalButNoBestLap) {
    ToPlay();
    Frame();                    // the stage clock starts
    host.AdvanceTime(300'000);  // the budget runs out during stage 1
    Frame();
    Frame();
    EXPECT_LE(scene.Remaining(), 0.0f);
    EXPECT_NE(scene.Ball().finished, 0);
    FramesWhile(ScenePhase::kPlay);
    ASSERT_EQ(scene.Phase(), ScenePhase::kStageResult);
    Frame(platform::kVkReturn);
    FramesWhile(ScenePhase::kStageResult);
    FramesWhile(ScenePhase::kFadeOut);
    ASSERT_EQ(scene.Phase(), ScenePhase::kNextStage);
    EXPECT_EQ(scene.FinalPage(), 0);
    for (int i = 0; i < 110; ++i) {
        Frame();  // page 0 fades in
    }
    Frame(platform::kVkReturn);  // leaves page 0: the records are saved
    EXPECT_EQ(scene.FinalPage(), 2);

    const std::array<float, kStageCount> run = scene.RunStages();
    EXPECT_GT(run[0], 300.0f);  // the stage in play keeps its measured time
    float total = 0.0f;
    for (std::size_t i = 1; i < run.size(); ++i) {
        EXPECT_FLOAT_EQ(run[i], 300.0f);
    }
    for (float t : run) {
        total += t;
    }
    BestTimes expected;  // first run: splits and total become this run's, no stage was cleared
    expected.splits = run;
    expected.best_total = total;
    EXPECT_EQ(ReadFile("save.dat"), FormatBestTimes(expected));
    EXPECT_EQ(ReadFile("ranking.dat"), FormatRecordNumber(total));
    EXPECT_EQ(scene.Records().Place(), 1);

    for (int i = 0; i < 250 && scene.FinalPage() != 3; ++i) {
        Frame();
    }
    ASSERT_EQ(scene.FinalPage(), 3);
    for (int i = 0; i < 110; ++i) {
        Frame();
    }
    Frame(platform::kVkReturn);
    EXPECT_EQ(scene.Phase(), ScenePhase::kOpening);
}

}  // namespace
}  // namespace quorvane
