#pragma once
// The tile grid of the current stage: loaded from its file with the stage's magnets, asked for
// cells by the ball and the player magnet, drawn tile by tile over the background.
#include <cstdint>

#include "magnet_field.h"
#include "tile_kind.h"

namespace quorvane {

class GameEngine;

class StageMap {
  public:
    int Init(GameEngine* engine, SmallMagnetField* small, BigMagnetField* big);
    int Update() { return 0; }
    void Draw(int camera_x, int camera_y, std::uint8_t ball_pole) const;
    // Reads map\stage<stage>.txt: cells, magnets into the fields, the ball's and the player
    // magnet's start. -1 (with a message box) when the file cannot be opened: nothing changes.
    int Load(int stage, std::int32_t* ball_x, std::int32_t* ball_y, std::int32_t* magnet_x,
             std::int32_t* magnet_y);
    void Reset();
    // The cell's value, -1 outside the grid.
    std::int32_t GetCell(int column, int row) const;

    std::int32_t WidestColumn() const { return widest_column_; }
    std::int32_t LastRow() const { return last_row_; }

  private:
    std::int32_t cells_[kGridSize][kGridSize] = {};  // [column][row]
    std::int32_t loaded_[kGridSize][kGridSize] = {};
    std::uint8_t marks_[kGridSize][kGridSize] = {};
    GameEngine* engine_ = nullptr;
    SmallMagnetField* small_ = nullptr;
    BigMagnetField* big_ = nullptr;
    std::int32_t widest_column_ = 0;
    std::int32_t last_row_ = 0;
    int wall_ = -1, spike_ = -1, red_open_ = -1, red_shut_ = -1, blue_open_ = -1, blue_shut_ = -1,
        back_ = -1;
};

}  // namespace quorvane
