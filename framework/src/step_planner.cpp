/*
 * Splits the time since the last fixed step into a count of updates to run, a sleep when no whole
 * step has passed yet, and the next base for the step clock.
 */
#include "framework/step_planner.h"

namespace framework {

StepPlan PlanSteps(std::uint32_t now, std::uint32_t last_step) {
    const std::uint32_t elapsed = now - last_step;  // unsigned: wraps with the clock
    const std::uint32_t steps = elapsed / kStepMs;
    StepPlan plan;
    if (steps == 0) {
        plan.sleep_ms = kStepMs - elapsed;
        plan.updates = 1;
    } else if (steps > static_cast<std::uint32_t>(kMaxStepsPerPass)) {
        plan.updates = kMaxStepsPerPass;
        // Beyond the cap, the backlog is dropped.
        plan.next_last_step = now;
    } else {
        plan.updates = static_cast<int>(steps);
        plan.next_last_step = last_step + kStepMs * steps;
    }
    return plan;
}

}  // namespace framework
