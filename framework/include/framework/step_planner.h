#pragma once
// The pacing rule of the frame loop: 16 ms steps, at most five catch-up updates per drawn frame.
#include <cstdint>

namespace framework {

inline constexpr std::uint32_t kStepMs = 16;
inline constexpr int kMaxStepsPerPass = 5;

struct StepPlan {
    // Sleep this long first (1..16 ms), then read the clock again as the new last-step time.
    std::uint32_t sleep_ms = 0;
    int updates = 0;
    // The new last-step time when sleep_ms is 0: the time actually spent, so that an unspent
    // remainder counts toward the next pass; now itself when the lag beyond five steps is dropped.
    std::uint32_t next_last_step = 0;
};

// now and last_step are 32-bit millisecond times; their difference wraps like the clock.
StepPlan PlanSteps(std::uint32_t now, std::uint32_t last_step);

}  // namespace framework
