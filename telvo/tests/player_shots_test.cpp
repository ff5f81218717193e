/*
 * Checks the player's shot table against the shot functions. WriteShot fills the next slot of a
 * ring and returns that slot. MovePlayerShot moves one slot by its type and angle and removes it
 * beyond the area. HitEnemiesWithShot tests one slot against the enemy table and applies damage,
 * and StepPlayerShots advances every slot for a frame. Each case builds a fresh run with
 * NewPlayRun and writes enemies and shots straight into its tables, so nothing carries between
 * cases; a fresh run's first write lands in slot 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play_fixture.h"
#include "player_shots.h"
#include "shot_tables.h"

namespace telvo {
namespace {

using testing::NewPlayRun;
using testing::PutEnemy;

// One frame's change in the shot's whole-pixel position; a fraction that does not yet make a pixel
// shows up as a later step.
struct Step {
    std::int32_t dx, dy;
};

// The fresh run puts the shot in slot 0, which is why positions are read from index 0 while the
// returned slot is moved.
std::vector<Step> Moves(std::int32_t type, std::int32_t angle, int frames) {
    auto run = NewPlayRun();
    RunTables& t = run->tables;
    const int slot = WriteShot(t, type, 240.0f, 240.0f, angle);
    std::vector<Step> steps;
    for (int i = 0; i < frames; ++i) {
        const std::int32_t x = t.shots.x[0];
        const std::int32_t y = t.shots.y[0];
        MovePlayerShot(t, run->trig, slot);
        steps.push_back({t.shots.x[0] - x, t.shots.y[0] - y});
    }
    return steps;
}

// Lets MotionByType compare whole step vectors, so a case fails on any differing frame or on a
// different number of frames.
bool operator==(const Step& a, const Step& b) {
    return a.dx == b.dx && a.dy == b.dy;
}

// y's carry is x's remainder less y's whole part, so straight shots step every second frame.
TEST(PlayerShots, MotionByType) {
    // Each case lists the expected steps frame by frame: vulcan up (type 15) goes -12 and then 0,
    // the 12 px every second frame that the render test relies on, while types 7 and 100 never
    // move.
    struct Case {
        std::string name;
        std::int32_t type, angle;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"flame up", 1, 270, {{0, -10}, {0, 0}, {0, -10}, {0, 0}}},
        {"fireball", 4, 270, {{0, -8}, {0, 0}, {0, -8}}},
        {"pellet", 5, 270, {{0, -14}, {0, 0}, {0, -14}}},
        {"blade at 240", 12, 240, {{-8, -12}, {-8, 0}, {-8, -12}, {-8, 0}}},
        {"vulcan up", 15, 270, {{0, -12}, {0, 0}}},
        {"handgun", 24, 270, {{0, -20}, {0, 0}, {0, -20}}},
        {"slash stays", 7, 270, {{0, 0}, {0, 0}}},
        {"spark stays", 100, 270, {{0, 0}}},
    };
    for (const Case& c : cases) {
        const std::vector<Step> got = Moves(c.type, c.angle, static_cast<int>(c.steps.size()));
        EXPECT_TRUE(got == c.steps) << c.name;
    }
}

// One step of 20 decides each pair: y -28 ends at -48 and stays, y -29 ends at -49 and is removed,
// and 508 ends at 528 and stays while 509 goes. The x cases match, so a shot is kept from -48 to
// 528 after its move on both axes.
TEST(PlayerShots, RemovedBeyondTheArea) {
    struct Case {
        std::int32_t x, y, angle;
        bool stays;
    };
    // A type-24 shot moves 20 a step along its axis.
    const Case cases[] = {
        {240, -28, 270, true}, {240, -29, 270, false}, {240, 508, 90, true}, {240, 509, 90, false},
        {-28, 100, 180, true}, {-29, 100, 180, false}, {508, 100, 0, true},  {509, 100, 0, false},
    };
    // A fresh run per case puts the shot in slot 0, the slot MovePlayerShot is given.
    for (const Case& c : cases) {
        auto run = NewPlayRun();
        RunTables& t = run->tables;
        WriteShot(t, 24, static_cast<float>(c.x), static_cast<float>(c.y), c.angle);
        MovePlayerShot(t, run->trig, 0);
        EXPECT_EQ(t.shots.type[0], c.stays ? 24 : 0) << c.x << "," << c.y << " at " << c.angle;
    }
}

// The ring writes at write_index and wraps from 999 to 0, overwriting even a live spark. It leaves
// acc_y alone, so the 0.5 carry set before the write survives.
TEST(PlayerShots, RingOverwritesTheOldestAndKeepsItsCarry) {
    auto run = NewPlayRun();
    RunTables& t = run->tables;
    t.shots.write_index = 999;
    t.shots.acc_y[999] = 0.5f;
    t.shots.type[0] = 105;
    EXPECT_EQ(WriteShot(t, 1, 10.7f, -3.9f, 270), 999);
    EXPECT_EQ(WriteShot(t, 2, 0, 0, 255), 0);  // the spark in slot 0 is replaced
    EXPECT_EQ(t.shots.write_index, 1);
    EXPECT_EQ(t.shots.x[999], 10);
    EXPECT_EQ(t.shots.y[999], -3);  // truncated toward zero
    EXPECT_EQ(t.shots.acc_y[999], 0.5f);
    EXPECT_EQ(t.shots.type[0], 2);
}

// Every box is tested strictly: a shot whose edge touches the enemy's edge misses.
TEST(PlayerShots, EnemyBoxesAreStrict) {
    // hp is the enemy's full health; a hit must take exactly the pellet's damage of 2 from it.
    struct Case {
        std::int32_t type, hp;
        HitBox box;  // relative to the enemy at (200, 200)
    };
    const Case cases[] = {
        {1, 25, {-9, -16, 9, 16}},      {2, 60, {-9, -17, 9, 16}},
        {3, 75, {-9, -16, 9, 16}},      {4, 40, {-15, -17, 9, 23}},
        {5, 1500, {-35, -16, 29, 16}},  {6, 3000, {-35, -16, 29, 16}},
        {7, 38, {-30, -32, 9, 23}},     {8, 82, {-39, -23, 9, 23}},
        {9, 32, {-10, -24, 10, 23}},    {10, 46, {-16, -24, 10, 23}},
        {15, 50, {-39, -23, 9, 22}},    {16, 80, {-10, -23, 9, 51}},
        {17, 40, {-14, -30, 13, 23}},   {19, 400, {-15, -21, 9, 23}},
        {20, 800, {-51, -23, 9, 22}},   {22, 3000, {-14, -22, 13, 22}},
        {23, 4000, {-14, -22, 13, 22}}, {47, 3000, {-39, -22, 39, 22}},
        {48, 3000, {-39, -22, 39, 22}}, {49, 5000, {-39, -22, 39, 22}},
        {68, 50, {-9, -23, 39, 22}},    {69, 80, {-9, -23, 10, 51}},
    };
    // A pellet's box is 4 either side of it.
    struct Probe {
        int x, y;
        bool hit;
    };
    // The probes sit 4 and 3 px outside each edge on the box's midline. At 4 the pellet's edge
    // lands on the enemy's edge and must miss; at 3 they overlap by a pixel and must hit. For type
    // 1 the left edge is 191: x 187 puts the pellet's edge on 191 and misses, while x 188 hits.
    for (const Case& c : cases) {
        const HitBox& b = c.box;
        // Integer division rounds toward zero, so type 4's box (-15, -17, 9, 23) gives mid_x 197
        // and mid_y 203.
        const int mid_x = 200 + (b.left + b.right) / 2;
        const int mid_y = 200 + (b.top + b.bottom) / 2;
        const Probe probes[] = {
            {200 + b.left - 4, mid_y, false},   {200 + b.left - 3, mid_y, true},
            {200 + b.right + 4, mid_y, false},  {200 + b.right + 3, mid_y, true},
            {mid_x, 200 + b.top - 4, false},    {mid_x, 200 + b.top - 3, true},
            {mid_x, 200 + b.bottom + 4, false}, {mid_x, 200 + b.bottom + 3, true},
        };
        for (const Probe& p : probes) {
            auto run = NewPlayRun();
            RunTables& t = run->tables;
            PutEnemy(t, 30, c.type, c.hp, 200, 200);
            WriteShot(t, 5, static_cast<float>(p.x), static_cast<float>(p.y), 270);
            HitEnemiesWithShot(t, 0);
            EXPECT_EQ(t.enemies.hp[30], p.hit ? c.hp - 2 : c.hp)
                << "enemy " << c.type << " probe " << p.x << "," << p.y;
            // A non-Zadu shot that hits becomes a spark (type 100) in its own slot; a miss leaves
            // the pellet at type 5.
            EXPECT_EQ(t.shots.type[0], p.hit ? 100 : 5);
        }
    }
}

// Slot 2 holds an emitter kind, a slot with no health left or an empty slot; none loses health,
// and the shot over it stays a plain type 1.
TEST(PlayerShots, UnhittableKindsAndDeadSlots) {
    struct Case {
        std::string name;
        std::int32_t type, hp;
    };
    const Case cases[] = {
        {"stage 1 emitter", 5, 999}, {"emitter 64", 64, 9999}, {"emitter 65", 65, 9999},
        {"emitter 66", 66, 9999},    {"emitter 67", 67, 9999}, {"dying", 1, 0},
        {"exploding", 1, -5003},     {"empty", 0, 25},
    };
    for (const Case& c : cases) {
        auto run = NewPlayRun();
        RunTables& t = run->tables;
        PutEnemy(t, 1, 22, 3000, 480, 480);  // a boss in the slot before: its box is not reused
        PutEnemy(t, 2, c.type, c.hp, 500, 500);
        WriteShot(t, 1, 500.0f, 500.0f, 270);
        WriteShot(t, 1, 480.0f, 480.0f, 270);
        HitEnemiesWithShot(t, 0);
        EXPECT_EQ(t.enemies.hp[2], c.hp) << c.name;
        EXPECT_EQ(t.shots.type[0], 1) << c.name;
        // The boss in slot 1 is still hit afterwards, for type 1's damage of 7.
        HitEnemiesWithShot(t, 1);
        EXPECT_EQ(t.enemies.hp[2], c.hp) << c.name;
        EXPECT_EQ(t.enemies.hp[1], 3000 - 7) << c.name;
    }
}

// The shot overlaps enemies in slots 3 and 60, and both lose its damage, so the search goes on
// after the first hit.
TEST(PlayerShots, DamageByTypeAndOneShotHurtsEveryEnemyItOverlaps) {
    struct Case {
        std::int32_t type, damage;
    };
    const Case cases[] = {{1, 7},  {2, 5},  {3, 5},  {5, 2},  {7, 2},  {8, 1},  {9, 1},
                          {10, 1}, {12, 1}, {15, 1}, {16, 1}, {17, 1}, {18, 1}, {19, 1},
                          {20, 1}, {21, 1}, {22, 1}, {23, 1}, {24, 7}};
    for (const Case& c : cases) {
        auto run = NewPlayRun();
        RunTables& t = run->tables;
        PutEnemy(t, 3, 1, 25, 200, 200);
        PutEnemy(t, 60, 3, 75, 202, 204);
        WriteShot(t, c.type, 200.0f, 200.0f, 270);
        HitEnemiesWithShot(t, 0);
        EXPECT_EQ(t.enemies.hp[3], 25 - c.damage) << "shot " << c.type;
        EXPECT_EQ(t.enemies.hp[60], 75 - c.damage) << "shot " << c.type;
        // Types 7 to 10 are Zadu's: the shot is removed and a single spark is written through the
        // ring, moving write_index to 2, even with two enemies hit. Other types become the spark
        // in place and leave write_index at 1.
        const bool zadu = c.type >= 7 && c.type <= 10;
        // Zadu's shot is gone and its spark takes the ring's next slot.
        EXPECT_EQ(t.shots.type[0], zadu ? 0 : 100) << "shot " << c.type;
        EXPECT_EQ(t.shots.type[1], zadu ? 100 : 0) << "shot " << c.type;
        EXPECT_EQ(t.shots.write_index, zadu ? 2 : 1);
    }
    // The fireball passes through.
    auto run = NewPlayRun();
    PutEnemy(run->tables, 3, 1, 25, 200, 200);
    WriteShot(run->tables, 4, 200.0f, 200.0f, 270);
    HitEnemiesWithShot(run->tables, 0);
    // The fireball (type 4), left out of the table, neither hurts the enemy nor becomes a spark.
    EXPECT_EQ(run->tables.enemies.hp[3], 25);
    EXPECT_EQ(run->tables.shots.type[0], 4);
}

// Both Zadu shots are gone after their check, the miss too, and the hit writes a spark carrying
// position (300, 300) and angle 270.
TEST(PlayerShots, ZaduShotsLiveOneFrameAndSparksReplaceTheNextSlot) {
    auto run = NewPlayRun(kZadu);
    RunTables& t = run->tables;
    WriteShot(t, 7, 100.0f, 100.0f, 270);  // misses
    WriteShot(t, 8, 300.0f, 300.0f, 270);  // hits
    WriteShot(t, 12, 50.0f, 50.0f, 270);   // a shot in the slot the spark will take
    // Three writes left write_index at 3; setting it back to 2 makes the spark's slot the one
    // holding the type-12 shot.
    t.shots.write_index = 2;
    PutEnemy(t, 0, 1, 25, 300, 300);
    HitEnemiesWithShot(t, 0);
    HitEnemiesWithShot(t, 1);
    EXPECT_EQ(t.shots.type[0], 0);
    EXPECT_EQ(t.shots.type[1], 0);
    EXPECT_EQ(t.shots.type[2], 100);
    EXPECT_EQ(t.shots.x[2], 300);
    EXPECT_EQ(t.shots.y[2], 300);
    EXPECT_EQ(t.shots.angle[2], 270);
}

// A type-1 enemy (32 tall) straight above Zadu takes every shot of the column it overlaps.
TEST(PlayerShots, ZaduColumnsHitWithEveryOverlappingShot) {
    struct Case {
        std::int32_t enemy_y;
        int shots;
    };
    // An enemy at y 106 overlaps one more shot of the column than an enemy at y 100.
    for (const Case c : {Case{100, 4}, Case{106, 5}}) {
        auto run = NewPlayRun(kZadu);
        RunTables& t = run->tables;
        t.player.x = 200.0f;
        t.player.y = 240.0f;
        PutEnemy(t, 0, 1, 500, 200, c.enemy_y);
        for (std::int32_t type = 7; type <= 10; ++type) {
            // first and last bracket this type's slots; the 84 writes of a case never reach the
            // wrap at 999.
            const int first = t.shots.write_index;
            // Writes 21 shots 12 px apart, from y 212 up to y -28, straight above the player.
            for (int k = 0; 240 - 18 - k > -24; k += 12) {
                WriteShot(t, type, 200.0f, static_cast<float>(240 - 28 - k), 270);
            }
            const int last = t.shots.write_index;
            const std::int32_t before = t.enemies.hp[0];
            for (int s = first; s < last; ++s) {
                HitEnemiesWithShot(t, s);
            }
            const int damage = type == 7 ? 2 : 1;
            // Every overlapping shot lands: for the enemy at y 106, type 7 takes 5 × 2 = 10.
            EXPECT_EQ(before - t.enemies.hp[0], c.shots * damage)
                << "type " << type << " enemy at " << c.enemy_y;
        }
    }
}

// Each StepPlayerShots moves a spark 1 px left and one animation frame on, 101 to 109. The tenth
// step clears the type to 0 while x still reads 190.
TEST(PlayerShots, SparksAnimateTenFramesDriftingLeft) {
    auto run = NewPlayRun();
    RunTables& t = run->tables;
    WriteShot(t, 100, 200.0f, 200.0f, 270);
    for (int frame = 1; frame <= 10; ++frame) {
        StepPlayerShots(*run);
        EXPECT_EQ(t.shots.type[0], frame == 10 ? 0 : 100 + frame);
        EXPECT_EQ(t.shots.x[0], 200 - frame);
    }
    // Before the run starts the loop does not run at all.
    t.player.running = 0;
    WriteShot(t, 1, 200.0f, 200.0f, 270);
    // Type 1 steps -10 on its first move in MotionByType, so an unchanged y 200 shows that nothing
    // was moved.
    StepPlayerShots(*run);
    EXPECT_EQ(t.shots.y[1], 200);
}

}  // namespace
}  // namespace telvo
