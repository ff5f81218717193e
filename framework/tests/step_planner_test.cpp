#include "framework/step_planner.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace framework {
namespace {

struct PlanCase {
    std::uint32_t now;
    std::uint32_t last;
    std::uint32_t sleep_ms;
    int updates;
    std::uint32_t next_last;  // when no sleep
};

TEST(FrameworkStepPlanner, PacesSixteenMillisecondStepsWithFiveCatchUpsAtMost) {
    const PlanCase cases[] = {
        // The first pass measures from 0: always five updates, the lag dropped.
        {3'600'000, 0, 0, 5, 3'600'000},
        {1000, 985, 1, 1, 0},    // 15 ms: sleep 1, one update
        {1000, 1000, 16, 1, 0},  // nothing elapsed: sleep a whole step
        {1016, 1000, 0, 1, 1016},
        {1031, 1000, 0, 1, 1016},  // the 15 ms remainder counts toward the next pass
        {1032, 1000, 0, 2, 1032},
        {1079, 1000, 0, 4, 1064},
        {1080, 1000, 0, 5, 1080},  // exactly five steps keep the arithmetic
        {1095, 1000, 0, 5, 1080},
        {1096, 1000, 0, 5, 1096},  // six steps: five run, the rest is dropped
        {5000, 1000, 0, 5, 5000},
        // The clock wraps: 4 ms after the wrap is 20 ms after 0xFFFFFFF0.
        {4, 0xFFFFFFF0u, 0, 1, 0},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "now " << c.now << " last " << c.last);
        const StepPlan plan = PlanSteps(c.now, c.last);
        EXPECT_EQ(plan.sleep_ms, c.sleep_ms);
        EXPECT_EQ(plan.updates, c.updates);
        if (c.sleep_ms == 0) {
            EXPECT_EQ(plan.next_last_step, c.next_last);
        }
    }
}

}  // namespace
}  // namespace framework
