#pragma once
// A paddle: a coloured bar with a trail and the count of goals it has conceded.
#include <cstdint>

#include "framework/color_quad.h"
#include "framework/graphics_system.h"
#include "trail.h"

namespace virek {

enum MoveDirection : int {
    kMoveRight = 0,
    kMoveLeft = 1,
    kMoveUp = 2,
    kMoveDown = 3,
};

class Paddle {
  public:
    static constexpr std::int32_t kMaxPoints = 99;

    // trail_clock is shared by both paddles (see TrailClock).
    explicit Paddle(TrailClock* trail_clock) : trail_clock_(trail_clock) {}
    virtual ~Paddle() = default;

    virtual void Attach(framework::GraphicsSystem* graphics);
    // Clears this paddle's trail and returns the shared ring index to 0.
    virtual void ResetTrail();
    virtual void Setup(double x, double y, double width, double height, double speed,
                       std::int32_t points);
    virtual void SetColor(std::int32_t red, std::int32_t green, std::int32_t blue);
    virtual void Move(int direction);
    // The coordinate Move would produce; -1 for an unknown direction.
    virtual double PredictMove(int direction) const;
    virtual void AddPoint() { ++points_; }
    virtual std::int32_t GetPoints() const { return points_; }
    virtual double GetWidth() const { return width_; }
    virtual double GetHeight() const { return height_; }
    virtual double GetX() const { return x_; }
    virtual double GetY() const { return y_; }
    virtual void UpdateTrail();
    // The computer player: mode 0 wanders toward the target, mode 1 follows it exactly.
    virtual void AIMove(int mode, double target_x);
    virtual void Draw();

    double GetSpeed() const { return speed_; }
    const Trail& GetTrail() const { return trail_; }

  private:
    framework::GraphicsSystem* graphics_ = nullptr;
    framework::ColorQuad quad_;
    TrailClock* trail_clock_;
    double x_ = 0.0;
    double y_ = 0.0;
    double width_ = 0.0;
    double height_ = 0.0;
    double speed_ = 0.0;
    std::int32_t points_ = 0;
    std::int32_t red_ = 0;
    std::int32_t green_ = 0;
    std::int32_t blue_ = 0;
    Trail trail_;
};

}  // namespace virek
