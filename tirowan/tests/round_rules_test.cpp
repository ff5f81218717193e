// Score arithmetic of a round: combo multiplier, panel count-up, result bonuses.
#include "round_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace tirowan {
namespace {

TEST(RoundRules, ComboMultipliesByTensIncludingThisStepsKills) {
    struct Case {
        int points, combo, credited;
    };
    // The multiplier is one plus the combo divided by ten, rounded down: 9 still gives 1, 27 gives
    // 3 so 300 becomes 900, and 40 gives 5 so 150 becomes 750.
    const Case cases[] = {{300, 9, 300}, {300, 10, 600}, {300, 27, 900},
                          {100, 1, 100}, {150, 40, 750}, {0, 50, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(CreditedPoints(c.points, c.combo), c.credited) << c.points << " at " << c.combo;
    }
}

// Drains the amount by CountUpStep; the 1000-step cap ends the loop if a step is zero or too
// small, and the check below fails if the steps overshoot or stop short.
std::vector<int> CountUp(int pending) {
    std::vector<int> steps;
    while (pending > 0 && steps.size() < 1000) {
        const int step = CountUpStep(pending);
        steps.push_back(step);
        pending -= step;
    }
    EXPECT_EQ(pending, 0);
    return steps;
}

TEST(RoundRules, CountUpTakesTheLeadingPowerOfTenBelowThePendingAmount) {
    // 10 goes in a single step of 10, while 100 takes ten steps of 10, so the step is the power of
    // ten strictly below the amount but never under 10.
    EXPECT_EQ(CountUp(10), std::vector<int>({10}));
    EXPECT_EQ(CountUp(100), std::vector<int>(10, 10));

    // 1000 is not below 1000, so nine steps of 100 bring it to 100, where the step drops to 10 for
    // the last ten.
    std::vector<int> expected(9, 100);
    expected.insert(expected.end(), 10, 10);
    EXPECT_EQ(CountUp(1000), expected);

    // 1500: one step of 1000, four of 100, ten of 10.
    const std::vector<int> steps = CountUp(1500);
    ASSERT_EQ(steps.size(), 15u);
    EXPECT_EQ(steps[0], 1000);
    EXPECT_EQ(steps[1], 100);
    EXPECT_EQ(steps[4], 100);
    EXPECT_EQ(steps[5], 10);
}

TEST(RoundRules, ClearBonusOnlyForTimeOver) {
    // The bonus is 50000 plus 1000 per unit of the first argument: 37.0 gives 50000 + 37000.
    EXPECT_EQ(ClearBonus(37.0, EndState::TimeOver), 87000);
    EXPECT_EQ(ClearBonus(100.0, EndState::TimeOver), 150000);
    EXPECT_EQ(ClearBonus(0.0, EndState::TimeOver), 50000);
    // GameOver earns nothing, even where TimeOver would still earn the 50000 base.
    EXPECT_EQ(ClearBonus(0.0, EndState::GameOver), 0);
    EXPECT_EQ(ComboBonus(0), 0);
    // 1000 per combo: 25 gives 25000.
    EXPECT_EQ(ComboBonus(25), 25000);
}

}  // namespace
}  // namespace tirowan
