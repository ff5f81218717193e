#pragma once
// The game's sprite: a new sprite's angle is 225, and a square sprite treats 225 as upright, so
// any other angle turns it by (angle - 225) degrees. Sprites that are not square keep the
// framework's rule.
#include "framework/sprite.h"

namespace virek {

inline constexpr std::int32_t kUprightAngle = 225;

class VirekSprite : public framework::Sprite {
  public:
    // White, alpha 255, scale 1.0, angle 225.
    void Reset() override;
    framework::QuadCorners ComputeCorners(float x, float y, float w, float h) const override;
};

// The corners of a w x h square turned so that angle 225 is upright: on the circle of radius
// sqrt(w^2 + h^2) / 2 about the centre at angle, angle + 90, angle + 180 and angle + 270
// degrees, single precision.
framework::QuadCorners SquareCornersFromAngle(float x, float y, float w, float h,
                                              std::int32_t angle_degrees);

}  // namespace virek
