/*
 * VirekSprite restores angle 225 on Reset and picks corners in one of three ways: axis-aligned at
 * 225, a turned square through SquareCornersFromAngle, or the framework's rule for other shapes.
 */
#include "virek_sprite.h"

#include <cmath>

namespace virek {

void VirekSprite::Reset() {
    framework::Sprite::Reset();
    SetAngleValue(kUprightAngle);
}

framework::QuadCorners VirekSprite::ComputeCorners(float x, float y, float w, float h) const {
    // At exactly 225, corners come without trigonometry.
    if (Angle() == kUprightAngle) {
        return framework::AxisAlignedCorners(x, y, w, h);
    }
    if (w == h) {
        return SquareCornersFromAngle(x, y, w, h, Angle());
    }
    return framework::Sprite::ComputeCorners(x, y, w, h);
}

framework::QuadCorners SquareCornersFromAngle(float x, float y, float w, float h,
                                              std::int32_t angle_degrees) {
    const float cx = x + w * 0.5f;
    const float cy = y + h * 0.5f;
    // r is half the diagonal. At angle 225 the first corner is (cx - w/2, cy - h/2), which is (x,
    // y), and each further corner lies 90 degrees on.
    const float r = std::sqrt(w * w + h * h) * 0.5f;
    framework::QuadCorners corners{};
    for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(angle_degrees + 90 * i) * framework::kDegreesToRadians;
        corners[i] = {cx + r * std::cos(a), cy + r * std::sin(a)};
    }
    return corners;
}

}  // namespace virek
