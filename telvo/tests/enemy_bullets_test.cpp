/*
 * Tests the enemy bullet pool through the play fixture, with each bullet addressed by a (row,
 * slot) pair. MoveEnemyBullet advances one bullet by its type's speed along its angle, using the
 * run's trig tables and the slot's fractional carry. StepEnemyBullets moves every bullet, frees
 * the ones beyond the bounds and then tests the rest against the player. HitPlayerWithBullet turns
 * a touching bullet into a type-100 explosion and may set invulnerability and start the hit sound.
 * Every test builds its own run with NewPlayRun, so no carry, invulnerability or sound count leaks
 * from one case into the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "enemy_bullets.h"
#include "play_fixture.h"

namespace telvo {
namespace {

using testing::Bullet;
using testing::BulletAt;
using testing::NewPlayRun;
using testing::PutBullet;

// At angle 0 each listed type must advance x by exactly its speed on every call, with y untouched.
// For example, type 4 goes 100, 104, 108, 112. The last part turns a speed-1 bullet to 90 degrees
// and expects y to grow by one per frame while x stays fixed.
TEST(EnemyBullets, EachTypeMovesItsSpeedFactorPerWholeStep) {
    struct Case {
        std::int32_t type;
        int speed;
    };
    // Pairs each bullet type with its expected whole-pixel step per frame. Types absent from this
    // table are not checked here.
    const Case cases[] = {{1, 2},  {2, 2},  {3, 2},  {4, 4},  {5, 2},  {15, 1}, {16, 2},
                          {17, 3}, {18, 4}, {19, 2}, {27, 2}, {28, 1}, {35, 3}, {36, 4}};
    for (const Case& c : cases) {
        // A fresh run per case keeps the carry left by the previous case's bullet out of this one.
        auto run = NewPlayRun();
        PutBullet(run->tables, 3, 9, c.type, 100, 100, 0.0f);
        std::vector<int> xs;
        // Three calls show that the step is constant from frame to frame rather than growing.
        for (int frame = 0; frame < 3; ++frame) {
            MoveEnemyBullet(run->tables, run->trig, 3, 9);
            xs.push_back(BulletAt(run->tables, 3, 9).x);
        }
        EXPECT_EQ(xs, (std::vector<int>{100 + c.speed, 100 + 2 * c.speed, 100 + 3 * c.speed}))
            << "type " << c.type;
        EXPECT_EQ(BulletAt(run->tables, 3, 9).y, 100);
    }
    auto run = NewPlayRun();
    PutBullet(run->tables, 0, 0, 15, 50, 50, 90.0f);
    for (int frame = 1; frame <= 4; ++frame) {
        MoveEnemyBullet(run->tables, run->trig, 0, 0);
        EXPECT_EQ(BulletAt(run->tables, 0, 0).y, 50 + frame);
        EXPECT_EQ(BulletAt(run->tables, 0, 0).x, 50);
    }
}

// PutBullet never writes acc_x, so a new bullet inherits whatever carry its slot already holds. At
// angle 0 the move is a whole number, so x gains exactly 2 and the 0.75 carry is left as it was.
TEST(EnemyBullets, ANewBulletKeepsTheSlotsCarry) {
    auto run = NewPlayRun();
    EnemyBulletPool& pool = *run->tables.enemy_bullets;
    pool.acc_x[2][4] = 0.75f;  // left by the slot's previous bullet
    PutBullet(run->tables, 2, 4, 1, 100, 100, 0.0f);
    MoveEnemyBullet(run->tables, run->trig, 2, 4);
    EXPECT_EQ(BulletAt(run->tables, 2, 4).x, 102);
    EXPECT_FLOAT_EQ(pool.acc_x[2][4], 0.75f);
    // At 45 degrees the carry decides on which frames x steps.
    pool.acc_x[2][5] = 0.5f;
    // Only x starts with a carry here. After one frame x has reached 102 while y, which starts
    // with no carry, has not yet stepped off 100.
    PutBullet(run->tables, 2, 5, 1, 100, 100, 45.0f);
    MoveEnemyBullet(run->tables, run->trig, 2, 5);
    EXPECT_EQ(BulletAt(run->tables, 2, 5).x, 102);  // 0.5 + 0.707 makes a step at once
    EXPECT_EQ(BulletAt(run->tables, 2, 5).y, 100);
}

// Each pair of cases differs by one pixel on one side, so the limit lies exactly between them.
// Starting at 526 moving right stays and 527 is freed; starting at -46 moving left stays and -47
// is freed; the same holds for y. A freed bullet has type 0.
TEST(EnemyBullets, RemovedOnlyBeyondTheBounds) {
    struct Case {
        std::int32_t x, y;
        float angle;
        bool stays;
    };
    const Case cases[] = {
        {526, 100, 0.0f, true},    {527, 100, 0.0f, false},   {-46, 100, 180.0f, true},
        {-47, 100, 180.0f, false}, {100, 526, 90.0f, true},   {100, 527, 90.0f, false},
        {100, -46, 270.0f, true},  {100, -47, 270.0f, false},
    };
    for (const Case& c : cases) {
        auto run = NewPlayRun();
        PutBullet(run->tables, 1, 1, 1, c.x, c.y, c.angle);
        MoveEnemyBullet(run->tables, run->trig, 1, 1);
        EXPECT_EQ(BulletAt(run->tables, 1, 1).type, c.stays ? 1 : 0) << c.x << "," << c.y;
    }
    // A bullet freed by its move is not tested: the player standing there is not hit.
    auto run = NewPlayRun();
    run->tables.player.x = 480.0f;
    run->tables.player.y = 100.0f;
    // Type 27 starts at 527, one past the right-hand limit, so its own move frees it before any
    // hit test can run.
    PutBullet(run->tables, 1, 1, 27, 527, 100, 0.0f);
    StepEnemyBullets(*run);
    EXPECT_EQ(BulletAt(run->tables, 1, 1).type, 0);
    // With no hit, invulnerability stays 0.
    EXPECT_EQ(run->tables.invulnerability, 0);
}

// An angle of 360 must index the same table entry as 0, giving the same +2 x step with no y
// change.
TEST(EnemyBullets, AFullTurnLooksUpTheFirstEntry) {
    auto run = NewPlayRun();
    PutBullet(run->tables, 0, 0, 1, 100, 100, 360.0f);
    MoveEnemyBullet(run->tables, run->trig, 0, 0);
    EXPECT_EQ(BulletAt(run->tables, 0, 0).x, 102);
    EXPECT_EQ(BulletAt(run->tables, 0, 0).y, 100);
}

// All bullets sit at (100,100), and the boundary cases show that every shape excludes its edge.
// For type 1, a player offset of (8,3) gives 64+9=73, which is under 79.21 and hits, while (8,4)
// gives 64+16=80 and misses. Type 4 is the box x in (89,111) by y in (95,105); type 5 is the box x
// in (94,105) by y in (89,110).
TEST(EnemyBullets, HitShapesAreStrict) {
    struct Case {
        std::int32_t type;
        float px, py;
        bool hit;
    };
    const Case cases[] = {
        {1, 108, 103, true},       {1, 108, 104, false},   // 73 and 80 against 79.21
        {19, 108, 103, true},      {19, 108, 104, false},  // moves and hits like type 1
        {15, 106, 103, true},      {15, 107, 100, false},  // 45 and 49 against 47.61
        {18, 100, 106.8f, true},   {18, 100, 107, false},
        {3, 111.8f, 100, true},    {3, 112, 100, false},
        {27, 126.8f, 100, true},   {27, 127, 100, false},
        {4, 89.1f, 100, true},     {4, 89, 100, false},  // x strictly inside (89, 111)
        {4, 110.9f, 104.9f, true}, {4, 111, 100, false},
        {4, 100, 95, false},       {4, 100, 105, false},
        {5, 94.1f, 89.1f, true},   {5, 94, 100, false},  // (94, 105) by (89, 110)
        {5, 104.9f, 109.9f, true}, {5, 105, 100, false},
        {5, 100, 89, false},       {5, 100, 110, false},
    };
    // A fresh run per case means invulnerability starts at 0, so a hit shows up as exactly 1.
    for (const Case& c : cases) {
        auto run = NewPlayRun();
        run->tables.player.x = c.px;
        run->tables.player.y = c.py;
        // A hit sets the bullet's type to 100, invulnerability to 1 and one Hit sound start. A
        // miss changes none of the three.
        PutBullet(run->tables, 4, 0, c.type, 100, 100, 0.0f);
        HitPlayerWithBullet(*run, 4, 0);
        EXPECT_EQ(BulletAt(run->tables, 4, 0).type, c.hit ? 100 : c.type)
            << "type " << c.type << " player " << c.px << "," << c.py;
        EXPECT_EQ(run->tables.invulnerability, c.hit ? 1 : 0);
        EXPECT_EQ(run->sounds.Starts(SoundId::Hit), c.hit ? 1 : 0);
    }
}

// Both bullets reach the player in the same pass, and both become explosions. Only the first sets
// invulnerability and starts a sound; the second bursts while the player is already invulnerable.
TEST(EnemyBullets, TwoBulletsOneHitAndExplosionsLastSixteenFrames) {
    auto run = NewPlayRun();
    run->tables.player.x = 200.0f;
    run->tables.player.y = 200.0f;
    // Both arrive on the player in the first pass (one step right).
    PutBullet(run->tables, 0, 0, 1, 198, 200, 0.0f);
    // Row 9, slot 500 is a valid position, so the pool has at least 10 rows and 501 slots per row.
    PutBullet(run->tables, 9, 500, 1, 196, 202, 0.0f);
    StepEnemyBullets(*run);
    EXPECT_EQ(BulletAt(run->tables, 0, 0).type, 100);
    EXPECT_EQ(BulletAt(run->tables, 9, 500).type, 100);
    EXPECT_EQ(run->tables.invulnerability, 1);
    EXPECT_EQ(run->sounds.Starts(SoundId::Hit), 1);
    run->tables.invulnerability = 0;  // as if vulnerable again: explosions never hit
    // The explosion type counts 101 to 115 over frames 1 to 15 and is freed to 0 on frame 16,
    // without moving from x 200.
    for (int frame = 1; frame <= 16; ++frame) {
        StepEnemyBullets(*run);
        const Bullet b = BulletAt(run->tables, 0, 0);
        EXPECT_EQ(b.type, frame == 16 ? 0 : 100 + frame) << frame;
        EXPECT_EQ(b.x, 200);  // explosions stay put
    }
    // Explosions never hit, so invulnerability is still the 0 set above.
    EXPECT_EQ(run->tables.invulnerability, 0);
    // While invulnerable a bullet still bursts, silently.
    run->tables.invulnerability = 30;
    PutBullet(run->tables, 0, 1, 1, 198, 200, 0.0f);
    StepEnemyBullets(*run);
    EXPECT_EQ(BulletAt(run->tables, 0, 1).type, 100);
    // StepEnemyBullets does not count invulnerability down: it stays at 30.
    EXPECT_EQ(run->tables.invulnerability, 30);
    EXPECT_EQ(run->sounds.Starts(SoundId::Hit), 1);
}

// With running at 0, StepEnemyBullets neither moves the bullet off 240 nor hits the player
// standing on it.
TEST(EnemyBullets, NothingMovesOrHitsBeforeTheRunStarts) {
    auto run = NewPlayRun();
    run->tables.player.running = 0;
    PutBullet(run->tables, 0, 0, 1, 240, 240, 0.0f);
    run->tables.player.x = 240.0f;
    run->tables.player.y = 240.0f;
    StepEnemyBullets(*run);
    EXPECT_EQ(BulletAt(run->tables, 0, 0).x, 240);
    EXPECT_EQ(BulletAt(run->tables, 0, 0).type, 1);
    EXPECT_EQ(run->tables.invulnerability, 0);
}

// ClearEnemyBullets empties one row. Rows 100 and -1 are out of range and are ignored. The
// type-105 explosion in row 4 survives the row-3 clear and is removed only by
// ClearAllEnemyBullets.
TEST(EnemyBullets, ClearingRemovesOneRingOrAll) {
    auto run = NewPlayRun();
    PutBullet(run->tables, 3, 999, 1, 0, 0, 0.0f);
    PutBullet(run->tables, 4, 0, 105, 0, 0, 0.0f);
    ClearEnemyBullets(*run, 3);
    ClearEnemyBullets(*run, 100);  // out of range: nothing
    ClearEnemyBullets(*run, -1);
    EXPECT_EQ(BulletAt(run->tables, 3, 999).type, 0);
    EXPECT_EQ(BulletAt(run->tables, 4, 0).type, 105);
    ClearAllEnemyBullets(run->tables);
    EXPECT_EQ(BulletAt(run->tables, 4, 0).type, 0);
}

}  // namespace
}  // namespace telvo
