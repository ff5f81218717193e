// The play step and the state ticks, driven directly: serve, paddle, levels, blocks, walls,
// lives, the chord and the clear paths, a next stage that cannot be read among them.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <tuple>

#include "game.h"
#include "platform/fs.h"
#include "platform/keys.h"
#include "program_harness.h"
#include "status_text.h"

namespace brickfall {
namespace {

using namespace platform;

TickInput Keys(std::initializer_list<int> held, int cursor_x = 320) {
    TickInput in;
    for (const int k : held) {
        in.keys[static_cast<std::size_t>(k)] = 0x80;
    }
    in.cursor_x = cursor_x;
    return in;
}
TickInput Chord(int key, int cursor_x = 320) {
    return Keys({kVkControl, kVkShift, kVkMenu, key}, cursor_x);
}

// A game in Play on a one-block stage (block far away at cell 0 unless given).
Game Playing(const std::string& param = "3520", const std::string& grid = "1") {
    Game g;
    EXPECT_TRUE(g.stage.LoadText(param + grid, true));
    g.state = kPlay;
    g.StageNumber = 1;
    g.PaddleX = 320;
    g.ball.Reset(g.stage.StageParam);
    g.ball.x = 320;
    g.ball.y = 200;
    return g;
}

TEST(Serve, BallLagsAPaddleMoveAndMeetsThePaddleAfter14Moves) {
    Game g = Playing();
    g.state = kServe;
    g.PaddleX = 100;
    Tick(g, Keys({}, 300));  // the ball sits where the paddle was, then the paddle follows
    EXPECT_EQ(g.ball.x, 100);
    EXPECT_EQ(g.ball.y, kServeY);
    EXPECT_EQ(g.PaddleX, 300);
    Tick(g, Keys({kVkSpace}, 300));
    ASSERT_EQ(g.state, kPlay);
    EXPECT_EQ(g.ball.x, 300);
    EXPECT_EQ(g.ball.dx, -3);
    EXPECT_EQ(g.ball.dy, 3);
    int moves = 0;
    while (g.ball.dy > 0 && moves < 100) {
        Tick(g, Keys({}, 300));
        ++moves;
    }
    // The 15th play tick finds y 462 after 14 moves, bounces at 460 and moves once more.
    EXPECT_EQ(moves, 15);
    EXPECT_EQ(g.ball.y, kPaddleY + g.ball.dy);
    EXPECT_EQ(g.ball.levelPoints, 1);
}

TEST(Serve, CursorIsClampedToTheField) {
    for (const auto& [cursor, expected] : {std::pair{-50, 0}, {0, 0}, {640, 640}, {900, 640}}) {
        Game g = Playing();
        g.state = kServe;
        Tick(g, Keys({}, cursor));
        EXPECT_EQ(g.PaddleX, expected) << cursor;
    }
}

TEST(Paddle, LevelRisesAt90WithDy3) {
    for (const auto& [points, max_level, dy_after, left] :
         {std::tuple{88, 5, -3, 89}, {89, 5, -4, 0}, {89, 3, -3, 0}, {120, 8, -4, 31}}) {
        Game g = Playing("3" + std::to_string(max_level) + "20");
        g.ball = {320, 461, 0, 3, points};
        PlayStep(g, Keys({}));
        EXPECT_EQ(g.ball.dy, dy_after) << points;
        EXPECT_EQ(g.ball.levelPoints, left) << points;
    }
}

TEST(Paddle, ZonesSetTheSideSpeed) {
    struct Case {
        int x;
        int dx;
    };
    // Paddle at 320, ball coming down at dy 3 (then -3 after the bounce), dx 0 before.
    const Case cases[] = {
        {280, -6}, {299, -6}, {300, -3}, {319, -3}, {320, 3},
        {338, 3},  {339, 6},  {358, 6},  {359, 0},  // +39 keeps dx
    };
    for (const Case& c : cases) {
        Game g = Playing("3920");
        g.ball = {c.x, 461, 0, 3, 0};
        PlayStep(g, Keys({}));
        EXPECT_EQ(g.ball.dy, -3) << c.x;
        EXPECT_EQ(g.ball.dx, c.dx) << c.x;
    }
    // Passing the line outside the paddle at both ends of the move: lost.
    Game g = Playing("3920");
    g.ball = {362, 459, 3, 3, 0};  // x 362 then 365: both right of +39
    PlayStep(g, Keys({}));
    PlayStep(g, Keys({}));
    EXPECT_GT(g.ball.dy, 0);
    // Previous x inside is enough.
    Game h = Playing("3920");
    h.ball = {362, 461, 3, 3, 0};  // was at 359
    PlayStep(h, Keys({}));
    EXPECT_EQ(h.ball.dy, -3);
}

TEST(Blocks, BonusPenaltyAndNormalPoints) {
    struct Case {
        char cell;
        int dy;
        int points_after;
        int kind_after;
        int hit_points_after;
    };
    const Case cases[] = {
        {'3', 4, 11, kNormal, 2}, {'B', 4, 50, kNormal, 1},  {'b', 4, -30, kNormal, 1},
        {'G', 2, 30, kNormal, 6}, {'g', 3, -20, kNormal, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        Game g = Playing("4820", std::string(1, c.cell));
        g.ball = {20, 10, 0, c.dy, 10};
        PlayStep(g, Keys({}));
        EXPECT_EQ(g.ball.levelPoints, c.points_after);
        EXPECT_EQ(g.stage.cells[0].kind, c.kind_after);
        EXPECT_EQ(g.stage.cells[0].hitPoints, c.hit_points_after);
    }
    // Negative points hold the level back until they are made good.
    Game g = Playing("3520");
    g.ball = {320, 461, 0, 3, -5};
    PlayStep(g, Keys({}));
    EXPECT_EQ(g.ball.dy, -3);
    EXPECT_EQ(g.ball.levelPoints, -4);
}

TEST(Blocks, SidesReverseTheRightComponent) {
    struct Case {
        const char* name;
        Ball before;
        int dx, dy;
    };
    // A block at cell 17 (40..79, 20..39).
    const Case cases[] = {
        {"top", {50, 22, 3, 3, 0}, 3, -3},     {"bottom", {50, 37, 3, -3, 0}, 3, 3},
        {"left", {42, 30, 3, 3, 0}, -3, 3},    {"right", {77, 30, -3, 3, 0}, 3, 3},
        {"corner", {41, 21, 3, 3, 0}, -3, -3}, {"inside", {60, 30, 3, 3, 0}, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g = Playing("3520",
                         "0000000000000000"
                         "01");
        g.ball = c.before;
        PlayStep(g, Keys({}));
        EXPECT_EQ(g.ball.dx, c.dx);
        EXPECT_EQ(g.ball.dy, c.dy);
        EXPECT_EQ(g.stage.cells[17].hitPoints, 0);
        // The hit moves the ball once more, then the step's own move.
        EXPECT_EQ(g.ball.x, c.before.x + 2 * c.dx);
    }
}

TEST(Blocks, OnlyRowsAndColumnsOfTheGridHit) {
    // Balls left of, above and right of the grid (column 16 at the right wall), and below it:
    // no cell is touched, the walls act.
    struct Case {
        const char* name;
        Ball before;
    };
    const Case cases[] = {
        {"row_above", {100, -25, 42, -42, 0}},
        {"column_left", {-45, 100, -42, 42, 0}},
        {"column_16", {650, 25, 5, 3, 0}},
        {"right_wall", {640, -1, 5, -3, 0}},
    };
    const std::string full(kCells, '6');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g = Playing("9900", full);
        g.ball = c.before;
        PlayStep(g, Keys({}));
        EXPECT_EQ(g.stage.HitPointsLeft(), kCells * 6);
        EXPECT_GE(g.ball.levelPoints, 1);  // a wall bounce
    }
    // A ball just above row 0 still truncates into it (y -5 is row 0).
    Game g = Playing("3520", full);
    g.ball = {20, -5, 3, -3, 0};
    PlayStep(g, Keys({}));
    EXPECT_EQ(g.stage.cells[0].hitPoints, 5);
}

TEST(Lives, LostBallServesAgainUntilTheLastLife) {
    Game g = Playing();
    g.stage.lives = 2;
    g.ball = {300, 481, -3, 3, 7};
    PlayStep(g, Keys({kVkSpace}));
    EXPECT_EQ(g.state, kServe);
    EXPECT_EQ(g.stage.lives, 1);
    EXPECT_EQ(g.ball.levelPoints, 0);
    // Space still held: the next tick serves again.
    Tick(g, Keys({kVkSpace}, 200));
    EXPECT_EQ(g.state, kPlay);
    EXPECT_EQ(g.ball.y, kServeY);
    g.ball.y = 490;
    PlayStep(g, Keys({}));
    EXPECT_EQ(g.state, kGameOver);
    EXPECT_EQ(g.stage.lives, 0);
    // At 0 or below, a lost ball always ends the game.
    Game h = Playing();
    h.stage.lives = -3;
    h.ball = {300, 481, -3, 3, 7};
    PlayStep(h, Keys({}));
    EXPECT_EQ(h.state, kGameOver);
    EXPECT_EQ(h.ball.levelPoints, 0);
    Tick(h, Keys({kVkSpace}));
    EXPECT_EQ(h.state, kTitle);
}

TEST(Chord, LettersInOrder) {
    Game g = Playing();
    g.stage.lives = 99;
    PlayStep(g, Chord(kVkA + ('L' - 'A')));
    EXPECT_EQ(g.stage.lives, 100);
    PlayStep(g, Chord(kVkA + ('L' - 'A')));
    EXPECT_EQ(g.stage.lives, 100);
    // Without the three modifiers the letters do nothing.
    PlayStep(g, Keys({kVkControl, kVkShift, kVkA + ('G' - 'A')}));
    EXPECT_EQ(g.state, kPlay);

    g.ball.levelPoints = 40;
    PlayStep(g, Chord(kVkA + ('G' - 'A')));
    EXPECT_EQ(g.state, kGameOver);
    EXPECT_EQ(g.ball.levelPoints, 0);

    Game c = Playing();
    c.ball = {300, 300, 5, 5, 9};
    const int x_before = c.ball.x;
    PlayStep(c, Chord(kVkA + ('C' - 'A')));
    EXPECT_EQ(c.state, kStageClear);
    EXPECT_EQ(c.StageNumber, 2);
    EXPECT_EQ(c.ball.dx, -3);           // reset ...
    EXPECT_EQ(c.ball.x, x_before - 3);  // ... and the step's move still runs
    // G then C in one tick: the clear wins, as it is tested last.
    Game both = Playing();
    PlayStep(both, Keys({kVkControl, kVkShift, kVkMenu, kVkA + ('G' - 'A'), kVkA + ('C' - 'A')}));
    EXPECT_EQ(both.state, kStageClear);
}

TEST(Clear, EmptyGridClearsBeforeAnythingMoves) {
    Game g = Playing("3520", std::string(kCells, '0'));
    g.ball = {100, 200, 5, 5, 33};
    g.PaddleX = 50;
    PlayStep(g, Keys({}, 400));
    EXPECT_EQ(g.state, kStageClear);
    EXPECT_EQ(g.StageNumber, 2);
    EXPECT_EQ(g.ball.x, 100);  // neither the ball ...
    EXPECT_EQ(g.PaddleX, 50);  // ... nor the paddle moved
    EXPECT_EQ(g.ball.levelPoints, 0);
}

TEST(Clear, PathsFromTheClearScreen) {
    struct Case {
        const char* name;
        int number;  // StageNumber on the clear screen (already raised)
        int key;
        int state_after;
        const char* text_start;
    };
    const Case cases[] = {
        {"joke_space_title", 1, kVkSpace, kTitle, "ネタステージをクリア！"},
        {"joke_enter_stays", 1, kVkReturn, kStageClear, "ネタステージをクリア！"},
        {"stage1_enter_next", 2, kVkReturn, kServe, "ステージクリア！"},
        {"stage1_space_stays", 2, kVkSpace, kStageClear, "ステージクリア！"},
        {"stage4_enter_next", 5, kVkReturn, kServe, "ステージクリア！"},
        {"stage5_space_title", 6, kVkSpace, kTitle, "全ステージクリア！"},
        {"stage5_enter_stays", 6, kVkReturn, kStageClear, "全ステージクリア！"},
        {"hidden_space_title", 8, kVkSpace, kTitle, "裏ステージを1個クリア！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g = Playing();
        g.state = kStageClear;
        g.StageNumber = c.number;
        g.stage.lives = 1;
        EXPECT_EQ(StatusText(g).rfind(c.text_start, 0), 0u) << StatusText(g);
        Tick(g, Keys({c.key}));
        EXPECT_EQ(g.state, c.state_after);
        if (c.state_after == kServe) {
            // The next file of the run, lives carried over plus its tens digit.
            Stage next;
            ASSERT_TRUE(next.Load(StageFileName(c.number), true));
            EXPECT_EQ(g.StageNumber, c.number);
            EXPECT_EQ(g.stage.StageParam, next.StageParam);
            EXPECT_EQ(g.stage.lives, 1 + next.LivesAdded());
        }
    }
}

TEST(Clear, UnreadableNextStageEndsTheRunWhereItStands) {
    testing::StageDir dir("unreadable_next", {1, 2});
    dir.Write("StageData/stage03.dat", "0520" + std::string(kCells, '1'));  // start speed 0
    struct Case {
        const char* name;
        int number;  // the stage file the clear screen goes on to
        const char* why;
    };
    const Case cases[] = {
        {"refused", 3, "start speed 0 (the thousands digit of the parameter)"},
        {"missing", 4, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g = Playing();
        g.state = kStageClear;
        g.StageNumber = c.number;
        g.stage.lives = 4;
        const std::string file = StageFileName(c.number);
        ::testing::internal::CaptureStderr();
        for (int held = 0; held < 3; ++held) {  // Enter held: asked again, the run kept
            Tick(g, Keys({kVkReturn}));
            EXPECT_EQ(g.state, kStageClear);
            EXPECT_EQ(g.StageNumber, c.number);
            EXPECT_EQ(g.stage.lives, 4);
            EXPECT_EQ(g.stage.StageParam, 3520);
            EXPECT_EQ(g.refused_file, file);
        }
        // Said once, with the reason.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  platform::GamePath(file) + ": not loaded: " + c.why + "\n");
        EXPECT_EQ(StatusText(g), file + " を読み込めません。\nステージ" +
                                     std::to_string(c.number - 1) +
                                     "クリア / 残り:4\nスペースを押すとスタート画面へ戻ります。");
        Tick(g, Keys({kVkSpace}));
        EXPECT_EQ(g.state, kTitle);
        EXPECT_EQ(StatusText(g),
                  file + " を読み込めません。\nエンターキーを押すとゲームを開始します。\n");
    }
    // Once the file is there, Enter goes on as usual.
    Game g = Playing();
    g.state = kStageClear;
    g.StageNumber = 4;
    Tick(g, Keys({kVkReturn}));
    ASSERT_EQ(g.refused_file, StageFileName(4));
    dir.Write("StageData/stage04.dat", "2520" + std::string(kCells, '1'));
    Tick(g, Keys({kVkReturn}));
    EXPECT_EQ(g.state, kServe);
    EXPECT_EQ(g.StageNumber, 4);
    EXPECT_TRUE(g.refused_file.empty());
}

TEST(Title, EnterAndTheChordPickStageFiles) {
    Game g;
    Tick(g, Keys({kVkReturn}));
    EXPECT_EQ(g.state, kServe);
    EXPECT_EQ(g.StageNumber, 1);
    EXPECT_EQ(g.stage.lives, 3);
    // Digits without the chord do nothing; with it, 1 ... 9 then 0, the last one held wins.
    Game h;
    Tick(h, Keys({kVk0 + 7}));
    EXPECT_EQ(h.state, kTitle);
    Tick(h, Keys({kVkControl, kVkShift, kVkMenu, kVk0 + 7, kVk0 + 0}));
    EXPECT_EQ(h.state, kServe);
    EXPECT_EQ(h.StageNumber, 0);
    Game k;
    Tick(k, Keys({kVkControl, kVkShift, kVkMenu, kVk0 + 9, kVk0 + 6, kVkReturn}));
    EXPECT_EQ(k.StageNumber, 9);
    EXPECT_EQ(StatusText(k).rfind("ステージ:9 / レベル:0 (", 0), 0u) << StatusText(k);
}

}  // namespace
}  // namespace brickfall
