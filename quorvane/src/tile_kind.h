#pragma once
// The value of a stage-map cell.
#include <cstdint>

namespace quorvane {

enum TileKind : std::int32_t {
    kEmpty = 0,
    kWall = 1,
    kStopWall = 2,
    kSpike = 3,
    kBallWall = 4,
    kMagnetWall = 5,
    kBlueGate = 6,
    kRedGate = 7,
};

// One cell is 16 x 16 map pixels; the grid is 100 x 100 cells.
inline constexpr int kCellSize = 16;
inline constexpr int kGridSize = 100;

}  // namespace quorvane
