#pragma once

namespace tirowan {

// The mouse as one game step sees it: position in the window's client pixels (not clamped) and
// the left button's current state.
struct PointerSample {
    double x = 0.0;
    double y = 0.0;
    bool left_down = false;
};

}  // namespace tirowan
