#pragma once
// The ball: a small spinning square whose vertical speed gains the pull every step.
#include <cstdint>

#include "court.h"
#include "framework/color_quad.h"
#include "framework/graphics_system.h"
#include "paddle.h"
#include "trail.h"

namespace virek {

// 0.1 as the single-precision value it is stored from.
inline constexpr double kPull = static_cast<double>(0.1f);

class Ball {
  public:
    virtual ~Ball() = default;

    // Keeps the graphics, initialises the quad, pull = +0.1.
    virtual void Attach(framework::GraphicsSystem* graphics);
    // direction 1: vx = vy = -speed; anything else: +speed. Clears the trail and the spin.
    virtual void Setup(double x, double y, double width, double height, double speed,
                       std::int32_t direction);
    virtual void ResetTrail() { trail_.Clear(); }
    virtual void SetPosition(double x, double y);
    virtual void SetColor(std::int32_t red, std::int32_t green, std::int32_t blue);
    // 1 off the left wall, 2 off the right wall, 0 without a bounce (the centre is tested).
    virtual int BounceOffWalls(const Court& court);
    // 1 past the bottom (red) goal line, 2 past the top (blue) one, else 0.
    virtual int TestGoal(const Court& court) const;
    // 1 when the ball bounces off the paddle in this call.
    virtual int HitPaddle(const Paddle& paddle);
    virtual double GetWidth() const { return width_; }
    virtual double GetHeight() const { return height_; }
    virtual double GetX() const { return x_; }
    virtual double GetY() const { return y_; }
    virtual double GetVY() const { return vy_; }
    virtual void SetVY(double vy) { vy_ = vy; }
    virtual double GetVX() const { return vx_; }
    virtual void SetVX(double vx) { vx_ = vx; }
    virtual double GetPull() const { return pull_; }
    virtual void SetPull(double pull) { pull_ = pull; }
    virtual void SetX(double x) { x_ = x; }
    virtual void SetY(double y) { y_ = y; }
    virtual void Update();
    // The caller sets the blend preset for the ball itself; the trail is drawn alpha-blended.
    virtual void Draw();

    std::int32_t GetSpin() const { return spin_; }
    const Trail& GetTrail() const { return trail_; }

  private:
    framework::GraphicsSystem* graphics_ = nullptr;
    framework::ColorQuad quad_;
    double x_ = 0.0;
    double y_ = 0.0;
    double vx_ = 0.0;
    double vy_ = 0.0;
    double pull_ = 0.0;
    double width_ = 0.0;
    double height_ = 0.0;
    double speed_ = 0.0;
    std::int32_t red_ = 0;
    std::int32_t green_ = 0;
    std::int32_t blue_ = 0;
    Trail trail_;
    TrailClock trail_clock_;
    std::int32_t spin_ = 0;
    // Per-paddle contact flags and the selector that alternates with every HitPaddle call; the
    // match tests red then blue each step, so flag 0 is red's and flag 1 blue's.
    std::int32_t contact_[2] = {0, 0};
    std::int32_t contact_selector_ = 0;
};

}  // namespace virek
