// The play rules on their own: clears, bonuses, losses, the timed clock, cat movement, catches,
// the count-up and what a new game keeps.
#include <gtest/gtest.h>

#include <array>

#include "globals.h"
#include "platform/crt.h"
#include "play_rules.h"

namespace tavulora {
namespace {

// A game in Play at stage 1 with every cat parked far above the screen, out of reach.
Globals Playing(int difficulty = 1, int play_mode = 1) {
    Globals g;
    g.difficulty = difficulty;
    g.play_mode = play_mode;
    StartNewGame(g);
    ResetCatcher(g);
    g.cats_placed = 1;
    for (Cat& cat : g.cats) {
        cat = {0, -10000, 0};
    }
    return g;
}

TEST(PlayRules, StageClearsOnTheFrameTheScoreReachesItsTarget) {
    for (const auto& [difficulty, target] : {std::pair{1, 250}, std::pair{3, 750}}) {
        SCOPED_TRACE(difficulty);
        // The target is 250 times the difficulty. From 248 with 2 pending, the first frame moves
        // one point to 249 and the stage stays in play. The second frame reaches the target and
        // clears the stage.
        Globals g = Playing(difficulty);
        g.score = target - 2;
        g.pending_points = 2;
        UpdatePlay(g);
        EXPECT_EQ(g.game_state, kPlay) << "one point short";
        UpdatePlay(g);
        ASSERT_EQ(g.game_state, kStageClear);
        EXPECT_EQ(g.stage_base, target);
        EXPECT_EQ(g.stage, 2);
        EXPECT_EQ(g.clear_countdown, 100);
        EXPECT_EQ(g.result_stage_value, 2);
    }
}

TEST(PlayRules, GaugeBonusOfAClear) {
    struct Case {
        int gauge, bonus;
        std::array<std::int32_t, 3> digits;
    };
    for (const Case& c :
         {Case{240, 100, {1, 0, 0}}, Case{330, 62, {0, 6, 2}}, Case{480, 0, {0, 0, 0}}}) {
        SCOPED_TRACE(c.gauge);
        Globals g = Playing();
        g.score = 250;
        g.miss_gauge = c.gauge;
        UpdatePlay(g);
        ASSERT_EQ(g.game_state, kStageClear);
        // On top of the gauge bonus, the clear of stage 1 adds 100.
        EXPECT_EQ(g.score, 250 + c.bonus + 100);
        EXPECT_EQ(g.bonus_digits, c.digits);
        EXPECT_EQ(g.stage_base, 250) << "the base is the score before the bonus";
    }
}

TEST(PlayRules, ClearOfStageTwoAddsTwoHundredAndShows0200) {
    Globals g = Playing();
    g.stage = 2;
    g.stages_cleared = 1;
    g.stage_base = 400;
    g.score = 900;  // 400 + 250 * 1 * 2
    g.miss_gauge = 480;
    UpdatePlay(g);
    ASSERT_EQ(g.game_state, kStageClear);
    // The clear of stage 2 adds 200. The six score digits read 001100 for 1100, and the base reads
    // 000900.
    EXPECT_EQ(g.score, 900 + 200);
    EXPECT_EQ(g.stage_digits, (std::array<std::int32_t, 4>{0, 2, 0, 0}));
    EXPECT_EQ(g.score_digits, (std::array<std::int32_t, 6>{0, 0, 1, 1, 0, 0}));
    EXPECT_EQ(g.base_digits, (std::array<std::int32_t, 6>{0, 0, 0, 9, 0, 0}));
}

TEST(PlayRules, LossAddsTheSecondsAndOneHundredPerClearedStage) {
    Globals g = Playing();
    g.stage = 2;
    g.stages_cleared = 1;
    g.elapsed_seconds = 185;
    g.score = 300;
    g.stage_base = 280;
    // A gauge of 481 is past 480, so the stage is lost.
    g.miss_gauge = 481;
    UpdatePlay(g);
    ASSERT_EQ(g.game_state, kFailed);
    EXPECT_EQ(g.stage_base, 300);
    // The base takes the score from before the loss. The score then gains 185 seconds plus 100 for
    // the one cleared stage, 285 in all, and the bonus digits show 185.
    EXPECT_EQ(g.score, 300 + 285);
    EXPECT_EQ(g.bonus_digits, (std::array<std::int32_t, 3>{1, 8, 5}));
}

TEST(PlayRules, LossShowsDifficultyTimesStageButCreditsClearedStages) {
    Globals g = Playing(2);
    g.stage = 3;
    g.stages_cleared = 2;
    g.stage_base = 1500;
    g.score = 1600;
    g.miss_gauge = 481;
    UpdatePlay(g);
    ASSERT_EQ(g.game_state, kFailed);
    EXPECT_EQ(g.stage_digits, (std::array<std::int32_t, 4>{0, 5, 0, 0}));
    // With no elapsed seconds, the credit is 100 for each of the two cleared stages.
    EXPECT_EQ(g.score, 1600 + 200);
}

TEST(PlayRules, ClearAndLossInOneFrameEndInFailedWithTheStageAdvanced) {
    Globals g = Playing();
    g.score = 250;
    g.miss_gauge = 481;
    g.elapsed_seconds = 7;
    UpdatePlay(g);
    ASSERT_EQ(g.game_state, kFailed);
    EXPECT_EQ(g.stage, 2);
    // The clear advances the stage, but the loss decides the state. The score gains only the 7
    // seconds, with neither the clear's 100 nor a gauge bonus.
    EXPECT_EQ(g.score, 250 + 7 + 0);
    EXPECT_EQ(g.result_stage_value, 2);
    EXPECT_EQ(g.stage_digits, (std::array<std::int32_t, 4>{0, 1, 0, 0}));
}

TEST(PlayRules, TimedClockRunningOutLosesWithinThreeFrames) {
    Globals g = Playing(1, 2);
    EXPECT_EQ(g.timed_clock, 10800);
    g.timed_clock = 2;
    UpdatePlay(g);
    // From clock 2 the first frame leaves the gauge at 240 and shows 000.
    EXPECT_EQ(g.miss_gauge, 240);
    EXPECT_EQ(g.clock_digits, (std::array<std::int32_t, 3>{0, 0, 0}));
    UpdatePlay(g);  // clock 0: ten cats add 10 each
    EXPECT_EQ(g.miss_gauge, 340);
    UpdatePlay(g);
    EXPECT_EQ(g.miss_gauge, 440);
    // 440 plus another 100 passes 480, so this frame ends in Failed.
    UpdatePlay(g);
    EXPECT_EQ(g.game_state, kFailed);
}

TEST(PlayRules, DisplayDigitsPastTheirRange) {
    Globals g = Playing(1, 2);
    g.stage_base = 2000000;  // no clear
    g.score = 1234567;
    g.timed_clock = 10800 + 1;
    UpdatePlay(g);
    // The top score digit holds everything above the lower five: 12 for 1234567. A clock of 10801
    // shows 180.
    EXPECT_EQ(g.score_digits, (std::array<std::int32_t, 6>{12, 3, 4, 5, 6, 7}));
    EXPECT_EQ(g.clock_digits, (std::array<std::int32_t, 3>{1, 8, 0}));
    g.timed_clock = -74;
    UpdatePlay(g);
    // A clock of -74 shows its sign in the last digit only.
    EXPECT_EQ(g.clock_digits, (std::array<std::int32_t, 3>{0, 0, -1}));
}

TEST(PlayRules, CatsZigzagEvenOnesRightOddOnesLeft) {
    Globals g = Playing();
    g.cats[0] = {598, 0, 0};
    g.cats[1] = {2, 0, 0};
    std::array<int, 6> even{}, odd{};
    for (std::size_t f = 0; f < even.size(); ++f) {
        even[f] = MoveCat(g, 0).x;
        odd[f] = MoveCat(g, 1).x;
    }
    // Each cat steps one pixel per call, stays one call at 0 or 600, then turns back. The returned
    // position also gains 1 in y per call, so y is 6 after six calls.
    EXPECT_EQ(even, (std::array<int, 6>{598, 599, 600, 600, 599, 598}));
    EXPECT_EQ(odd, (std::array<int, 6>{2, 1, 0, 0, 1, 2}));
    EXPECT_EQ(g.cats[0].y, 6);
}

TEST(PlayRules, CatPast601FallsStraightAndCountsAsAMiss) {
    Globals g = Playing(2);
    g.cats[4] = {700, 470, 0};
    for (int f = 0; f < 11; ++f) {
        const Cat drawn = MoveCat(g, 4);
        // Past x 601 the cat keeps its x and falls one pixel per call, from 470 to 480 over eleven
        // calls.
        EXPECT_EQ(drawn.x, 700);
        EXPECT_EQ(drawn.y, 470 + f);
    }
    EXPECT_EQ(g.miss_gauge, 240);
    const Cat drawn = MoveCat(g, 4);  // y 481: a miss
    // The twelfth call reaches y 481, which counts as a miss worth 16 at difficulty 2. The cat is
    // then put back just above the screen, left of 580.
    EXPECT_EQ(g.miss_gauge, 240 + 16);
    EXPECT_LE(drawn.y, 0);
    EXPECT_GT(drawn.y, -40);
    EXPECT_LT(drawn.x, 580);
}

TEST(PlayRules, CatchAddsTenPendingAndDropsTheCatAboveTheCatcher) {
    Globals g = Playing();
    g.catcher.x = 480;
    // The fixed seed makes the 200 respawn positions the same on every run.
    platform::crt::srand(5);
    int highest = 0;
    for (int i = 0; i < 200; ++i) {
        g.cats[3] = {500, 400, 0};
        const int pending = g.pending_points;
        UpdatePlay(g);
        // Each catch adds 10 pending points, while one pending point moves into the score per
        // frame, so the net gain after the first frame is 9.
        EXPECT_EQ(g.pending_points, pending + 10 - (pending > 0 ? 1 : 0));
        EXPECT_EQ(g.cats[3].y, -120);
        EXPECT_GE(g.cats[3].x, 480);
        EXPECT_LE(g.cats[3].x, 735);
        highest = std::max(highest, g.cats[3].x);
    }
    // 601 is the x past which cats fall straight.
    EXPECT_GT(highest, 601) << "a catch at 480 can place the cat past the right edge";
}

TEST(PlayRules, TenCatchesCountUpOnePointPerFrame) {
    Globals g = Playing();
    g.catcher.x = 200;
    for (Cat& cat : g.cats) {
        cat = {220, 420, 0};
    }
    // All ten cats are caught in one frame: 100 pending points, but nothing reaches the score that
    // frame.
    UpdatePlay(g);
    EXPECT_EQ(g.pending_points, 100);
    EXPECT_EQ(g.score, 0);
    for (Cat& cat : g.cats) {
        cat = {0, -10000, 0};
    }
    for (int f = 1; f <= 100; ++f) {
        UpdatePlay(g);
        ASSERT_EQ(g.score, f);
    }
    UpdatePlay(g);
    EXPECT_EQ(g.score, 100);
    EXPECT_EQ(g.pending_points, 0);
}

TEST(PlayRules, RecoveryIsGrantedOnlyAtTheFirstClearOfTheRun) {
    Globals g = Playing();
    g.score = 250;
    UpdatePlay(g);
    ASSERT_EQ(g.game_state, kStageClear);
    // The first clear sets recovery_granted and gives 50 recovery frames.
    EXPECT_EQ(g.recovery_granted, 1);
    EXPECT_EQ(g.recovery_frames, 50);
    StartNextStage(g);
    g.miss_gauge = 300;
    for (int f = 0; f < 60; ++f) {
        UpdatePlay(g);
    }
    // Sixty frames lower the gauge only 50 points, one for each recovery frame.
    EXPECT_EQ(g.miss_gauge, 250) << "one point a frame for 50 frames";
    EXPECT_EQ(g.recovery_frames, 0);
    g.score = g.stage_base + 500;
    UpdatePlay(g);
    ASSERT_EQ(g.game_state, kStageClear);
    // A second clear in the same run grants no more frames.
    EXPECT_EQ(g.recovery_frames, 0);
    StartNewGame(g);
    g.score = 250;
    UpdatePlay(g);
    // StartNewGame keeps recovery_granted, so the new run's clear grants nothing.
    EXPECT_EQ(g.recovery_frames, 0) << "a new game does not grant it again";
}

TEST(PlayRules, RecoveryStopsAt239) {
    Globals g = Playing();
    g.recovery_frames = 10;
    g.miss_gauge = 242;
    for (int f = 0; f < 10; ++f) {
        UpdatePlay(g);
    }
    // Ten recovery frames from 242 lower the gauge only three points, to 239.
    EXPECT_EQ(g.miss_gauge, 239);
}

TEST(PlayRules, NewGameKeepsPendingPointsRecoveryAndSecondTick) {
    Globals g = Playing(3, 2);
    g.pending_points = 37;
    g.recovery_frames = 21;
    g.recovery_granted = 1;
    g.second_tick = 13;
    g.score = 5000;
    g.stage = 4;
    g.stages_cleared = 3;
    g.elapsed_seconds = 99;
    g.game_state = kFailed;
    StartNewGame(g);
    // A new game resets the play state but keeps pending points, recovery, the second tick, the
    // difficulty and the play mode.
    EXPECT_EQ(g.game_state, kPlay);
    EXPECT_EQ(g.pending_points, 37);
    EXPECT_EQ(g.recovery_frames, 21);
    EXPECT_EQ(g.second_tick, 13);
    EXPECT_EQ(g.difficulty, 3);
    EXPECT_EQ(g.play_mode, 2);
    EXPECT_EQ(g.score, 0);
    EXPECT_EQ(g.stage, 1);
    EXPECT_EQ(g.stages_cleared, 0);
    EXPECT_EQ(g.elapsed_seconds, 0);
    EXPECT_EQ(g.miss_gauge, 240);
    EXPECT_EQ(g.fail_countdown, 75);
    EXPECT_EQ(g.clear_countdown, 50);
    EXPECT_EQ(g.timed_clock, 10800);
    EXPECT_EQ(g.cats_placed, 0);
    EXPECT_EQ(g.catcher_ready, 0);
}

TEST(PlayRules, SecondsCountEverySixtyPlayFrames) {
    Globals g = Playing();
    for (int f = 0; f < 59; ++f) {
        UpdatePlay(g);
    }
    EXPECT_EQ(g.elapsed_seconds, 0);
    UpdatePlay(g);
    // Sixty Play frames make one second.
    EXPECT_EQ(g.elapsed_seconds, 1);
    g.game_state = kMenu;
    UpdatePlay(g);
    EXPECT_EQ(g.second_tick, 60) << "nothing moves outside Play";
}

}  // namespace
}  // namespace tavulora
