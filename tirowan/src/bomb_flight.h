#pragma once
// The bomb's grab, drag and spring flight, one 16 ms step at a time.
#include "pointer_sample.h"

namespace tirowan {

inline constexpr double kBombGrabRadius = 32.0;
inline constexpr double kBombRadius = 32.0;
inline constexpr double kSpringCentreX = 320.0;
inline constexpr double kSpringCentreY = 240.0;
// Single-precision constants widened to double, as the bomb has always used them.
inline constexpr double kBrakeStart = static_cast<double>(0.1f);
inline constexpr double kBrakeGrowth = static_cast<double>(0.08f);

struct BombState {
    double x = kSpringCentreX;
    double y = kSpringCentreY;
    double vx = 0.0;
    double vy = 0.0;
    double radius = kBombRadius;
    int grabbed = 0;
    int flying = 0;
    // Pointer minus centre at the moment of the grab.
    double grab_dx = 0.0;
    double grab_dy = 0.0;
    // Weakens the pull while the bomb moves outward; grows with every braked step.
    double brake = kBrakeStart;
};

// Resting at (x, y): no velocity, not held, not flying.
void ResetBomb(BombState& bomb, int x, int y);

// One step: grab, drag, release, then one flight step when the bomb is loose and flying.
void StepBomb(BombState& bomb, const PointerSample& pointer);

// The spring and wall part of a step, for a bomb that is flying and not held.
void FlyBomb(BombState& bomb);

}  // namespace tirowan
