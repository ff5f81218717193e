// Ball, court, paddles and trails as the match moves them, without a window.
#include <gtest/gtest.h>

#include <cmath>

#include "ball.h"
#include "court.h"
#include "framework/graphics_system.h"
#include "paddle.h"
#include "platform/crt.h"
#include "trail.h"

namespace virek {
namespace {

class MatchRulesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Fixes the generator's starting state so every run of these tests begins from the same
        // sequence.
        platform::crt::srand(1);
        court_.Attach(&graphics_);
        // Court at left 100 and top -16, 440 wide and 512 tall; every edge checked below follows
        // from these four numbers.
        court_.Setup(100, -16, 440, 512);
        ball_.Attach(&graphics_);
        red_.Attach(&graphics_);
        // Red is centred at (320, 448) near the bottom, 64 x 16, moving 4 per step; blue is the
        // same size at y 32 near the top.
        red_.Setup(320, 448, 64, 16, 4, 0);
        blue_.Attach(&graphics_);
        blue_.Setup(320, 32, 64, 16, 4, 0);
    }
    // One step of the match's hit tests: red first, blue second.
    int HitRedThenBlue() {
        // Only red's result is returned, but blue's call still runs, so both paddles see the ball
        // on every step.
        const int red = ball_.HitPaddle(red_);
        ball_.HitPaddle(blue_);
        return red;
    }

    framework::GraphicsSystem graphics_;  // never initialised: nothing is drawn
    Court court_;
    Ball ball_;
    TrailClock paddle_clock_;
    // Both paddles get the same clock, so their trail samples interleave, as the trail test below
    // checks.
    Paddle red_{&paddle_clock_};
    Paddle blue_{&paddle_clock_};
};

TEST_F(MatchRulesTest, CourtEdges) {
    // Right is 100 + 440 = 540 and bottom is -16 + 512 = 496; middle is halfway between top and
    // bottom, (-16 + 496) / 2 = 240; any other index gives -1.
    EXPECT_EQ(court_.Edge(kEdgeRight), 540);
    EXPECT_EQ(court_.Edge(kEdgeLeft), 100);
    EXPECT_EQ(court_.Edge(kEdgeTop), -16);
    EXPECT_EQ(court_.Edge(kEdgeBottom), 496);
    EXPECT_EQ(court_.Edge(kEdgeMiddle), 240);
    EXPECT_EQ(court_.Edge(5), -1);
    EXPECT_EQ(court_.Edge(-1), -1);
}

TEST_F(MatchRulesTest, RedServeTurnsBackAndMeetsTheLeftWallAfter55Steps) {
    EXPECT_EQ(ball_.GetPull(), static_cast<double>(0.1f));  // Attach pulls down
    // Direction 1 starts the ball up and to the left, both speeds -4, and the pull of 0.1 slows
    // the rise.
    ball_.Setup(320, 416, 16, 16, 4, 1);
    EXPECT_EQ(ball_.GetVX(), -4);
    EXPECT_EQ(ball_.GetVY(), -4);
    int turn_step = 0;
    double turn_y = 0;
    int bounce_step = 0;
    for (int step = 1; step <= 60 && bounce_step == 0; ++step) {
        const double vy_before = ball_.GetVY();
        // Update moves by the old vy and only then adds the pull, so at the turn y = 416 - 4 * 40
        // + 0.1 * (0 + 1 + ... + 39) = 416 - 160 + 78 = 334.
        ball_.Update();
        if (turn_step == 0 && vy_before < 0 && ball_.GetVY() >= 0) {
            turn_step = step;
            turn_y = ball_.GetY();
        }
        if (ball_.BounceOffWalls(court_) != 0) {
            bounce_step = step;
        }
    }
    // The widened float 0.1 is a little above 0.1, so forty additions carry vy from -4 to zero or
    // above exactly at step 40.
    EXPECT_EQ(turn_step, 40);
    EXPECT_NEAR(turn_y, 334, 0.01);
    // x falls by 4 each step: 320 - 4 * 55 = 100, the left edge, which is where the first bounce
    // happens.
    EXPECT_EQ(bounce_step, 55);
    EXPECT_EQ(ball_.GetX(), 101);  // one pixel back inside
    EXPECT_EQ(ball_.GetVX(), 4);
}

TEST_F(MatchRulesTest, WallsTestTheCentreAndPushBackOnePixel) {
    struct Case {
        double x;
        double vx;
        int result;
        double x_after;
        double vx_after;
    };
    const Case cases[] = {
        {100.5, -4, 0, 100.5, -4}, {100, -4, 1, 101, 4}, {96, -4, 1, 97, 4},
        {539.5, 4, 0, 539.5, 4},   {540, 4, 2, 539, -4}, {545, 4, 2, 544, -4},
    };
    for (const Case& c : cases) {
        ball_.Setup(c.x, 200, 16, 16, 4, 2);
        ball_.SetVX(c.vx);
        // The centre is compared with the edges inclusively: 100 and 540 bounce, 100.5 and 539.5
        // do not. The ball moves one pixel back from where it was rather than to the edge (96
        // becomes 97), and vx flips.
        EXPECT_EQ(ball_.BounceOffWalls(court_), c.result) << "x " << c.x;
        EXPECT_EQ(ball_.GetX(), c.x_after) << "x " << c.x;
        EXPECT_EQ(ball_.GetVX(), c.vx_after) << "x " << c.x;
    }
}

