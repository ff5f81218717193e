// The time bands of the spawn schedule and what a roll brings.
#include "spawn_schedule.h"

#include <gtest/gtest.h>

namespace tirowan {
namespace {

TEST(SpawnSchedule, BandsBySecondsLeft) {
    struct Case {
        int t;
        char band;
        int period;
    };
    // Six bands cover 180 down to 0 seconds left, each closed at both ends. A holds 180 to 150, B
    // through E each hold thirty values, and F holds 29 to 0. The period is 60 in A, 50 in B to E
    // and 40 in F.
    const Case cases[] = {{180, 'A', 60}, {150, 'A', 60}, {149, 'B', 50}, {120, 'B', 50},
                          {119, 'C', 50}, {90, 'C', 50},  {89, 'D', 50},  {60, 'D', 50},
                          {59, 'E', 50},  {30, 'E', 50},  {29, 'F', 40},  {0, 'F', 40}};
    for (const Case& c : cases) {
        const SpawnBand* band = SpawnBandFor(c.t);
        ASSERT_NE(band, nullptr) << c.t;
        EXPECT_EQ(band->name, c.band) << c.t;
        EXPECT_EQ(band->period, c.period) << c.t;
    }
    // Values outside 0 to 180 fall in no band and give null.
    EXPECT_EQ(SpawnBandFor(181), nullptr);
    EXPECT_EQ(SpawnBandFor(-1), nullptr);
}

TEST(SpawnSchedule, EveryRollSpawnsAndOnlyBandBZeroSpawnsTwo) {
    // One time from each band, A through F in order.
    for (int t : {180, 140, 100, 70, 40, 10}) {
        const SpawnBand* band = SpawnBandFor(t);
        for (int r = 0; r < 10; ++r) {
            // Each band has ten rolls of one enemy, except that roll 0 of band B brings two.
            const int expected = (band->name == 'B' && r == 0) ? 2 : 1;
            EXPECT_EQ(band->rolls[r].count, expected) << band->name << r;
        }
    }
    // The pair in band B lists Enemy04 before Enemy03.
    const SpawnRoll& pair = SpawnBandFor(140)->rolls[0];
    EXPECT_EQ(pair.kinds[0], EnemyKind::Enemy04);
    EXPECT_EQ(pair.kinds[1], EnemyKind::Enemy03);
}

TEST(SpawnSchedule, BandFBringsABigEnemyThreeRollsInTen) {
    int big = 0;
    for (const SpawnRoll& roll : SpawnBandFor(15)->rolls) {
        // Only a roll's first kind is checked. A spawn margin of 128 marks a big enemy, and 64 an
        // ordinary one.
        if (SpawnMarginOf(roll.kinds[0]) == 128) {
            ++big;
        }
    }
    EXPECT_EQ(big, 3);
    EXPECT_EQ(SpawnMarginOf(EnemyKind::BigEnemy02), 128);
    EXPECT_EQ(SpawnMarginOf(EnemyKind::Enemy05), 64);
}

}  // namespace
}  // namespace tirowan
