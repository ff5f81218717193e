/*
 * The spawn timetable. Six bands split the 180-second round by seconds left, A at the start
 * through F at the end. Each band gives the steps between rolls and ten possible rolls to draw
 * from. Most rolls bring one enemy. Band B's first roll brings two, Enemy04 and Enemy03.
 * SpawnBandFor chooses the band from the clock, and SpawnMarginOf tells how far beyond the edge a
 * kind appears. Big kinds get twice the margin.
 */
#include "spawn_schedule.h"

namespace tirowan {

namespace {

using K = EnemyKind;

// Both slots hold the same kind, so kinds[1] is defined even when count is 1.
constexpr SpawnRoll One(K kind) {
    return SpawnRoll{1, {kind, kind}};
}

// The array order must match the index each range in SpawnBandFor returns.
constexpr SpawnBand kBands[] = {
    {'A',
     60,
     {One(K::Enemy02), One(K::Enemy02), One(K::Enemy02), One(K::Enemy01), One(K::Enemy01),
      One(K::Enemy01), One(K::Enemy01), One(K::Enemy01), One(K::Enemy01), One(K::Enemy01)}},
    {'B',
     50,
     {SpawnRoll{2, {K::Enemy04, K::Enemy03}}, One(K::Enemy03), One(K::Enemy02), One(K::Enemy02),
      One(K::Enemy02), One(K::BigEnemy01), One(K::BigEnemy01), One(K::Enemy01), One(K::Enemy01),
      One(K::Enemy01)}},
    {'C',
     50,
     {One(K::Enemy01), One(K::Enemy03), One(K::Enemy04), One(K::Enemy04), One(K::Enemy04),
      One(K::Enemy04), One(K::Enemy05), One(K::Enemy05), One(K::Enemy05), One(K::Enemy05)}},
    {'D',
     50,
     {One(K::BigEnemy01), One(K::BigEnemy01), One(K::Enemy03), One(K::Enemy04), One(K::Enemy04),
      One(K::Enemy04), One(K::Enemy03), One(K::Enemy03), One(K::Enemy05), One(K::Enemy05)}},
    {'E',
     50,
     {One(K::BigEnemy01), One(K::BigEnemy02), One(K::Enemy01), One(K::Enemy02), One(K::Enemy02),
      One(K::Enemy02), One(K::Enemy01), One(K::Enemy01), One(K::Enemy03), One(K::Enemy03)}},
    {'F',
     40,
     {One(K::BigEnemy01), One(K::BigEnemy02), One(K::BigEnemy02), One(K::Enemy03), One(K::Enemy02),
      One(K::Enemy03), One(K::Enemy01), One(K::Enemy02), One(K::Enemy04), One(K::Enemy05)}},
};

}  // namespace

// t = 135 gives band B; t = 181 or -1 gives null. The ranges cover 0..180 with no gaps or
// overlaps.
const SpawnBand* SpawnBandFor(int t) {
    if (t >= 150 && t <= 180) {
        return &kBands[0];
    }
    if (t >= 120 && t <= 149) {
        return &kBands[1];
    }
    if (t >= 90 && t <= 119) {
        return &kBands[2];
    }
    if (t >= 60 && t <= 89) {
        return &kBands[3];
    }
    if (t >= 30 && t <= 59) {
        return &kBands[4];
    }
    if (t >= 0 && t <= 29) {
        return &kBands[5];
    }
    return nullptr;
}

int SpawnMarginOf(EnemyKind kind) {
    // BigEnemy01 and BigEnemy02 get 128; every other kind gets 64.
    return (kind == EnemyKind::BigEnemy01 || kind == EnemyKind::BigEnemy02) ? 128 : 64;
}

}  // namespace tirowan
