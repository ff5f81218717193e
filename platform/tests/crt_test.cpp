/*
 * Tests the CRT-style rand: seed 1 gives a fixed sequence, and reseeding with the same value
 * replays the same values, each within 0 to kRandMax.
 */
#include "platform/crt.h"

#include <gtest/gtest.h>

namespace {

TEST(CrtRand, DefaultSeedGivesTheClassicSequence) {
    platform::crt::srand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected) {
        EXPECT_EQ(platform::crt::rand(), value);
    }
}

TEST(CrtRand, ReseedingRestartsTheSequenceAndStaysInRange) {
    platform::crt::srand(12345);
    int first[8];
    for (int& v : first) {
        v = platform::crt::rand();
        EXPECT_GE(v, 0);
        EXPECT_LE(v, platform::crt::kRandMax);
    }
    // The same seed must replay all eight values in order.
    platform::crt::srand(12345);
    for (int v : first) {
        EXPECT_EQ(platform::crt::rand(), v);
    }
}

}  // namespace
