#include <gtest/gtest.h>

#include <cmath>

#include "key_latch.h"
#include "trig_tables.h"

namespace telvo {
namespace {

TEST(TrigTables, EighthDegreeSteps) {
    static TrigTables tables;
    FillTrigTables(tables);
    struct Case {
        int index;
        double degrees;
    };
    for (const Case c :
         {Case{0, 0.0}, Case{1, 0.125}, Case{720, 90.0}, Case{1440, 180.0}, Case{2879, 359.875}}) {
        const double radians = c.degrees * 3.1415926535 / 180.0;
        EXPECT_EQ(tables.sin[c.index], static_cast<float>(std::sin(radians))) << c.index;
        EXPECT_EQ(tables.cos[c.index], static_cast<float>(std::cos(radians))) << c.index;
    }
    EXPECT_EQ(tables.sin[0], 0.0f);
    EXPECT_EQ(tables.cos[0], 1.0f);
    EXPECT_NEAR(tables.sin[720], 1.0f, 1e-7f);
    EXPECT_NEAR(tables.cos[720], 0.0f, 1e-7f);
    EXPECT_LT(tables.sin[2879], 0.0f);  // just short of a full turn: y points up a little
}

// One poll with only `key` down (or none).
void Poll(KeyLatch& latch, int down_virtual_key) {
    std::uint8_t state[256] = {};
    if (down_virtual_key != 0) {
        state[down_virtual_key] = 0x80;
    }
    UpdateLatches(latch, state);
}

TEST(KeyLatch, OnePressPerHoldWhateverTheGameThreadWrote) {
    struct Step {
        int down;           // virtual key held at this poll, 0 for none
        int game_sets;      // the game thread's value written before the poll, -1 none
        std::int32_t want;  // Z latch after the poll
    };
    const Step steps[] = {
        {'Z', -1, 1}, {'Z', -1, 1},  // held: still the one press
        {'Z', 2, 2},  {'Z', -1, 2},  // handled: no new press while held
        {0, -1, 0},   {'Z', -1, 1},  // released and pressed again
        {'Z', 3, 3},  {'Z', 4, 4},   // bomb handling values are kept while held
        {0, -1, 0},
    };
    KeyLatch latch;
    int n = 0;
    for (const Step& s : steps) {
        if (s.game_sets >= 0) {
            latch.Set(kLatchZ, s.game_sets);
        }
        Poll(latch, s.down);
        EXPECT_EQ(latch.Get(kLatchZ), s.want) << "step " << n;
        ++n;
    }
}

TEST(KeyLatch, EachLatchFollowsItsOwnKey) {
    for (int key = 0; key < kLatchCount; ++key) {
        KeyLatch latch;
        Poll(latch, kLatchVirtualKeys[static_cast<std::size_t>(key)]);
        for (int other = 0; other < kLatchCount; ++other) {
            EXPECT_EQ(latch.Get(static_cast<LatchKey>(other)), other == key ? 1 : 0)
                << "key " << key << " latch " << other;
        }
    }
}

TEST(KeyLatch, TakeTurnsOnlyAPressIntoHandled) {
    KeyLatch latch;
    EXPECT_FALSE(latch.Take(kLatchZ));
    latch.Set(kLatchZ, kLatchPressed);
    latch.Set(kLatchX, 3);
    latch.HandleAllPressed();
    EXPECT_EQ(latch.Get(kLatchZ), kLatchHandled);
    EXPECT_EQ(latch.Get(kLatchX), 3);
    EXPECT_EQ(latch.Get(kLatchUp), 0);
}

}  // namespace
}  // namespace telvo
