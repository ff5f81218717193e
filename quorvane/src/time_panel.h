#pragma once
// The strip at the top of the play view: stage number, remaining run time, stage time and the
// stage's best time in picture digits.
#include <array>

namespace quorvane {

class GameEngine;

// What the eight slots of a number show: ' ' blank, '0'..'9' or '.'; slots after the point are
// blank without fraction. Below 0 shows 0.000; four whole digits at most, higher ones dropped.
std::array<char, 8> NumberSlots(float value, bool with_fraction);

class TimePanel {
  public:
    void Init(GameEngine* engine);
    void Draw(int stage, float remaining, double stage_start, float best_stage_time,
              bool timer_not_started, bool finished, int whole_stage_seconds);
    void DrawNumber(float value, int x, int y, bool with_fraction);

  private:
    GameEngine* engine_ = nullptr;
    int frame_ = -1;
    int digits_ = -1;
};

}  // namespace quorvane
