/*
 * Seeds the C runtime generator so that its next rand() is a chosen value, then checks that
 * RandomRange gives exactly each end of several ranges. It also checks that many draws from a
 * fixed seed stay inside the range.
 */
#include "framework/random_range.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/crt.h"

namespace framework {
namespace {

// Seeds the generator so that its next rand() returns value: the state after one step must
// have value in bits 16..30, so seed = (state - 2531011) * 214013^-1 (mod 2^32).
void SeedForNextRand(int value) {
    std::uint32_t inverse = 214013u;
    // Newton steps for the inverse mod 2^32: an odd number is its own inverse mod 8, so 3 bits
    // start right and each step doubles them, giving 96 after five, which covers all 32.
    for (int i = 0; i < 5; ++i) {
        inverse *= 2u - 214013u * inverse;
    }
    const std::uint32_t state = static_cast<std::uint32_t>(value) << 16;
    platform::crt::srand((state - 2531011u) * inverse);
}

TEST(FrameworkRandomRange, BothEndsAreReachable) {
    struct Case {
        int rand_value;
        float a, b, expected;
    };
    // The cases fit a + (b - a) * r / 32767: r = 16384 over 0..1 gives 0.50001526, and the
    // reversed range 5..-5 gives a at r = 0.
    const Case cases[] = {
        {0, 0.0f, 255.0f, 0.0f},          {32767, 0.0f, 255.0f, 255.0f},
        {0, 10.0f, 20.0f, 10.0f},         {32767, 10.0f, 20.0f, 20.0f},
        {0, 5.0f, -5.0f, 5.0f},           {32767, 5.0f, -5.0f, -5.0f},
        {16384, 0.0f, 1.0f, 0.50001526f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rand_value << " in " << c.a << ".." << c.b);
        SeedForNextRand(c.rand_value);
        EXPECT_FLOAT_EQ(RandomRange(c.a, c.b), c.expected);
    }
}

TEST(FrameworkRandomRange, StaysInsideTheRangeOverManyDraws) {
    // A fixed seed makes the 20000 draws the same on every run.
    platform::crt::srand(7);
    for (int i = 0; i < 20000; ++i) {
        const float v = RandomRange(10.0f, 20.0f);
        ASSERT_GE(v, 10.0f);
        ASSERT_LE(v, 20.0f);
    }
}

}  // namespace
}  // namespace framework
