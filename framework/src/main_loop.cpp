/*
 * Runs the game's frame loop until an update asks to quit, the window's quit flag is set or Escape
 * is held. Each pass either dispatches one pending window message or, when the queue is empty,
 * asks PlanSteps how long to sleep and how many updates to run, runs them and draws once. The 1 ms
 * timer resolution requested at the start is given back when the loop ends.
 */
#include "framework/main_loop.h"

#include "framework/app_window.h"
#include "framework/step_planner.h"
#include "platform/clock.h"
#include "platform/crt.h"
#include "platform/keys.h"
#include "platform/message.h"

namespace framework {
namespace {

// Runs the planned updates and the draw; false when an update asked to quit.
bool RunSteps(LoopClient& client, int updates) {
    // An update that asks to quit skips the remaining updates and the draw.
    for (int i = 0; i < updates; ++i) {
        if (client.Update() != 0) {
            return false;
        }
    }
    client.Draw();
    return true;
}

}  // namespace

void MainLoop(LoopClient& client, const LoopOptions& options) {
    // Timer resolution of 1 ms, so Sleep and GetTime are fine enough for 16 ms steps.
    platform::TimeBeginPeriod(1);
    if (options.seed_random) {
        platform::crt::srand(platform::GetTime());
    }
    // Starting at 0 makes the first plan see the whole clock value as lag, which the plan caps at
    // five updates.
    std::uint32_t last_step = 0;
    bool running = true;
    while (running && !IsQuitFlagSet()) {
        platform::Message msg;
        if (platform::PeekMessage(&msg, nullptr, 0, 0, platform::kPmRemove)) {
            platform::TranslateMessage(&msg);
            platform::DispatchMessage(&msg);
        } else {
            std::uint32_t now = platform::GetTime();
            const StepPlan plan = PlanSteps(now, last_step);
            if (plan.sleep_ms != 0) {
                platform::Sleep(plan.sleep_ms);
                // After the sleep the clock is read again, and that reading becomes the new
                // last-step time.
                now = platform::GetTime();
            } else {
                now = plan.next_last_step;
            }
            if (!RunSteps(client, plan.updates)) {
                running = false;
            }
            // Also updated when quitting; the loop then stops at its next check.
            last_step = now;
        }
        // The held bit of the key state as of the last key message.
        if ((static_cast<std::uint16_t>(platform::GetKeyState(platform::kVkEscape)) & 0x8000u) !=
            0) {
            running = false;
        }
    }
    platform::TimeEndPeriod(1);
}

}  // namespace framework
