/*
 * Fills both tables once: entry i is i/8 degree, which is i * pi / 1440 radians, so 2880 entries
 * cover a full turn.
 */
#include "trig_tables.h"

#include <cmath>

namespace telvo {

void FillTrigTables(TrigTables& tables) {
    constexpr double kPi = 3.1415926535;
    for (int i = 0; i < kTrigTableSize; ++i) {
        const double radians = i * kPi / 1440.0;
        tables.sin[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(radians));
        tables.cos[static_cast<std::size_t>(i)] = static_cast<float>(std::cos(radians));
    }
}

}  // namespace telvo
