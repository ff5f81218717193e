#pragma once
// The arithmetic of a round's score: combo multiplier, panel count-up and the result bonuses.

namespace tirowan {

enum class EndState { None = 0, GameOver = 1, TimeOver = 2 };

inline constexpr int kMaxShownScore = 99999999;

// Points credited for a step at the given combo (0 counts as 1): x1 for 0..9, x2 for 10..19 ...
int CreditedPoints(int points, int combo);

// The amount the panel counts up from `pending` in one step: the leading power of ten below the
// pending amount, and 10 when that would be 1.
int CountUpStep(int pending);

int ComboBonus(int max_combo);

// 0 for GAME OVER; hp x 1000 + 50000 for TIME OVER.
int ClearBonus(double hp, EndState end);

}  // namespace tirowan
