/*
 * The score arithmetic declared in round_rules.h.
 */
#include "round_rules.h"

namespace tirowan {

int CreditedPoints(int points, int combo) {
    // With combo 25 the multiplier is 25 / 10 + 1 = 3, so 100 points credit 300.
    return points * (combo / 10 + 1);
}

int CountUpStep(int pending) {
    if (pending <= 0) {
        return 0;
    }
    // Smallest k with 10^k >= pending; the step is 10^(k - 1).
    long long power = 1;
    long long below = 1;
    // For pending 345, power runs 1, 10, 100, 1000 and below ends at 100. For pending 7 or 1 the
    // step would be 1 and becomes 10.
    while (power < pending) {
        below = power;
        power *= 10;
    }
    const int step = static_cast<int>(power == 1 ? 1 : below);
    return step == 1 ? 10 : step;
}

int ComboBonus(int max_combo) {
    return max_combo * 1000;
}

int ClearBonus(double hp, EndState end) {
    const int e = static_cast<int>(end);
    // With e = 2 (TimeOver) this is hp * 1000 + 50000; with e = 1 (GameOver) it is 0.
    return static_cast<int>(hp * 1000.0 * (e - 1) + e * 50000.0 - 50000.0);
}

}  // namespace tirowan
