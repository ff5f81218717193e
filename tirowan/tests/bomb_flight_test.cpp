// The bomb's grab, drag, release and spring flight, step by step.
#include "bomb_flight.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tirowan {
namespace {

PointerSample Held(double x, double y) {
    return {x, y, true};
}
PointerSample Up(double x, double y) {
    return {x, y, false};
}

// Grabs the resting bomb at the centre and drags it so its centre ends on (x, y).
BombState DraggedTo(double x, double y) {
    BombState bomb;
    ResetBomb(bomb, 320, 240);
    StepBomb(bomb, Held(320, 240));
    StepBomb(bomb, Held(x, y));
    return bomb;
}

// Releases and counts the steps until the flight ends (the release step is step 1).
int StepsUntilRest(BombState& bomb, int limit = 5000) {
    for (int step = 1; step <= limit; ++step) {
        StepBomb(bomb, Up(0, 0));
        if (!bomb.flying) {
            return step;
        }
    }
    return -1;
}

TEST(BombFlight, ReleaseFromTheRightFollowsTheSpring) {
    BombState bomb = DraggedTo(420, 240);
    ASSERT_EQ(bomb.grabbed, 1);

    // Release step: no move yet, a full pull of -1.0 in x, no braking.
    StepBomb(bomb, Up(420, 240));
    EXPECT_EQ(bomb.grabbed, 0);
    EXPECT_EQ(bomb.flying, 1);
    EXPECT_DOUBLE_EQ(bomb.x, 420.0);
    EXPECT_DOUBLE_EQ(bomb.vx, -1.0);
    EXPECT_DOUBLE_EQ(bomb.brake, static_cast<double>(0.1f));

    const double expected_x[] = {419.0, 417.01, 414.0499, 410.149301};
    const double expected_vx[] = {-1.99, -2.9601, -3.900599, -4.80209201};
    for (int i = 0; i < 4; ++i) {
        StepBomb(bomb, Up(0, 0));
        EXPECT_NEAR(bomb.x, expected_x[i], 1e-9) << "step " << i + 2;
        EXPECT_NEAR(bomb.vx, expected_vx[i], 1e-9) << "step " << i + 2;
        EXPECT_DOUBLE_EQ(bomb.y, 240.0);
    }
}

TEST(BombFlight, BrakingWeakensTheOutwardPullAndGrowsEachBrakedStep) {
    BombState bomb = DraggedTo(420, 240);
    StepBomb(bomb, Up(420, 240));
    int braked_steps = 0;
    for (int step = 0; step < 40; ++step) {
        const double vx_before = bomb.vx;
        const double x_before = bomb.x;
        const double brake_before = bomb.brake;
        StepBomb(bomb, Up(0, 0));
        // Left of the centre and moving left: the pull to the right is braked.
        if (x_before < 320.0 && vx_before < 0.0) {
            ++braked_steps;
            const double d = std::abs(bomb.x - 320.0);
            EXPECT_NEAR(bomb.vx - vx_before, 0.01 * d * brake_before, 1e-9) << step;
            EXPECT_NEAR(bomb.brake, brake_before + static_cast<double>(0.08f), 1e-12) << step;
        }
    }
    EXPECT_GT(braked_steps, 5);
}

// The step in which the flight ends, for releases from known points.
TEST(BombFlight, FlightEndsInAKnownStep) {
    struct Case {
        double x, y;
        int rest_step;
    };
    const Case cases[] = {
        {420, 240, 145}, {320, 40, 182}, {620, 460, 207}, {0, 0, 192}, {320, 240, 1},
    };
    for (const Case& c : cases) {
        BombState bomb = DraggedTo(c.x, c.y);
        EXPECT_EQ(StepsUntilRest(bomb), c.rest_step) << c.x << "," << c.y;
        // It stays where it stopped; it is not snapped onto the centre.
        const double ox = bomb.x - 320.0;
        const double oy = bomb.y - 240.0;
        EXPECT_LE(ox * ox + oy * oy, 1.0);
    }
}

TEST(BombFlight, RestUsesTruncatedVelocity) {
    BombState bomb;
    ResetBomb(bomb, 320, 240);
    bomb.flying = 1;
    bomb.vx = -1.9;
    bomb.vy = 1.9;
    bomb.x = 320.0 + 1.9;  // the move ends on the centre
    bomb.y = 240.0 - 1.9;
    FlyBomb(bomb);
    EXPECT_EQ(bomb.flying, 0);
}

TEST(BombFlight, GrabNeedsThePointerWithin32Pixels) {
    BombState bomb;
    ResetBomb(bomb, 320, 240);
    StepBomb(bomb, Held(320 + 33, 240));
    EXPECT_EQ(bomb.grabbed, 0);
    EXPECT_DOUBLE_EQ(bomb.x, 320.0);

    StepBomb(bomb, Held(320 + 32, 240));
    EXPECT_EQ(bomb.grabbed, 1);
    // The grab offset is kept: the centre follows the pointer minus 32.
    StepBomb(bomb, Held(500, 300));
    EXPECT_DOUBLE_EQ(bomb.x, 468.0);
    EXPECT_DOUBLE_EQ(bomb.y, 300.0);
}

TEST(BombFlight, DragStopsAtThePictureEdgeAndTheGrabHolds) {
    BombState bomb = DraggedTo(320, 240);
    StepBomb(bomb, Held(-150, 700));
    EXPECT_DOUBLE_EQ(bomb.x, 0.0);
    EXPECT_DOUBLE_EQ(bomb.y, 480.0);
    StepBomb(bomb, Held(900, -20));
    EXPECT_DOUBLE_EQ(bomb.x, 640.0);
    EXPECT_DOUBLE_EQ(bomb.y, 0.0);
    EXPECT_EQ(bomb.grabbed, 1);
}

TEST(BombFlight, HeldButtonCatchesAPassingBomb) {
    BombState bomb = DraggedTo(520, 240);
    StepBomb(bomb, Up(520, 240));
    int steps = 0;
    while (bomb.x > 330.0 && steps < 200) {
        StepBomb(bomb, Up(0, 0));
        ++steps;
    }
    const double vx = bomb.vx;
    ASSERT_EQ(bomb.flying, 1);
    StepBomb(bomb, Held(bomb.x + 10.0, bomb.y));
    EXPECT_EQ(bomb.grabbed, 1);
    EXPECT_EQ(bomb.flying, 0);
    EXPECT_DOUBLE_EQ(bomb.vx, vx);  // kept until the next release zeroes it
    StepBomb(bomb, Up(0, 0));
    EXPECT_EQ(bomb.flying, 1);
    EXPECT_DOUBLE_EQ(bomb.brake, static_cast<double>(0.1f));
}

TEST(BombFlight, WallTurnsTheVelocityWithoutPullingTheBombBack) {
    BombState bomb;
    ResetBomb(bomb, 320, 240);
    bomb.flying = 1;
    bomb.x = 630.0;
    bomb.vx = 15.0;
    FlyBomb(bomb);
    EXPECT_DOUBLE_EQ(bomb.x, 645.0);
    EXPECT_LT(bomb.vx, 0.0);
    // Still beyond the edge after the next move: it turns again.
    bomb.vx = -2.0;
    FlyBomb(bomb);
    EXPECT_DOUBLE_EQ(bomb.x, 643.0);
    EXPECT_GT(bomb.vx, 0.0);
}

TEST(BombFlight, PressFarFromTheBombChangesNothing) {
    BombState bomb = DraggedTo(420, 240);
    StepBomb(bomb, Up(420, 240));
    StepBomb(bomb, Up(0, 0));
    const BombState before = bomb;
    BombState pressed = bomb;
    StepBomb(bomb, Up(0, 0));
    StepBomb(pressed, Held(10, 10));
    EXPECT_DOUBLE_EQ(pressed.x, bomb.x);
    EXPECT_DOUBLE_EQ(pressed.vx, bomb.vx);
    EXPECT_EQ(pressed.grabbed, 0);
    EXPECT_NE(before.x, bomb.x);
}

}  // namespace
}  // namespace tirowan
