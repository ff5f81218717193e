#pragma once
// Which enemies a roll brings, by the seconds left on the round clock.
#include "enemy_kind.h"

namespace tirowan {

struct SpawnRoll {
    int count;  // 1, or 2 for the double spawn
    EnemyKind kinds[2];
};

struct SpawnBand {
    char name;   // 'A' (start of the round) to 'F' (its last 30 seconds)
    int period;  // steps from one roll to the next
    SpawnRoll rolls[10];
};

// The band for t whole seconds left, or null when t lies outside 0..180.
const SpawnBand* SpawnBandFor(int t);

// Spawn margin beyond the picture's edge: 128 for the big kinds, 64 for the others.
int SpawnMarginOf(EnemyKind kind);

}  // namespace tirowan
