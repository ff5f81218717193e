#include "framework/quad_geometry.h"

#include <cmath>

namespace framework {
namespace {

// r and the corner angle phi of a w x h rectangle, and the corners about (cx, cy) turned by
// theta. Real is float or double: the precision of every intermediate.
template <typename Real>
QuadCorners Rotate(Real x, Real y, Real w, Real h, int angle_degrees, Real degrees_to_radians,
                   Real pi) {
    const Real half_w = w * Real(0.5);
    const Real half_h = h * Real(0.5);
    const Real cx = x + half_w;
    const Real cy = y + half_h;
    const Real r = std::sqrt(w * w + h * h) * Real(0.5);
    // A zero-sized rectangle would give atan(0 / 0); its corners all sit on the centre anyway.
    const Real phi =
        (half_w == Real(0) && half_h == Real(0)) ? Real(0) : std::atan(half_h / half_w);
    const Real theta = static_cast<Real>(angle_degrees) * degrees_to_radians;
    const Real alphas[4] = {theta + pi + phi, theta - phi, theta + phi, theta + pi - phi};
    QuadCorners corners{};
    for (int i = 0; i < 4; ++i) {
        const Real cx_i = cx + r * std::cos(alphas[i]);
        const Real cy_i = cy + r * std::sin(alphas[i]);
        corners[i] = {static_cast<float>(cx_i), static_cast<float>(cy_i)};
    }
    return corners;
}

}  // namespace

QuadCorners AxisAlignedCorners(float x, float y, float w, float h) {
    return {{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}};
}

QuadCorners RotatedCorners(float x, float y, float w, float h, int angle_degrees) {
    return Rotate<float>(x, y, w, h, angle_degrees, kDegreesToRadians, kPi);
}

QuadCorners RotatedCornersDouble(float x, float y, float w, float h, int angle_degrees) {
    return Rotate<double>(x, y, w, h, angle_degrees, 0.017453292, 3.1415927);
}

}  // namespace framework
