// The ten stage files that ship with the game: their parameters, every block kind among them,
// and a bot that clears each one.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <set>
#include <string>
#include <utility>

#include "game.h"
#include "platform/keys.h"

namespace brickfall {
namespace {

Stage LoadStage(int number) {
    Stage stage;
    EXPECT_TRUE(stage.Load(StageFileName(number), true)) << number;
    return stage;
}

TEST(StageData, RunRisesAndHiddenStagesAreHard) {
    const Stage joke = LoadStage(0);
    EXPECT_GT(joke.HitPointsLeft(), 0);
    int previous_speed = 0;
    int previous_max = 0;
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const Stage s = LoadStage(n);
        EXPECT_GE(s.StartSpeed(), previous_speed);
        EXPECT_GE(s.MaxLevel(), previous_max);
        EXPECT_GE(s.StartSpeed(), 2);
        EXPECT_LE(s.StartSpeed(), 4);
        EXPECT_GE(s.MaxLevel(), 5);
        EXPECT_LE(s.MaxLevel(), 8);
        if (n >= 2) {
            EXPECT_GE(s.LivesAdded(), 1);
            EXPECT_LE(s.LivesAdded(), 2);
        }
        previous_speed = s.StartSpeed();
        previous_max = s.MaxLevel();
    }
    EXPECT_EQ(LoadStage(1).StartSpeed(), 2);
    EXPECT_EQ(LoadStage(5).StartSpeed(), 4);
    EXPECT_EQ(LoadStage(5).MaxLevel(), 8);
    for (int n = 6; n <= 9; ++n) {
        SCOPED_TRACE(n);
        const Stage s = LoadStage(n);
        EXPECT_GE(s.StartSpeed(), 5);
        EXPECT_LE(s.StartSpeed(), 6);
        std::set<std::pair<int, int>> kinds;
        for (const StageCell& c : s.cells) {
            kinds.insert({c.hitPoints, c.kind});
        }
        EXPECT_TRUE(kinds.count({6, kNormal}));   // walls
        EXPECT_TRUE(kinds.count({7, kBonus}));    // hard bonus
        EXPECT_TRUE(kinds.count({7, kPenalty}));  // hard penalty
    }
}

TEST(StageData, EveryBlockKindIsUsed) {
    std::set<std::pair<int, int>> found;
    for (int n = 0; n <= 9; ++n) {
        for (const StageCell& c : LoadStage(n).cells) {
            if (c.hitPoints > 0) {
                found.insert({c.hitPoints, c.kind});
            }
        }
    }
    for (int hp = 1; hp <= 7; ++hp) {
        if (hp <= 6) {
            EXPECT_TRUE(found.count({hp, kNormal})) << "normal " << hp;
        }
        EXPECT_TRUE(found.count({hp, kBonus})) << "bonus " << hp;
        EXPECT_TRUE(found.count({hp, kPenalty})) << "penalty " << hp;
    }
}

// Keeps the paddle under the ball and lands it on the four zones in a long, uneven cycle (a
// plain four-step cycle settles into loops that miss the last blocks).
class StageBot : public ::testing::TestWithParam<int> {};

TEST_P(StageBot, ClearsTheStageInBoundedTime) {
    constexpr int kZoneOffsets[] = {-30, -10, 10, 29};
    constexpr int kZoneCycle[] = {0, 2, 1, 3, 3, 0, 1, 2, 0, 3, 2, 2, 1, 0, 3, 1, 1, 2, 0};
    constexpr int kTickLimit = 40 * 60 * 45;  // three quarters of an hour of play
    Game g;
    EnterStage(g, GetParam(), true);
    ASSERT_EQ(g.state, kServe);
    int ticks = 0;
    int paddle_hits = 0;
    while (g.state != kStageClear && g.state != kGameOver && ticks < kTickLimit) {
        TickInput in;
        if (g.state == kServe) {
            in.keys[platform::kVkSpace] = 0x80;
        }
        // Where the ball will be after this tick's move (the cursor acts only after it).
        Game ahead = g;
        Tick(ahead, in);
        in.cursor_x = ahead.ball.x - kZoneOffsets[kZoneCycle[paddle_hits % std::size(kZoneCycle)]];
        const int dy_before = g.ball.dy;
        Tick(g, in);
        if (dy_before > 0 && g.ball.dy < 0 && g.ball.y > kGridBottom) {
            ++paddle_hits;
        }
        ++ticks;
    }
    EXPECT_EQ(g.state, kStageClear)
        << "after " << ticks << " ticks, " << g.stage.HitPointsLeft() << " hit points left";
    EXPECT_EQ(g.stage.lives, 3);  // never missed
    EXPECT_EQ(g.StageNumber, GetParam() + 1);
    RecordProperty("ticks", ticks);
    std::printf("stage %02d cleared in %d ticks (%.1f minutes of play), %d paddle hits\n",
                GetParam(), ticks, ticks * 0.025 / 60.0, paddle_hits);
}

INSTANTIATE_TEST_SUITE_P(StageFiles, StageBot, ::testing::Range(0, 10),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return "Stage0" + std::to_string(param.param);
                         });

}  // namespace
}  // namespace brickfall