TEST_F(MatchRulesTest, GoalLines) {
    const std::pair<double, int> cases[] = {{496, 1}, {495.9, 0}, {600, 1},
                                            {-16, 2}, {-15.9, 0}, {240, 0}};
    // A centre y at or below the bottom edge 496 returns 1, one at or above the top edge -16
    // returns 2, and anything between returns 0.
    for (const auto& [y, result] : cases) {
        ball_.SetPosition(320, y);
        EXPECT_EQ(ball_.TestGoal(court_), result) << "y " << y;
    }
}

TEST_F(MatchRulesTest, PaddleBoxIsTwoPixelsThinnerAndBoundsCount) {
    // Red paddle box: x 288..352, y 442..454; the ball's corners are +-8 from its centre.
    struct Case {
        double x;
        double y;
        int hit;
    };
    const Case cases[] = {
        {320, 434, 1},    // bottom corners on the top bound
        {320, 433.9, 0},  // just above
        {320, 462, 1},    // top corners on the bottom bound
        {320, 462.1, 0},  // just below
        {280, 446, 1},    // right corners on the left bound
        {279.9, 446, 0},  // just outside
        {360, 446, 1},    // left corners on the right bound
        {360.1, 446, 0},
    };
    for (const Case& c : cases) {
        // Each case gets a new ball, so contact left over from an earlier case cannot block this
        // bounce.
        Ball ball;
        ball.Attach(&graphics_);
        ball.Setup(c.x, c.y, 16, 16, 4, 2);
        EXPECT_EQ(ball.HitPaddle(red_), c.hit) << c.x << "," << c.y;
        // Direction 2 starts vy at 4, moving down toward red; a hit reverses it to -4 and a miss
        // leaves it at 4.
        EXPECT_EQ(ball.GetVY(), c.hit ? -4 : 4) << c.x << "," << c.y;
    }
}

TEST_F(MatchRulesTest, HitAddsSidewaysSpeedFromTheTruncatedOffset) {
    const std::pair<double, double> cases[] = {
        {320, 0},        // centre
        {330.9, 1.25},   // d = 10
        {309.5, -1.25},  // d = -10 (toward zero)
        {280, -5},       // far end: d = -40, 4 * 40 / 32
        {360, 5},
    };
    for (const auto& [x, gain] : cases) {
        Ball ball;
        ball.Attach(&graphics_);
        // Direction 2 starts vx at 4. A hit adds 4 * d / 32, where d is the centre's offset from
        // the paddle centre 320, truncated toward zero.
        ball.Setup(x, 446, 16, 16, 4, 2);
        ASSERT_EQ(ball.HitPaddle(red_), 1);
        EXPECT_DOUBLE_EQ(ball.GetVX(), 4 + gain) << "x " << x;
    }
}

TEST_F(MatchRulesTest, BallStayingOnAPaddleBouncesOnceUntilItLeaves) {
    ball_.Setup(320, 446, 16, 16, 4, 2);
    EXPECT_EQ(HitRedThenBlue(), 1);
    EXPECT_EQ(ball_.GetVY(), -4);
    EXPECT_EQ(HitRedThenBlue(), 0);  // still overlapping: no second bounce
    EXPECT_EQ(HitRedThenBlue(), 0);
    EXPECT_EQ(ball_.GetVY(), -4);
    ball_.SetPosition(320, 400);  // one step without contact clears red's flag
    EXPECT_EQ(HitRedThenBlue(), 0);
    ball_.SetPosition(320, 446);
    // The hit only reverses vy, so the upward -4 becomes a downward 4.
    EXPECT_EQ(HitRedThenBlue(), 1);
    EXPECT_EQ(ball_.GetVY(), 4);
}

TEST_F(MatchRulesTest, MovesAndPredictions) {
    // PredictMove returns the coordinate a move of 4 would reach from (320, 448) without moving
    // the paddle; up lowers y. An unknown direction gives -1, and Move ignores one, as the 7 below
    // shows.
    EXPECT_EQ(red_.PredictMove(kMoveRight), 324);
    EXPECT_EQ(red_.PredictMove(kMoveLeft), 316);
    EXPECT_EQ(red_.PredictMove(kMoveUp), 444);
    EXPECT_EQ(red_.PredictMove(kMoveDown), 452);
    EXPECT_EQ(red_.PredictMove(4), -1);
    red_.Move(kMoveUp);
    red_.Move(kMoveLeft);
    red_.Move(7);
    EXPECT_EQ(red_.GetX(), 316);
    EXPECT_EQ(red_.GetY(), 444);
}

