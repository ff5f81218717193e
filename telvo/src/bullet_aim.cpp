#include <cmath>

#include "bullet_patterns.h"

namespace telvo {

std::optional<double> AimAngle(int fx, int fy, float px, float py) {
    const float x = static_cast<float>(fx);
    const float y = static_cast<float>(fy);
    const float dy = py > y ? py - y : y - py;
    const float dx = px > x ? px - x : x - px;
    if (dx == 0.0f && dy == 0.0f) {
        return std::nullopt;  // no direction: the caller fires at 0
    }
    const double a = dx == 0.0f ? 90.0
                                : std::atan(static_cast<double>(dy) / static_cast<double>(dx)) /
                                      3.1415926 * 180.0;
    if (x >= px) {
        return y >= py ? a + 180.0 : 180.0 - a;
    }
    return y >= py ? 360.0 - a : a;
}

float WrapAngle(double degrees) {
    if (degrees >= 360.0) {
        degrees -= 360.0;
    }
    if (degrees < 0.0) {
        degrees += 360.0;
    }
    const float stored = static_cast<float>(degrees);
    // Just short of a full turn can round up to 360.0f, one past the tables' end.
    return stored >= 360.0f ? 0.0f : stored;
}

}  // namespace telvo
