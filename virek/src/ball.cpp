/*
 * Moves, bounces and draws the ball. Update adds the velocity to the position and then the pull to
 * the vertical velocity; BounceOffWalls and TestGoal compare the centre with the court's edges;
 * HitPaddle reflects the ball off paddles. Attach must run before Setup and Draw, since it
 * prepares the quad and sets the pull, which Setup leaves alone.
 */
#include "ball.h"

#include "saturate.h"

namespace virek {

void Ball::Attach(framework::GraphicsSystem* graphics) {
    graphics_ = graphics;
    quad_.Init(graphics->GetDevice());
    pull_ = kPull;
}

void Ball::Setup(double x, double y, double width, double height, double speed,
                 std::int32_t direction) {
    x_ = x;
    y_ = y;
    width_ = width;
    height_ = height;
    speed_ = speed;
    // With speed 3, direction 1 gives vx = vy = -3, up and to the left; any other value gives +3.
    vx_ = vy_ = (direction == 1) ? -speed : speed;
    trail_.Clear();
    spin_ = 0;
}

void Ball::SetPosition(double x, double y) {
    x_ = x;
    y_ = y;
}

void Ball::SetColor(std::int32_t red, std::int32_t green, std::int32_t blue) {
    red_ = red;
    green_ = green;
    blue_ = blue;
}

int Ball::BounceOffWalls(const Court& court) {
    int result = 0;
    if (court.Edge(kEdgeLeft) >= x_) {
        vx_ = -vx_;
        // The one-unit nudge puts the centre back inside, so the next call does not flip vx again.
        x_ += 1.0;
        result = 1;
    }
    if (court.Edge(kEdgeRight) <= x_) {
        vx_ = -vx_;
        x_ -= 1.0;
        return 2;
    }
    return result;
}

int Ball::TestGoal(const Court& court) const {
    if (y_ >= court.Edge(kEdgeBottom)) {
        return 1;
    }
    if (y_ <= court.Edge(kEdgeTop)) {
        return 2;
    }
    return 0;
}

int Ball::HitPaddle(const Paddle& paddle) {
    const double px = paddle.GetX();
    const double py = paddle.GetY();
    const double pw = paddle.GetWidth();
    const double ph = paddle.GetHeight();
    const double left = px - pw / 2;
    const double right = px + pw / 2;
    const double top = py - ph / 2 + 2;
    const double bottom = py + ph / 2 - 2;
    const auto inside = [&](double cx, double cy) {
        return cx >= left && cx <= right && cy >= top && cy <= bottom;
    };
    const double hw = width_ / 2;
    const double hh = height_ / 2;
    const bool overlap = inside(x_ - hw, y_ - hh) || inside(x_ + hw, y_ - hh) ||
                         inside(x_ + hw, y_ + hh) || inside(x_ - hw, y_ + hh);
    // The flag allows one bounce per contact; it clears only when a call finds no overlap.
    std::int32_t& flag = contact_[contact_selector_];
    int result = 0;
    if (overlap) {
        if (flag == 0) {
            vy_ = -vy_;
            flag = 1;
            const std::int32_t d = SaturateToInt32(x_ - px);
            // With pw 60 and the ball 15 right of centre, d = 15 and vx += 4 × 15 / 30 = 2; at the
            // paddle's end the push is 4.
            vx_ += 4.0 * d / (pw / 2);
            result = 1;
        }
    } else {
        flag = 0;
    }
    // Flips on every call, hit or not, so the two paddles must be tested in the same order each
    // step.
    contact_selector_ = 1 - contact_selector_;
    return result;
}

void Ball::Update() {
    x_ += vx_;
    y_ += vy_;
    vy_ += pull_;
    trail_.Feed(trail_clock_, x_, y_);
    // Bounded well inside the range a float angle converts back from.
    constexpr double kSpinLimit = 2.0e9;
    double spin = spin_ + vx_;
    spin = spin > kSpinLimit ? kSpinLimit : (spin < -kSpinLimit ? -kSpinLimit : spin);
    spin_ = static_cast<std::int32_t>(spin);
}

void Ball::Draw() {
    const float x = static_cast<float>(x_ - width_ / 2);
    const float y = static_cast<float>(y_ - height_ / 2);
    quad_.SetAlpha(255);
    quad_.SetColor(red_, green_, blue_);
    quad_.SetAngle(static_cast<float>(spin_));
    quad_.Draw(x, y, 0.0f, static_cast<float>(width_), static_cast<float>(height_));
    // Switched only after the ball itself is drawn, so the caller's mode applies to the ball and
    // alpha blending remains afterwards.
    graphics_->SetBlendMode(framework::kBlendAlpha);
    quad_.SetColor(red_, green_, blue_);
    trail_.Draw(quad_, width_, height_, 0.0, 0.0);
}

}  // namespace virek
