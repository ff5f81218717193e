#pragma once
// The magnet the player steers by relative mouse motion: every update reads how far the cursor
// moved from the client centre and puts it back there.
#include <cstdint>

#include "input_state.h"
#include "magnet_ball.h"

namespace quorvane {

class GameEngine;
class StageMap;

// Whether a map tile holds the player magnet back: walls, stop walls and magnet walls.
bool HoldsMagnet(std::int32_t tile);

class PlayerMagnet final : public MagnetPosition {
  public:
    int Init(GameEngine* engine, MouseState* mouse, KeyboardState* keyboard, const StageMap* map);
    int Update(int camera_x, int camera_y, int ball_x, int ball_y);
    int Draw(int camera_x, int camera_y) const;
    // Walls, stop walls and magnet walls hold each axis on its own; cells outside the grid never
    // block.
    void Block();
    void SetPosition(std::int32_t x, std::int32_t y);
    void ResetPosition();
    void Reset();
    void GetPosition(std::int32_t* x, std::int32_t* y) const override {
        *x = x_;
        *y = y_;
    }
    void SetCentredView(bool centred) { centred_view_ = centred; }
    std::int32_t GetX() const { return x_; }
    std::int32_t GetY() const { return y_; }
    double Angle() const { return angle_; }

  private:
    GameEngine* engine_ = nullptr;
    MouseState* mouse_ = nullptr;
    KeyboardState* keyboard_ = nullptr;
    const StageMap* map_ = nullptr;
    std::int32_t x_ = 100, y_ = 100;
    std::int32_t previous_x_ = 100, previous_y_ = 100;
    std::int32_t start_x_ = 100, start_y_ = 100;
    double angle_ = 0.0;
    double ball_x_ = 0.0, ball_y_ = 0.0;
    bool centred_view_ = false;
    int texture_ = -1;
};

}  // namespace quorvane
