/*
 * Keeps one RunState and one frame hook in file-level globals; CurrentRun makes a run on first
 * use.
 */
#include "run_state.h"

#include <memory>

namespace telvo {

namespace {
std::unique_ptr<RunState> g_run;
FrameHook g_frame_hook;
}  // namespace

RunState& CurrentRun() {
    if (!g_run) {
        StartNewRunState();
    }
    return *g_run;
}

RunState& StartNewRunState() {
    // Replacing the pointer destroys the previous run, so references taken from it earlier dangle.
    g_run = std::make_unique<RunState>();
    return *g_run;
}

void SetFrameHook(FrameHook hook) {
    g_frame_hook = std::move(hook);
}

void CallFrameHook(RunState& run) {
    if (g_frame_hook) {
        g_frame_hook(run);
    }
}

}  // namespace telvo
