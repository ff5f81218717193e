// The ball's forces, friction, speed limit, collisions, goal and death, headless and without
// pictures: the player magnet is a fixed position, the map a loaded stage file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "magnet_ball.h"
#include "magnet_field.h"
#include "platform/keys.h"
#include "stage_map.h"
#include "temp_dir.h"

namespace quorvane {
namespace {

// GetPosition only reports px and py, so a test moves the player magnet by assigning them.
class FixedPosition : public MagnetPosition {
  public:
    void GetPosition(std::int32_t* x, std::int32_t* y) const override {
        *x = px;
        *y = py;
    }
    std::int32_t px = 10000;  // out of range
    std::int32_t py = 10000;
};

// Wires one ball to the map, the small and big magnet fields, the fixed player magnet and two
// 256-entry key arrays, one for this frame and one for the previous frame.
class Ball : public testing::InTempDir {
  protected:
    void SetUp() override {
        InTempDir::SetUp();
        // Zeroed so no key reads as held. The Space test sets entries to 0x80.
        std::memset(keys, 0, sizeof keys);
        std::memset(previous, 0, sizeof previous);
        ball.Init(nullptr, &map, &small, &big, &magnet, keys, previous);
    }
    // A stage whose rows are given; the map keeps no pictures.
    void LoadRows(const std::string& rows) {
        // The stage file is two "0" lines followed by the given rows. Load must return 0; its four
        // outputs are not used.
        WriteFile("map/stage1.txt", "0\n0\n" + rows);
        std::int32_t a, b, c, d;
        ASSERT_EQ(map.Load(1, &a, &b, &c, &d), 0);
        map.Reset();
    }
    void Place(double x, double y, double vx, double vy) {
        // Sets the position and speed directly, without spawning.
        ball.x = x, ball.y = y, ball.vx = vx, ball.vy = vy;
    }
    void Finite() const {
        EXPECT_TRUE(std::isfinite(ball.x) && std::isfinite(ball.y) && std::isfinite(ball.vx) &&
                    std::isfinite(ball.vy));
    }
    std::uint8_t keys[256];
    std::uint8_t previous[256];
    FixedPosition magnet;
    SmallMagnetField small;
    BigMagnetField big;
    StageMap map;
    MagnetBall ball;
};

// CellOf divides by 16 and truncates toward zero. So -15.9 gives 0 rather than -1, -16 gives -1,
// and 31.99 gives 1.
TEST(BallCells, TruncateTowardZero) {
    const std::pair<double, int> cases[] = {{-15.9, 0}, {-16.0, -1}, {15.9, 0},  {16.0, 1},
                                            {-0.5, 0},  {31.99, 1},  {-31.9, -1}};
    for (const auto& [value, cell] : cases) {
        EXPECT_EQ(CellOf(value), cell) << value;
    }
}

TEST_F(Ball, PlayerMagnetForceRangeAndPole) {
    struct Case {
        const char* name;
        double dx, dy;
        std::uint8_t pole;
        double vx, vy;
        bool acted;
    };
    // The pull is 3.5 × (300 − distance) / 300, split over the axes by dx/(|dx|+|dy|). At 150 px
    // right this gives 3.5 × 0.5 = 1.75. The diagonal case is 50 px away, giving 3.5 × 250/300 ×
    // 30/70 on x. At exactly 300 px and at 0 px no force is added, yet force_acted is still set.
    const Case cases[] = {
        {"S ball pulled 150 to the right", 150, 0, kPoleS, 1.75, 0, true},
        {"N ball pushed", 150, 0, kPoleN, -1.75, 0, true},
        {"exactly 300 away: no force but acted", 300, 0, kPoleS, 0, 0, true},
        {"diagonal", 30, 40, kPoleS, 3.5 * 30.0 / 70.0 / 300.0 * 250.0,
         3.5 * 40.0 / 70.0 / 300.0 * 250.0, true},
        {"on the ball itself", 0, 0, kPoleS, 0, 0, true},
    };
    for (const Case& c : cases) {
        Place(500, 500, 0, 0);
        magnet.px = 500 + static_cast<int>(c.dx);
        magnet.py = 500 + static_cast<int>(c.dy);
        ball.pole = c.pole;
        ball.force_acted = 0;
        c.pole == kPoleS ? ball.Attract() : ball.Repel();
        EXPECT_NEAR(ball.vx, c.vx, 1e-12) << c.name;
        EXPECT_NEAR(ball.vy, c.vy, 1e-12) << c.name;
        EXPECT_EQ(ball.force_acted, c.acted ? 1 : 0) << c.name;
    }
    // The ball's position may be fractional: 299.5 px is in range and 300.5 px is not.
    Place(500.5, 500, 0, 0);
    magnet.px = 800, magnet.py = 500;  // 299.5 away
    ball.force_acted = 0;
    ball.Attract();
    EXPECT_EQ(ball.force_acted, 1);
    Place(499.5, 500, 0, 0);  // 300.5 away
    ball.force_acted = 0;
    ball.Attract();
    EXPECT_EQ(ball.force_acted, 0);
}

// A big-field magnet pushes with 4 × (100 − distance)/100, split over the axes like the player
// magnet's pull. At 50 px this gives 4 × 0.5 = 2, toward an opposite pole or away from a like one.
// ApplyForce returns how many magnets were in range, counting one that sits on the ball and adds
// no force.
TEST_F(Ball, FieldForcesNeedLessThanAHundredPixels) {
    struct Case {
        const char* name;
        double ball_x;
        std::uint8_t ball_pole, magnet_pole;
        int count;
        double vx;
    };
    // Magnet at (200, 200); ball on its row.
    const Case cases[] = {
        {"opposite poles attract", 150, kPoleS, kPoleN, 1, 4.0 / 50.0 * 50.0 / 100.0 * 50.0},
        {"like poles repel", 150, kPoleS, kPoleS, 1, -2.0},
        {"exactly 100 is out of range", 100, kPoleS, kPoleN, 0, 0},
        {"on the magnet: counted, no force", 200, kPoleS, kPoleN, 1, 0},
    };
    for (const Case& c : cases) {
        big.Clear();
        big.Add(200, 200, c.magnet_pole);
        double vx = 0, vy = 0;
        EXPECT_EQ(big.ApplyForce(c.ball_x, 200, &vx, &vy, c.ball_pole), c.count) << c.name;
        EXPECT_NEAR(vx, c.vx, 1e-12) << c.name;
        EXPECT_EQ(vy, 0.0) << c.name;
    }
}

TEST_F(Ball, FrictionOnlyWhenNothingActedAndTheLimitAimsAtTheDrawnMagnet) {
    struct Case {
        const char* name;
        double vx, vy;
        std::uint8_t acted;
        std::int32_t drawn_x, drawn_y;  // relative to the ball
        double out_vx, out_vy;
    };
    const Case cases[] = {
        {"friction shares 0.1 by direction", 3, 1, 0, 1000, 1000, 3 - 0.075, 1 - 0.025},
        {"no friction while a force acted", 3, 1, 1, 1000, 1000, 3, 1},
        {"slow axis stops", 0.05, 0, 0, 1000, 1000, 0, 0},
        {"rest stays rest", 0, 0, 0, 1000, 1000, 0, 0},
        {"limit toward a magnet straight right", 5, 5, 1, 100, 0, 5, 0},
        {"limit splits 6 by direction", 8, -8, 1, 100, -300, 1.5, -4.5},
        {"magnet on the ball keeps the direction", 8, -4, 1, 0, 0, 4, -2},
        {"magnet on the ball, already slow", 2, 1, 1, 0, 0, 2, 1},
    };
    for (const Case& c : cases) {
        Place(400, 400, c.vx, c.vy);
        ball.force_acted = c.acted;
        ball.drawn_magnet_x = 400 + c.drawn_x;
        ball.drawn_magnet_y = 400 + c.drawn_y;
        ball.Move();
        EXPECT_NEAR(ball.vx, c.out_vx, 1e-12) << c.name;
        EXPECT_NEAR(ball.vy, c.out_vy, 1e-12) << c.name;
        EXPECT_NEAR(ball.x, 400 + c.out_vx, 1e-12) << c.name;
        Finite();
    }
}

// Draw stores the player magnet's position, which Move later uses for the speed limit.
TEST_F(Ball, DrawRecordsTheMagnetForTheLimit) {
    magnet.px = 123, magnet.py = 456;
    ball.Draw(0, 0);
    EXPECT_EQ(ball.drawn_magnet_x, 123);
    EXPECT_EQ(ball.drawn_magnet_y, 456);
}

// The ball at (30, 24) lies in cell (1, 1), and a speed of 4 carries it into the tile at column 2.
// Only vx is reversed, stopped or kept, depending on the tile and the ball's pole.
TEST_F(Ball, TilesBounceStopOrLetThrough) {
    // Row 1 holds the tile at column 2; the ball sits in cell (1, 1) moving right into it.
    struct Case {
        const char* name;
        char tile;
        std::uint8_t pole;
        double out_vx;
    };
    const Case cases[] = {
        {"wall", '1', kPoleS, -4},
        {"ball wall", '4', kPoleS, -4},
        {"stop wall", '2', kPoleS, 0},
        {"magnet wall passes", '5', kPoleS, 4},
        {"blue gate bounces N", '6', kPoleN, -4},
        {"blue gate passes S", '6', kPoleS, 4},
        {"red gate bounces S", '7', kPoleS, -4},
        {"red gate passes N", '7', kPoleN, 4},
        {"empty", '0', kPoleS, 4},
    };
    for (const Case& c : cases) {
        LoadRows(std::string("000\n00") + c.tile + "\n000\n");
        Place(30, 24, 4, 1);
        ball.pole = c.pole;
        EXPECT_EQ(ball.Collide(), 0) << c.name;
        EXPECT_EQ(ball.vx, c.out_vx) << c.name;
        EXPECT_EQ(ball.vy, 1) << c.name;  // the y axis keeps its speed
    }
}

// A spike touched diagonally returns -1 and starts dying. The bounces from the two walls are
// dropped: vx stays 4 and vy becomes the death jump's -10.
TEST_F(Ball, ADiagonalSpikeKillsAndDropsTheBounces) {
    // Walls right of and below the ball, a spike diagonally.
    LoadRows("000\n001\n013\n");
    Place(30, 30, 4, 4);
    EXPECT_EQ(ball.Collide(), -1);
    EXPECT_EQ(ball.dying, 1);
    EXPECT_EQ(ball.vx, 4);  // not reversed
    EXPECT_EQ(ball.vy, -10);
}

// A small magnet in the ball's path reverses its x speed.
TEST_F(Ball, SmallMagnetsBounce) {
    small.Add(40, 24, kPoleN);
    Place(30, 24, 4, 0);
    ball.Collide();
    EXPECT_EQ(ball.vx, -4);
}

// Touching S first only sets the pole. Touching N sets touched_n, and touching S after that clears
// the stage. After 400 updates the clear motion has reached at most -490, and one more update no
// longer moves it.
TEST_F(Ball, TouchingNThenSClearsTheStage) {
    LoadRows("0\n");
    big.Add(200, 200, kPoleS);
    big.Add(400, 200, kPoleN);
    Place(200, 200, 0, 0);
    ball.Update();
    EXPECT_EQ(ball.finished, 0);  // S first only sets the pole
    EXPECT_EQ(ball.pole, kPoleS);
    Place(400, 200, 0, 0);
    ball.Update();
    EXPECT_EQ(ball.pole, kPoleN);
    EXPECT_EQ(ball.touched_n, 1);
    Place(200, 200, 0, 0);
    ball.Update();
    EXPECT_EQ(ball.finished, 1);
    // The goal impulse of 10, then, in the same update, the speed limit toward the magnet as
    // last drawn ((0, 0): up and to the left, 3 on each axis).
    EXPECT_EQ(ball.vy, 3);
    // The clear motion sinks, turns and leaves upward, stopping above -490.
    for (int i = 0; i < 400; ++i) {
        ball.Update();
    }
    EXPECT_LE(ball.y, -490);
    const double stopped = ball.y;
    ball.Update();
    EXPECT_EQ(ball.y, stopped);
}

// A jump starts only on the frame Space turns from up to down. Each frame after that adds 0.5 to
// vy, so -10 becomes -9.5, and the fall goes on past y 1850.
TEST_F(Ball, SpaceStartsTheDeathJumpEachTimeItIsPressed) {
    keys[platform::kVkSpace] = 0x80;
    EXPECT_EQ(ball.Update(), -1);
    EXPECT_EQ(ball.dying, 1);
    EXPECT_EQ(ball.vy, -10);
    previous[platform::kVkSpace] = 0x80;  // held: no new jump, the fall goes on
    EXPECT_EQ(ball.Update(), 0);
    EXPECT_EQ(ball.vy, -9.5);
    previous[platform::kVkSpace] = 0;  // pressed again
    EXPECT_EQ(ball.Update(), -1);
    EXPECT_EQ(ball.vy, -10);
    keys[platform::kVkSpace] = 0;
    for (int i = 0; i < 1000; ++i) {
        ball.Update();
    }
    EXPECT_GE(ball.y, 1850);
}

// A ball at rest with nothing in range does not drift. With everything on top of the ball for 200
// frames, its values stay finite and |vx|+|vy| never passes 6.
TEST_F(Ball, AtRestWithNothingInRangeStaysAndNeverTurnsNaN) {
    LoadRows("0\n");
    Place(500, 500, 0, 0);
    ball.drawn_magnet_x = 500, ball.drawn_magnet_y = 500;
    for (int i = 0; i < 10; ++i) {
        ball.Update();
    }
    EXPECT_EQ(ball.x, 500);
    EXPECT_EQ(ball.vx, 0);
    // The player magnet exactly on the ball, with map magnets on it too, for many frames.
    magnet.px = 500, magnet.py = 500;
    small.Add(500, 500, kPoleN);
    big.Add(504, 504, kPoleN);
    for (int i = 0; i < 200; ++i) {
        ball.Draw(0, 0);
        ball.Update();
        Finite();
        EXPECT_LE(std::fabs(ball.vx) + std::fabs(ball.vy), 6.0 + 1e-9);
    }
}

// GetPosition truncates toward zero (55.9 gives 55, -3.7 gives -3). Respawn restores the x set by
// SetPosition and keeps the speed. Reset moves the ball to x 100, zeroes its speed and makes its
// pole S.
TEST_F(Ball, PositionsSpawnAndReset) {
    ball.SetPosition(17, 1);
    ball.x = 55.9, ball.y = -3.7;
    std::int32_t x, y;
    ball.GetPosition(&x, &y);
    EXPECT_EQ(x, 55);
    EXPECT_EQ(y, -3);
    ball.vx = 2;
    ball.Respawn();
    EXPECT_EQ(ball.x, 17);
    EXPECT_EQ(ball.vx, 2);
    ball.Reset();
    EXPECT_EQ(ball.x, 100);
    EXPECT_EQ(ball.vx, 0);
    EXPECT_EQ(ball.pole, kPoleS);
}

}  // namespace
}  // namespace quorvane
