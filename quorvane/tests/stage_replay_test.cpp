// The ten stage maps proven by replays: each map keeps the route rules, each stage's recorded
// mouse path clears it within 15 s of stage time, and the whole run on those paths ends on the
// final pages with save.dat and ranking.dat as expected byte for byte. Also a run that times
// out in stage 4 and a death on spikes, on the same maps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "stage_map_file.h"
#include "stage_replay.h"
#include "temp_dir.h"
#include "tile_kind.h"

namespace quorvane::testing {
namespace {

// Every test plays in a fresh directory with the run directory's pictures and maps.
class ReplayTest : public InTempDir {
  protected:
    void SetUp() override {
        const std::filesystem::path run_dir = std::filesystem::current_path();
        InTempDir::SetUp();
        CopyRunFiles(run_dir, Dir());
    }
    static MousePath LoadPath(int stage) {
        const std::optional<MousePath> path = ParseMousePath(ReadFile(MousePathFile(stage)));
        EXPECT_TRUE(path.has_value()) << MousePathFile(stage);
        return path.value_or(MousePath{});
    }
    static std::string Seconds(double value) {
        char text[64];
        std::snprintf(text, sizeof text, "%.3f\n", value);
        return text;
    }
    // Stage time of a stage finished in its n-th Play frame: the clock starts in the first.
    static double StageSeconds(int play_frames) { return (play_frames - 1) * 0.017; }
};

class StageMapRules : public ReplayTest, public ::testing::WithParamInterface<int> {};

TEST_P(StageMapRules, KeepsTheRouteRules) {
    const int stage = GetParam();
    const std::string bytes = ReadFile("map/stage" + std::to_string(stage) + ".txt");
    // A 99-character row would be followed by an empty row.
    std::size_t longest = 0;
    for (std::size_t at = 0, end; at < bytes.size(); at = end + 1) {
        end = bytes.find('\n', at);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        longest = std::max(longest, end - at);
    }
    EXPECT_LE(longest, 98u);

    StageMapData map;
    ParseStageMap(bytes, &map);
    const int right = map.widest_column;
    const int bottom = map.last_row;
    EXPECT_GE(right + 1, 40);
    EXPECT_GE(bottom + 1, 30);
    if (stage == 1) {
        EXPECT_EQ(right + 1, 40);
        EXPECT_EQ(bottom + 1, 30);
    }
    for (int c = 0; c <= right; ++c) {
        EXPECT_EQ(map.cells[c][0], kWall) << "top, column " << c;
        EXPECT_EQ(map.cells[c][bottom], kWall) << "bottom, column " << c;
    }
    for (int r = 0; r <= bottom; ++r) {
        EXPECT_EQ(map.cells[0][r], kWall) << "left, row " << r;
        EXPECT_EQ(map.cells[right][r], kWall) << "right, row " << r;
    }
    int large_n = 0;
    const StageMagnet* last_s = nullptr;
    for (const StageMagnet& m : map.magnets) {
        large_n += m.large && m.pole == kPoleN ? 1 : 0;
        if (m.large && m.pole == kPoleS) {
            last_s = &m;
        }
    }
    EXPECT_GE(large_n, 1);
    ASSERT_NE(last_s, nullptr);
    EXPECT_EQ(map.ball_x, last_s->x - 7);
    EXPECT_EQ(map.ball_y, last_s->y - 7);
    // The player magnet starts a few cells from the ball.
    const double apart = std::hypot(map.magnet_x - map.ball_x, map.magnet_y - map.ball_y);
    EXPECT_GT(apart, 16.0);
    EXPECT_LT(apart, 160.0);
}

class StagePath : public ReplayTest, public ::testing::WithParamInterface<int> {};

TEST_P(StagePath, ClearsItsStageWithinFifteenSeconds) {
    const int stage = GetParam();
    const MousePath path = LoadPath(stage);
    SceneDriver driver;
    ASSERT_TRUE(driver.StartRun(stage));  // practice of this stage
    ASSERT_EQ(driver.scene.Stage(), stage);
    const int frames = driver.PlayStage(Replay(path));
    ASSERT_GT(frames, 0) << "stage " << stage << " not cleared";
    EXPECT_EQ(static_cast<std::size_t>(frames), path.size());  // the path ends with the goal
    const float seconds = driver.scene.RunStages()[static_cast<std::size_t>(stage - 1)];
    EXPECT_NEAR(seconds, StageSeconds(frames), 0.0005);
    EXPECT_LE(seconds, 15.0f);
    EXPECT_EQ(driver.scene.Ball().dying, 0);
}

std::string StageName(const ::testing::TestParamInfo<int>& info) {
    return "Stage" + std::to_string(info.param);
}

INSTANTIATE_TEST_SUITE_P(TenStages, StageMapRules, ::testing::Range(1, 11), StageName);
INSTANTIATE_TEST_SUITE_P(TenStages, StagePath, ::testing::Range(1, 11), StageName);

TEST_F(ReplayTest, TheWholeRunOnTheRecordedPathsSavesItsRecords) {
    // Earlier records: unbeatable bests for the odd stages, a slow best run, three totals.
    std::string save;
    for (int i = 0; i < 10; ++i) {
        save += "20.000\n";
    }
    save += "200.000\n";
    for (int i = 1; i <= 10; ++i) {
        save += i % 2 == 1 ? "1.000\n" : "0.000\n";  // 0 reads as no record (9999)
    }
    WriteFile("save.dat", save);
    WriteFile("ranking.dat", "120.000\n90.000\n9999.000\n");

    SceneDriver driver;
    ASSERT_TRUE(driver.StartRun());
    for (int stage = 1; stage <= 10; ++stage) {
        ASSERT_EQ(driver.scene.Stage(), stage);
        const int frames = driver.PlayStage(Replay(LoadPath(stage)));
        ASSERT_GT(frames, 0) << "stage " << stage;
        EXPECT_NEAR(driver.scene.RunStages()[static_cast<std::size_t>(stage - 1)],
                    StageSeconds(frames), 0.0005);
        driver.LeaveStageResult();
    }
    const std::array<float, kStageCount> times = driver.scene.RunStages();
    float total = 0.0f;  // the run total is a sum of floats
    for (float t : times) {
        total += t;
    }
    EXPECT_LE(total, 150.0f);
    ASSERT_EQ(driver.scene.Phase(), ScenePhase::kNextStage);
    for (int i = 0; i < 110; ++i) {
        driver.Frame();  // page 0 fades in
    }
    EXPECT_EQ(driver.scene.FinalPage(), 0);
    driver.Press(platform::kVkReturn);  // leaves page 0: the records are written
    EXPECT_EQ(driver.scene.FinalPage(), 2);

    // The run is the new best run; its even stages are new stage bests, the odd ones not.
    std::string expected_save;
    for (float t : times) {
        expected_save += Seconds(t);
    }
    expected_save += Seconds(total);
    for (int i = 0; i < 10; ++i) {
        expected_save += i % 2 == 0 ? Seconds(1.0) : Seconds(times[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(ReadFile("save.dat"), expected_save);
    std::string expected_ranking;
    int place = 0;
    int position = 0;
    for (double entry : {90.0, 120.0, 9999.0}) {
        ++position;
        if (place == 0 && entry > total) {
            place = position++;
            expected_ranking += Seconds(total);
        }
        expected_ranking += Seconds(entry);
    }
    if (place == 0) {
        place = position + 1;
        expected_ranking += Seconds(total);
    }
    EXPECT_EQ(ReadFile("ranking.dat"), expected_ranking);
    EXPECT_EQ(driver.scene.Records().Place(), place);

    for (int i = 0; i < 250 && driver.scene.FinalPage() != 3; ++i) {
        driver.Frame();
    }
    ASSERT_EQ(driver.scene.FinalPage(), 3);  // the rank page
    for (int i = 0; i < 110; ++i) {
        driver.Frame();
    }
    driver.Press(platform::kVkReturn);
    EXPECT_EQ(driver.scene.Phase(), ScenePhase::kOpening);
}

TEST_F(ReplayTest, EscapeEndsTheProgramInEveryPhase) {
    SceneDriver driver;
    std::vector<ScenePhase> seen;
    // Escape held for one frame: the update asks to end (the loop would stop there).
    auto escape_in = [&](ScenePhase phase) {
        ASSERT_EQ(driver.scene.Phase(), phase);
        driver.host.PushKey(platform::kVkEscape, true);
        EXPECT_EQ(driver.Frame(), -1) << static_cast<int>(phase);
        driver.host.PushKey(platform::kVkEscape, false);
        seen.push_back(phase);
    };
    escape_in(ScenePhase::kOpening);
    driver.host.PushKey(platform::kVkReturn, true);
    driver.FramesWhile(ScenePhase::kOpening);
    driver.host.PushKey(platform::kVkReturn, false);
    escape_in(ScenePhase::kMenu);
    for (int i = 0; i < 110; ++i) {
        driver.Frame();
    }
    driver.Press(platform::kVkReturn);
    driver.FramesWhile(ScenePhase::kMenu);
    escape_in(ScenePhase::kNextStage);  // a run's first frame there leads into stage 1
    driver.Frame();
    escape_in(ScenePhase::kStageIntro);
    driver.FramesWhile(ScenePhase::kStageIntro);
    escape_in(ScenePhase::kCountdown);
    driver.FramesWhile(ScenePhase::kCountdown);
    escape_in(ScenePhase::kPlay);
    driver.Frame();
    driver.Press(platform::kVkSpace);
    driver.FramesWhile(ScenePhase::kPlay);
    escape_in(ScenePhase::kRespawn);
    driver.FramesWhile(ScenePhase::kRespawn);
    driver.FramesWhile(ScenePhase::kCountdown);
    driver.scene.Ball().finished = 1;
    driver.FramesWhile(ScenePhase::kPlay);
    escape_in(ScenePhase::kStageResult);
    driver.Press(platform::kVkReturn);
    escape_in(ScenePhase::kFadeOut);
    driver.FramesWhile(ScenePhase::kFadeOut);
    driver.Frame();
    ASSERT_EQ(driver.scene.Stage(), 2);
    driver.FramesWhile(ScenePhase::kStageIntro);
    driver.FramesWhile(ScenePhase::kCountdown);
    driver.Frame();
    driver.host.AdvanceTime(300'000);  // the budget runs out: the final pages follow
    driver.FramesWhile(ScenePhase::kPlay);
    driver.Press(platform::kVkReturn);
    driver.FramesWhile(ScenePhase::kFadeOut);
    escape_in(ScenePhase::kNextStage);
    EXPECT_EQ(std::set<ScenePhase>(seen.begin(), seen.end()).size(), 9u);  // all nine phases
}

TEST_F(ReplayTest, ARunTimedOutInStageFourCountsTheRestAsThreeHundredSeconds) {
    SceneDriver driver;
    ASSERT_TRUE(driver.StartRun());
    for (int stage = 1; stage <= 3; ++stage) {
        ASSERT_GT(driver.PlayStage(Replay(LoadPath(stage))), 0) << "stage " << stage;
        driver.LeaveStageResult();
    }
    ASSERT_EQ(driver.scene.Stage(), 4);
    // Stage 4 is played for 100 frames; then the clocks run on while the game stands still (as
    // while another window is active) until the budget is gone.
    int play_frames = 0;
    bool waited = false;
    const int frames = driver.PlayStage([&](const TimeAttackScene&) {
        if (++play_frames == 100 && !waited) {
            waited = true;
            driver.host.AdvanceTime(300'000);
        }
        return MouseStep{};
    });
    ASSERT_GT(frames, 0);
    const std::array<float, kStageCount> run = driver.scene.RunStages();
    EXPECT_EQ(frames, 100);
    EXPECT_NEAR(run[3], StageSeconds(100) + 300.0, 0.0005);  // the stage in play: its own time
    for (std::size_t i = 4; i < run.size(); ++i) {
        EXPECT_FLOAT_EQ(run[i], 300.0f);
    }
    driver.LeaveStageResult();
    ASSERT_EQ(driver.scene.Phase(), ScenePhase::kNextStage);  // no stage 5: the final pages
    for (int i = 0; i < 110; ++i) {
        driver.Frame();
    }
    driver.Press(platform::kVkReturn);
    float total = 0.0f;
    std::string expected_save;
    for (float t : run) {
        total += t;
        expected_save += Seconds(t);
    }
    expected_save += Seconds(total);
    for (std::size_t i = 0; i < 10; ++i) {
        expected_save += Seconds(i < 3 ? run[i] : 9999.0);  // no best lap from stage 4 on
    }
    EXPECT_EQ(ReadFile("save.dat"), expected_save);
    EXPECT_EQ(ReadFile("ranking.dat"), Seconds(total));
    EXPECT_EQ(driver.scene.Records().Place(), 1);
}

TEST_F(ReplayTest, ASpikeKillsTheBallAfterItsNTouchAndTheStageStartsOverWithPoleS) {
    // Stage 2: the recorded way to N, then the ball is pushed left into the spike fence.
    const MousePath path = LoadPath(2);
    SceneDriver driver;
    ASSERT_TRUE(driver.StartRun(2));
    std::size_t next = 0;
    bool died = false;
    const SceneDriver::Steer steer = [&](const TimeAttackScene& scene) {
        const MagnetBall& ball = scene.Ball();
        if (ball.touched_n == 0 && !died) {
            return next < path.size() ? path[next++] : MouseStep{};
        }
        // Pushing (pole N): the magnet goes 40 pixels right of the ball, at its height.
        const int to_x = static_cast<int>(ball.x) + 40 - scene.Magnet().GetX();
        const int to_y = static_cast<int>(ball.y) - scene.Magnet().GetY();
        return MouseStep{std::clamp(to_x, -15, 15), std::clamp(to_y, -15, 15)};
    };
    int frames = 0;
    while (driver.scene.Ball().dying == 0 && frames++ < 2000) {
        if (driver.scene.Phase() == ScenePhase::kPlay) {
            const MouseStep step = steer(driver.scene);
            driver.host.PushMouseMove(320 + step.dx, 240 + step.dy);
        }
        driver.Frame();
    }
    ASSERT_NE(driver.scene.Ball().dying, 0);
    died = true;
    EXPECT_EQ(driver.scene.Ball().pole, kPoleN);
    EXPECT_EQ(driver.scene.Ball().finished, 0);
    const int spike_column = CellOf(driver.scene.Ball().x + driver.scene.Ball().vx);
    EXPECT_EQ(spike_column, 24);

    EXPECT_EQ(driver.FramesWhile(ScenePhase::kPlay), 99);  // the death wait
    ASSERT_EQ(driver.scene.Phase(), ScenePhase::kRespawn);
    EXPECT_EQ(driver.scene.Ball().pole, kPoleS);  // the N touch is lost
    EXPECT_EQ(driver.scene.Ball().touched_n, 0);
    EXPECT_EQ(driver.FramesWhile(ScenePhase::kRespawn), 6);
    EXPECT_EQ(driver.FramesWhile(ScenePhase::kCountdown), 89);
    EXPECT_EQ(driver.scene.Phase(), ScenePhase::kPlay);
    EXPECT_EQ(driver.scene.Ball().x, static_cast<double>(driver.scene.Ball().spawn_x));
    EXPECT_EQ(driver.scene.Ball().y, static_cast<double>(driver.scene.Ball().spawn_y));
}

}  // namespace
}  // namespace quorvane::testing