TEST_F(MatchRulesTest, ComputerPlayerModes) {
    struct Case {
        int mode;
        double target;
        double x_after;
    };
    // Mode 1 steps 4 toward the target and holds when already on it. Mode 0 also steps 4, but only
    // toward a far target: 80 away moves it, 9 away does not.
    const Case cases[] = {
        {1, 330, 324}, {1, 310, 316}, {1, 320, 320},  // follows exactly
        {0, 400, 324}, {0, 240, 316},                 // wanders toward a far target
        {0, 329, 320}, {0, 311, 320},                 // within 10: stays
        {2, 400, 320}, {-1, 0, 320},                  // other modes: nothing
    };
    for (const Case& c : cases) {
        blue_.Setup(320, 32, 64, 16, 4, 0);
        blue_.AIMove(c.mode, c.target);
        EXPECT_EQ(blue_.GetX(), c.x_after) << "mode " << c.mode << " target " << c.target;
    }
    // Not limited by the court.
    blue_.Setup(100, 32, 64, 16, 4, 0);
    // Mode 1 takes x from 100 to 96, past the court's left edge at 100.
    blue_.AIMove(1, 0);
    EXPECT_EQ(blue_.GetX(), 96);
}

TEST_F(MatchRulesTest, BallTrailSamplesEveryThirdUpdateAndFadesByEight) {
    ball_.Setup(0, 0, 16, 16, 4, 2);
    // With no pull, the 4-per-update sideways motion alone sets each sample's x: 4, 16, 28.
    ball_.SetPull(0);
    for (int i = 0; i < 7; ++i) {
        ball_.Update();
    }
    const auto& e = ball_.GetTrail().Entries();
    // Samples at updates 1, 4 and 7, at the position after each move.
    EXPECT_EQ(e[0].x, 4);
    // Each update fades every entry by 8, the sampling update included. So the update-7 sample
    // holds 128 - 8 = 120, and the update-1 sample has had 7 fades, 72.
    EXPECT_EQ(e[0].alpha, 128 - 7 * 8);
    EXPECT_EQ(e[1].x, 16);
    EXPECT_EQ(e[1].alpha, 128 - 4 * 8);
    EXPECT_EQ(e[2].x, 28);
    EXPECT_EQ(e[2].alpha, 120);
    EXPECT_EQ(e[3].alpha, 0);
    // Nine more updates give the first sample 16 fades in all: 128 - 16 * 8 = 0.
    for (int i = 0; i < 9; ++i) {
        ball_.Update();
    }
    EXPECT_EQ(e[0].alpha, 0);  // 16 feeds after its sample: gone, never negative
}

TEST_F(MatchRulesTest, PaddlesShareOneTrailClockAndUseAlternateSlots) {
    for (int step = 0; step < 8; ++step) {
        // The shared clock counts both paddles' calls together. Red makes calls 1, 3, 5, ... and
        // blue makes 2, 4, 6, ...; samples fall on calls 1, 4, 7, 10, 13 and 16, alternating
        // between the paddles, and each takes the next slot of the shared ring index.
        red_.UpdateTrail();
        blue_.UpdateTrail();
    }
    // Red samples in steps 1, 4, 7 (slots 0, 2, 4); blue in steps 2, 5, 8 (slots 1, 3, 5).
    const auto& r = red_.GetTrail().Entries();
    const auto& b = blue_.GetTrail().Entries();
    for (int slot = 0; slot < Trail::kEntries; ++slot) {
        const bool red_slot = slot % 2 == 0 && slot <= 4;
        const bool blue_slot = slot % 2 == 1 && slot <= 5;
        EXPECT_EQ(r[slot].alpha > 0, red_slot) << "red slot " << slot;
        EXPECT_EQ(b[slot].alpha > 0, blue_slot) << "blue slot " << slot;
    }
    EXPECT_EQ(r[0].y, 448);
    EXPECT_EQ(b[1].y, 32);
    // Resetting one paddle's trail rewinds the shared ring index to 0 but clears only that
    // paddle's entries.
    red_.ResetTrail();
    EXPECT_EQ(paddle_clock_.ring_index, 0);
    EXPECT_EQ(r[0].alpha, 0);
    EXPECT_GT(b[1].alpha, 0);  // the other paddle keeps its entries
}

TEST_F(MatchRulesTest, SpinFollowsSidewaysSpeedAndStaysBounded) {
    ball_.Setup(320, 240, 16, 16, 4, 2);
    ball_.SetVX(2.75);
    ball_.Update();
    ball_.Update();
    EXPECT_EQ(ball_.GetSpin(), 4);  // 0 + 2.75 -> 2, 2 + 2.75 -> 4
    ball_.SetVX(-1e12);
    ball_.Update();
    // With a vx far beyond the int range, one update must still leave the spin no lower than
    // -2000000000.
    EXPECT_GE(ball_.GetSpin(), -2000000000);
}

}  // namespace
}  // namespace virek
