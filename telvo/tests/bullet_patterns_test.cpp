/*
 * Tests SpawnBulletPattern and its angle helpers AimAngle and WrapAngle against expectations
 * computed by hand. Fire captures what a single call wrote by walking the shooter's ring from the
 * bullet_next value before the call to the value after it. Each test builds a fresh run with
 * NewPlayRun, places the shooter with PutEnemy and the player with SetPlayer. For the random
 * patterns it draws the expected values first, then reseeds platform::crt::srand with the same
 * seed so the pattern's own rand() calls repeat them. Toward and Wrapped recompute aims with atan2
 * and modular arithmetic, independently of the code under test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bullet_patterns.h"
#include "play_fixture.h"

namespace telvo {
namespace {

using testing::Bullet;
using testing::BulletAt;
using testing::NewPlayRun;
using testing::PutEnemy;

// The enemy row that fires in most tests.
constexpr int kShooter = 7;

// The bullets the call wrote, in write order, starting at the ring index before the call.
std::vector<Bullet> Fire(RunState& run, int pattern, int enemy = kShooter) {
    // The walk steps modulo kBulletsPerEnemy, so a call that crosses the end of the ring is read
    // back in write order. A call that writes exactly a full ring leaves from equal to to and
    // returns nothing.
    const int from = run.tables.enemies.bullet_next[static_cast<std::size_t>(enemy)];
    SpawnBulletPattern(run, pattern, enemy);
    const int to = run.tables.enemies.bullet_next[static_cast<std::size_t>(enemy)];
    std::vector<Bullet> written;
    for (int s = from; s != to; s = (s + 1) % kBulletsPerEnemy) {
        written.push_back(BulletAt(run.tables, enemy, s));
    }
    return written;
}

void SetPlayer(RunState& run, float x, float y) {
    run.tables.player.x = x;
    run.tables.player.y = y;
}

// Degrees toward the player by atan2, a second road to the quadrant folding.
double Toward(double fx, double fy, double px, double py) {
    // atan2 returns values in (-180, 180], and negative results are shifted up by 360. Example:
    // from (100, 100) to (150, 50), atan2(-50, 50) is -45, which becomes 315. Straight right gives
    // 0 here, where AimAngle gives 360.
    const double d = std::atan2(py - fy, px - fx) * 180.0 / 3.14159265358979;
    return d < 0 ? d + 360.0 : d;
}

double Wrapped(double d) {
    // The inner fmod keeps the sign of d, and adding 360 with a second fmod brings any value into
    // [0, 360): -7.5 becomes 352.5, and 701 becomes 341.
    return std::fmod(std::fmod(d, 360.0) + 360.0, 360.0);
}

TEST(AimAngle, QuadrantsTiesAndTheWorkedExamples) {
    struct Case {
        int fx, fy;
        float px, py;
        double want;
    };
    // Worked case: (480, 480) toward (240, 400) is atan2(-80, -240), about -161.565, which plus
    // 360 gives 198.43494882. A player on the firing point gives no value at all.
    const Case cases[] = {
        {100, 100, 100, 200, 90.0},   // straight below
        {100, 100, 100, 20, 270.0},   // straight above
        {100, 100, 300, 100, 360.0},  // straight right: 360, brought to 0 by the patterns
        {100, 100, 10, 100, 180.0},   // straight left
        {100, 100, 200, 200, 45.0},  {480, 480, 240, 400, 198.43494882},
        {100, 100, 50, 150, 135.0},  {100, 100, 150, 50, 315.0},
    };
    for (const Case& c : cases) {
        const std::optional<double> aim = AimAngle(c.fx, c.fy, c.px, c.py);
        ASSERT_TRUE(aim.has_value());
        EXPECT_NEAR(*aim, c.want, 1e-6) << c.px << "," << c.py;
    }
    EXPECT_FALSE(AimAngle(240, 0, 240.0f, 0.0f).has_value());
}

TEST(WrapAngle, NeverStoresAFullTurn) {
    struct Case {
        double in;
        float want;
    };
    // Inputs whose float rounding reaches 360 must come back as 0. The last check ties the stored
    // angle to kTrigTableSize: even 359.99 times 8 has to stay below it.
    const Case cases[] = {
        {360.0, 0.0f},        {-7.5, 352.5f},    {10.5, 10.5f},
        {701.0, 341.0f},      {-1e-6, 0.0f},  // 359.999999 rounds to 360.0f as a float
        {360.0 - 1e-7, 0.0f}, {359.99, 359.99f},
    };
    for (const Case& c : cases) {
        const float got = WrapAngle(c.in);
        EXPECT_EQ(got, c.want) << c.in;
        EXPECT_LT(got, 360.0f);
        EXPECT_LT(static_cast<int>(got * 8.0), kTrigTableSize);
    }
}

// Every pattern with the shooter at (200, 100) and the player straight below at (200, 300), so
// every aim is 90; fixed firing points are checked against atan2.
TEST(BulletPatterns, AllThirtySevenFromTheirTable) {
    struct Expect {
        int pattern;
        std::vector<Bullet> bullets;
    };
    // The fans 4 to 8 pair aim + d with aim - d for d = 7.5, 15, 30, 45 and 60. Patterns 2 and 3
    // fire from four points 30 pixels out, straight and diagonal, with diagonal offsets truncated
    // to 21. Patterns 12, 13, 14, 17 to 19 and 25 take their firing points from the patterns
    // values set before each call, not from the shooter.
    const std::vector<Expect> table = {
        {1, {{1, 200, 100, 90}}},
        {2, {{2, 230, 100, 0}, {2, 200, 130, 90}, {2, 170, 100, 180}, {2, 200, 70, 270}}},
        {3, {{2, 221, 121, 45}, {2, 179, 121, 135}, {2, 179, 79, 225}, {2, 221, 79, 315}}},
        {4, {{1, 200, 100, 97.5f}, {1, 200, 100, 82.5f}}},
        {5, {{1, 200, 100, 105}, {1, 200, 100, 75}}},
        {6, {{1, 200, 100, 120}, {1, 200, 100, 60}}},
        {7, {{1, 200, 100, 135}, {1, 200, 100, 45}}},
        {8, {{1, 200, 100, 150}, {1, 200, 100, 30}}},
        {12, {{4, 100, 0, 90}}},
        {13, {{3, 100, 80, 80}, {3, 100, 80, 100}}},
        {14, {{2, 113, 158, 70}, {2, 113, 158, 60}, {2, 86, 158, 110}, {2, 86, 158, 120}}},
        {17, {{4, 150, 0, 90}}},
        {18, {{4, 250, 0, 90}}},
        {19, {{4, 350, 0, 90}}},
        {25, {{3, 100, 50, static_cast<float>(Toward(100, 50, 200, 300))}}},
        {27, {{27, 200, 100, 90}}},
        {35, {{35, 200, 100, 90}}},
        {36,
         {{36, 200, 100, 90},
          {36, 200, 100, 80},
          {36, 200, 100, 100},
          {36, 200, 100, 70},
          {36, 200, 100, 110}}},
        {37, {{36, 200, 100, 90}, {36, 200, 100, 80}, {36, 200, 100, 100}}},
    };
    for (const Expect& e : table) {
        // A fresh run for each pattern, so no pattern's writes reach the next one's expectations.
        auto run = NewPlayRun();
        PutEnemy(run->tables, kShooter, 1, 25, 200, 100);
        SetPlayer(*run, 200.0f, 300.0f);
        run->tables.patterns = {100, 50, 100, 150, 250, 350, 0};
        const std::vector<Bullet> got = Fire(*run, e.pattern);
        ASSERT_EQ(got.size(), e.bullets.size()) << "pattern " << e.pattern;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].type, e.bullets[i].type) << "pattern " << e.pattern << " #" << i;
            EXPECT_EQ(got[i].x, e.bullets[i].x) << "pattern " << e.pattern << " #" << i;
            EXPECT_EQ(got[i].y, e.bullets[i].y) << "pattern " << e.pattern << " #" << i;
            EXPECT_NEAR(got[i].angle, e.bullets[i].angle, 1e-4) << "pattern " << e.pattern;
        }
    }
}

TEST(BulletPatterns, RingsSpanThreeHundredThirtyDegreesFromTheirFiringPoint) {
    struct Case {
        int pattern;
        int fx, fy;
        double offset;
    };
    // Patterns 10 and 11 fire 120 pixels to the right and left of the shooter; 31 to 34 fire from
    // fixed points. For aim a, pattern 9 writes a, a + 22, ... up to a + 330, and the others start
    // 11 further on.
    const Case cases[] = {
        {9, 200, 100, 0}, {10, 320, 100, 11}, {11, 80, 100, 11}, {26, 200, 100, 11},
        {31, 240, 0, 11}, {32, 240, 120, 11}, {33, 180, 60, 11}, {34, 300, 60, 11},
    };
    for (const Case& c : cases) {
        auto run = NewPlayRun();
        PutEnemy(run->tables, kShooter, 1, 25, 200, 100);
        SetPlayer(*run, 150.0f, 330.0f);
        const std::vector<Bullet> got = Fire(*run, c.pattern);
        ASSERT_EQ(got.size(), 16u) << c.pattern;
        const double aim = Toward(c.fx, c.fy, 150, 330);
        for (int k = 0; k < 16; ++k) {
            EXPECT_EQ(got[k].type, 3);
            EXPECT_EQ(got[k].x, c.fx) << c.pattern;
            EXPECT_EQ(got[k].y, c.fy) << c.pattern;
            EXPECT_NEAR(got[k].angle, Wrapped(aim + c.offset + 22.0 * k), 1e-3)
                << "pattern " << c.pattern << " bullet " << k;
        }
    }
}

TEST(BulletPatterns, RingAtAimZeroAndWrappingTheRingIndex) {
    // The aim of 360 wraps to 0, so the ring is 0, 22, ... 330. Starting at 995, the sixteen
    // writes fill slots 995 to 999 and then 0 to 10, leaving bullet_next at 11; slot 999 holds
    // bullet 4 (88) and slot 0 holds bullet 5 (110).
    auto run = NewPlayRun();
    PutEnemy(run->tables, kShooter, 1, 25, 100, 100);
    SetPlayer(*run, 300.0f, 100.0f);  // straight right: aim 360
    run->tables.enemies.bullet_next[kShooter] = 995;
    const std::vector<Bullet> got = Fire(*run, 9);
    ASSERT_EQ(got.size(), 16u);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(got[k].angle, static_cast<float>(22 * k));
    }
    EXPECT_EQ(run->tables.enemies.bullet_next[kShooter], 11);
    EXPECT_EQ(BulletAt(run->tables, kShooter, 999).angle, 88.0f);
    EXPECT_EQ(BulletAt(run->tables, kShooter, 0).angle, 110.0f);

    // Two single shots fill the next two slots; the 1001st write replaces the oldest.
    Fire(*run, 1);
    Fire(*run, 1);
    EXPECT_EQ(run->tables.enemies.bullet_next[kShooter], 13);
    EXPECT_EQ(BulletAt(run->tables, kShooter, 12).type, 1);
    run->tables.enemies.bullet_next[kShooter] = 999;
    // From 999, pattern 2's four bullets go to slots 999, 0, 1 and 2, leaving bullet_next at 3.
    Fire(*run, 2);
    EXPECT_EQ(run->tables.enemies.bullet_next[kShooter], 3);
    EXPECT_EQ(BulletAt(run->tables, kShooter, 0).type, 2);  // the ring's bullet 0 replaced
}

TEST(BulletPatterns, FanAroundAnAimOfThree) {
    auto run = NewPlayRun();
    PutEnemy(run->tables, kShooter, 1, 25, 0, 0);
    const double r = 3.0 * 3.1415926 / 180.0;
    SetPlayer(*run, static_cast<float>(400 * std::cos(r)), static_cast<float>(400 * std::sin(r)));
    const std::vector<Bullet> got = Fire(*run, 4);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0].angle, 10.5, 1e-4);
    EXPECT_NEAR(got[1].angle, 355.5, 1e-4);
}

TEST(BulletPatterns, RowsOfFallingBars) {
    struct Case {
        int pattern;
        float player_x;
        std::vector<int> xs;
    };
    // Bars fall at type 5, angle 90, every 60 pixels in line with the player's x; pattern 16 lines
    // up with x minus 30. The count follows where the row starts: nine bars from -50, eight from
    // 0.
    const Case cases[] = {
        {15, 130.0f, {-50, 10, 70, 130, 190, 250, 310, 370, 430}},
        {15, 120.0f, {0, 60, 120, 180, 240, 300, 360, 420}},
        {15, 0.0f, {0, 60, 120, 180, 240, 300, 360, 420}},
        {16, 130.0f, {-20, 40, 100, 160, 220, 280, 340, 400, 460}},
        {16, 20.0f, {-10, 50, 110, 170, 230, 290, 350, 410, 470}},  // 20 - 30 = -10 stays
    };
    for (const Case& c : cases) {
        auto run = NewPlayRun();
        SetPlayer(*run, c.player_x, 300.0f);
        const std::vector<Bullet> got = Fire(*run, c.pattern);
        ASSERT_EQ(got.size(), c.xs.size()) << c.pattern << " at " << c.player_x;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].type, 5);
            EXPECT_EQ(got[i].x, c.xs[i]);
            EXPECT_EQ(got[i].y, c.xs[i] / 8);
            EXPECT_EQ(got[i].angle, 90.0f);
        }
    }
    auto run = NewPlayRun();
    SetPlayer(*run, 130.0f, 300.0f);
    std::vector<int> ys;
    for (const Bullet& b : Fire(*run, 15)) {
        ys.push_back(b.y);
    }
    // Each bar's y is x / 8 in integer division, which truncates toward zero, so -50 gives -6
    // rather than -7.
    EXPECT_EQ(ys, (std::vector<int>{-6, 1, 8, 16, 23, 31, 38, 46, 53}));
}

TEST(BulletPatterns, LaserPointsNearTheLeftEdgeTruncateTowardZero) {
    auto run = NewPlayRun();
    // With laser_column12 at 0, pattern 14's offsets of plus and minus 13.9 become 13 and -13. In
    // the table test, 100 - 13.9 likewise gives 86.
    run->tables.patterns.laser_column12 = 0;
    const std::vector<Bullet> p13 = Fire(*run, 13);
    EXPECT_EQ(p13[0].x, 0);
    EXPECT_EQ(p13[0].y, 80);
    const std::vector<Bullet> p14 = Fire(*run, 14);
    EXPECT_EQ(p14[0].x, 13);
    EXPECT_EQ(p14[2].x, -13);  // -13.9 truncated toward zero
    EXPECT_EQ(p14[2].y, 158);
}

// The random patterns draw x, y, type and angle in that order, from rand() % N.
TEST(BulletPatterns, RandomPatternsDrawInOrder) {
    struct Case {
        int pattern;
        int x_base, x_range, y_base, y_range, angle_base, angle_range;
    };
    const Case cases[] = {
        {21, 0, 480, 0, 40, 30, 120},
        {22, 0, 120, 0, 40, 0, 100},
        {23, 360, 120, 0, 40, 80, 100},
    };
    for (const Case& c : cases) {
        for (const std::uint32_t seed : {1u, 99u, 12345u}) {
            auto run = NewPlayRun();
            platform::crt::srand(seed);
            // The expected values are drawn in the pattern's own order (x, y, type, angle) after
            // the same seed. The type is 15 + rand() % 5, so it is always 15 to 19.
            const int x = c.x_base + platform::crt::rand() % c.x_range;
            const int y = c.y_base + platform::crt::rand() % c.y_range;
            const int type = 15 + platform::crt::rand() % 5;
            const int angle = c.angle_base + platform::crt::rand() % c.angle_range;
            platform::crt::srand(seed);
            const std::vector<Bullet> got = Fire(*run, c.pattern);
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0].x, x) << c.pattern;
            EXPECT_EQ(got[0].y, y);
            EXPECT_EQ(got[0].type, type);
            EXPECT_EQ(got[0].angle, static_cast<float>(angle));
        }
    }
    // Pattern 24 aims from the origin itself, not from the jittered start.
    auto run = NewPlayRun();
    run->tables.patterns.origin_x = 240;
    run->tables.patterns.origin_y = 100;
    SetPlayer(*run, 240.0f, 400.0f);
    platform::crt::srand(5);
    // The start is jittered from origin - 10 by rand() % 20 on each axis. The angle is the aim
    // from the origin (240, 100) to the player, which is 90, minus 15 plus rand() % 30.
    const int jx = platform::crt::rand() % 20;
    const int jy = platform::crt::rand() % 20;
    const int type = 15 + platform::crt::rand() % 5;
    const int spread = platform::crt::rand() % 30;
    platform::crt::srand(5);
    const std::vector<Bullet> got = Fire(*run, 24);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].x, 230 + jx);
    EXPECT_EQ(got[0].y, 90 + jy);
    EXPECT_EQ(got[0].type, type);
    EXPECT_NEAR(got[0].angle, Wrapped(90 - 15 + spread), 1e-4);

    struct Edge {
        int pattern;
        bool random_x;
        int fixed;
        float angle;
    };
    // Patterns 28 to 30 each make one type-28 bullet with a single rand() % 480 draw. 28 starts on
    // the top edge at a random x and flies at 90, 29 starts at x 480 at a random y and flies at
    // 180, and 30 starts at x 0 and flies at 0.
    for (const Edge e : {Edge{28, true, 0, 90}, Edge{29, false, 480, 180}, {30, false, 0, 0}}) {
        auto r = NewPlayRun();
        platform::crt::srand(77);
        const int v = platform::crt::rand() % 480;
        platform::crt::srand(77);
        const std::vector<Bullet> b = Fire(*r, e.pattern);
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].type, 28);
        EXPECT_EQ(b[0].x, e.random_x ? v : e.fixed) << e.pattern;
        EXPECT_EQ(b[0].y, e.random_x ? e.fixed : v) << e.pattern;
        EXPECT_EQ(b[0].angle, e.angle);
    }
}

TEST(BulletPatterns, SprayAtTheBossTurnFollowsTheSwayDirection) {
    for (const std::int32_t sway : {0, 1}) {
        auto run = NewPlayRun();
        PutEnemy(run->tables, kShooter, 5, 1500, 240, 60);
        run->tables.patterns.boss_sway_direction = sway;
        platform::crt::srand(3);
        std::vector<Bullet> want;
        // Each of the 21 bullets takes three draws: a shift of 0 to 9 from the shooter's x, a y of
        // 10 to 29, and a spread of 0 to 64. Sway 0 shifts left with angles 80 to 144; sway 1
        // shifts right with angles 100 down to 36.
        for (int i = 0; i < 21; ++i) {
            const int dx = platform::crt::rand() % 10;
            const int y = 10 + platform::crt::rand() % 20;
            const int spread = platform::crt::rand() % 65;
            want.push_back({1, sway == 0 ? 240 - dx : 240 + dx, y,
                            static_cast<float>(sway == 0 ? 80 + spread : 100 - spread)});
        }
        platform::crt::srand(3);
        const std::vector<Bullet> got = Fire(*run, 20);
        ASSERT_EQ(got.size(), 21u);
        for (int i = 0; i < 21; ++i) {
            EXPECT_EQ(got[i].type, 1);
            EXPECT_EQ(got[i].x, want[i].x) << "sway " << sway << " #" << i;
            EXPECT_EQ(got[i].y, want[i].y);
            EXPECT_EQ(got[i].angle, want[i].angle);
        }
    }
}

// A firing point on the player has no direction: every bullet of the call flies at 0.
TEST(BulletPatterns, NoAimWhenThePlayerStandsOnTheFiringPoint) {
    struct Case {
        std::string name;
        int pattern;
        float px, py;
        int enemy_x, enemy_y, origin_x, origin_y;
        std::size_t bullets;
    };
    // Each case puts the player exactly on that pattern's firing point: a fixed ring point, the
    // origin for 24 and 25, the shooter for the fan, and the shooter plus 120 for ring 10. Every
    // bullet, fan and ring offsets included, must then be stored as 0.
    const Case cases[] = {
        {"ring from the top edge", 31, 240, 0, 0, 0, 0, 0, 16},
        {"ring from the right", 34, 300, 60, 0, 0, 0, 0, 16},
        {"aimed at a corner", 25, 480, 480, 0, 0, 480, 480, 1},
        {"spray at a corner", 24, 0, 0, 0, 0, 0, 0, 1},
        {"fan on the shooter", 36, 100, 100, 100, 100, 0, 0, 5},
        {"ring on the shooter", 10, 220, 100, 100, 100, 0, 0, 16},
    };
    for (const Case& c : cases) {
        auto run = NewPlayRun();
        PutEnemy(run->tables, kShooter, 1, 25, c.enemy_x, c.enemy_y);
        run->tables.patterns.origin_x = c.origin_x;
        run->tables.patterns.origin_y = c.origin_y;
        SetPlayer(*run, c.px, c.py);
        const std::vector<Bullet> got = Fire(*run, c.pattern);
        ASSERT_EQ(got.size(), c.bullets) << c.name;
        for (const Bullet& b : got) {
            EXPECT_EQ(b.angle, 0.0f) << c.name;
        }
    }
}

TEST(BulletPatterns, AnAimJustShortOfAFullTurnIsStoredAsZero) {
    auto run = NewPlayRun();
    PutEnemy(run->tables, kShooter, 1, 25, 0, 100);
    // The player a hair above the shooter's row, far to the right: 360 - 9e-7 degrees.
    SetPlayer(*run, 480.0f, std::nextafter(100.0f, 0.0f));
    const std::vector<Bullet> got = Fire(*run, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].angle, 0.0f);
}

TEST(BulletPatterns, OutOfRangeNumbersAndShootersWriteNothing) {
    auto run = NewPlayRun();
    PutEnemy(run->tables, kShooter, 1, 25, 100, 100);
    // Only pattern numbers 1 to 37 write anything.
    for (const int pattern : {0, 38, -1}) {
        EXPECT_TRUE(Fire(*run, pattern).empty()) << pattern;
    }
    // Called directly, because Fire would index bullet_next with the bad row. Rows -1 and 100 must
    // leave every row's bullet_next and first slot untouched at 0.
    SpawnBulletPattern(*run, 1, -1);
    SpawnBulletPattern(*run, 1, 100);
    for (int row = 0; row < kEnemySlots; ++row) {
        EXPECT_EQ(run->tables.enemies.bullet_next[static_cast<std::size_t>(row)], 0);
        EXPECT_EQ(run->tables.enemy_bullets->type[static_cast<std::size_t>(row)][0], 0);
    }
}

}  // namespace
}  // namespace telvo
