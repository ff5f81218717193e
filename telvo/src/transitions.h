#pragma once
// Fades, the action a finished fade leaves pending, the one-shot delay timer, and the run tables
// they reset or start. All of it belongs to the game thread.
#include <cstdint>

#include "run_tables.h"

namespace telvo {

struct RunState;
class Graphics;

inline constexpr std::int32_t kFadeNone = 0;
inline constexpr std::int32_t kFadeStartOut = 1;
inline constexpr std::int32_t kFadeStartIn = 2;
inline constexpr std::int32_t kFading = 3;
inline constexpr std::int32_t kFadeDone = 4;

struct DelayTimer {
    std::int32_t state = 0;  // 0 idle, 1 arm, 2 running
    std::uint32_t start = 0;
    std::int32_t kind = 0;  // 4 or 5
    std::uint32_t duration = 0;
};

struct Transition {
    std::int32_t fade_state = kFadeNone;
    std::int32_t pending_action = 0;
    std::int32_t fade_left = 0;  // the source window in blackout.dds texels
    std::int32_t fade_right = 3;
    std::int32_t fade_darkening = 1;
    DelayTimer delay;
};

void ResetRunTables(RunState& run);
void StartNewRun(RunState& run);

// Step 8 of the frame: the action of a finished fade.
void RunPendingAction(RunState& run);
// Step 9: a requested fade sets its window.
void StartRequestedFade(Transition& t);
// The fade strip's window (left, 0)-(right, 31) stretched over the screen.
void DrawFadeWindow(Graphics& graphics, std::int32_t left, std::int32_t right);
// Step 10's fade: draws, then moves the window; the fade is done at its far end.
void DrawAndAdvanceFade(RunState& run);
// Step 11.
void RunDelayTimer(Transition& t, std::uint32_t frame_time);

}  // namespace telvo
