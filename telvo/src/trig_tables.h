#pragma once
// Sine and cosine in steps of 1/8 degree: index = angle in degrees x 8, 0 <= angle < 360.
#include <array>

namespace telvo {

inline constexpr int kTrigTableSize = 2880;

struct TrigTables {
    std::array<float, kTrigTableSize> sin{};
    std::array<float, kTrigTableSize> cos{};
};

void FillTrigTables(TrigTables& tables);

}  // namespace telvo
