#include "framework/random_range.h"

#include "platform/crt.h"

namespace framework {

float RandomRange(float a, float b) {
    // 1 / 32767 as a single-precision constant; the product is formed in extended precision.
    constexpr float kInverseRandMax = 3.0518509e-5f;
    const long double r = static_cast<long double>(platform::crt::rand());
    const long double span = static_cast<long double>(b) - static_cast<long double>(a);
    return static_cast<float>(static_cast<long double>(a) + r * kInverseRandMax * span);
}

}  // namespace framework
