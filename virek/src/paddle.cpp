/*
 * Keeps one paddle's centre position, size, speed, colour, conceded points and trail. Callers test
 * PredictMove against the court before calling Move, because Move never clamps. The trail's ring
 * index lives in a TrailClock shared with the other paddle, so Setup or ResetTrail on either
 * paddle restarts it for both.
 */
#include "paddle.h"

#include "framework/random_range.h"

namespace virek {

void Paddle::Attach(framework::GraphicsSystem* graphics) {
    graphics_ = graphics;
    quad_.Init(graphics->GetDevice());
}

void Paddle::ResetTrail() {
    trail_.Clear();
    trail_clock_->ring_index = 0;
}

void Paddle::Setup(double x, double y, double width, double height, double speed,
                   std::int32_t points) {
    x_ = x;
    y_ = y;
    width_ = width;
    height_ = height;
    speed_ = speed;
    points_ = points;
    ResetTrail();
}

void Paddle::SetColor(std::int32_t red, std::int32_t green, std::int32_t blue) {
    red_ = red;
    green_ = green;
    blue_ = blue;
}

double Paddle::PredictMove(int direction) const {
    switch (direction) {
        case kMoveRight:
            return x_ + speed_;
        case kMoveLeft:
            return x_ - speed_;
        case kMoveUp:
            return y_ - speed_;
        case kMoveDown:
            return y_ + speed_;
        default:
            return -1.0;
    }
}

// Takes PredictMove's value for the matching axis; an unknown direction leaves the paddle where it
// is.
void Paddle::Move(int direction) {
    switch (direction) {
        case kMoveRight:
        case kMoveLeft:
            x_ = PredictMove(direction);
            break;
        case kMoveUp:
        case kMoveDown:
            y_ = PredictMove(direction);
            break;
        default:
            break;
    }
}

void Paddle::UpdateTrail() {
    trail_.Feed(*trail_clock_, x_, y_);
}

// Each step is a fixed 4 rather than speed_, and the court edges are not checked here. Mode 0
// draws a fresh 10 to 20 margin for each test, so the paddle stops at a random distance from the
// target.
void Paddle::AIMove(int mode, double target_x) {
    constexpr double kStep = 4.0;
    if (mode == 0) {
        if (x_ - framework::RandomRange(10.0f, 20.0f) > target_x) {
            x_ -= kStep;
        } else if (x_ + framework::RandomRange(10.0f, 20.0f) < target_x) {
            x_ += kStep;
        }
    } else if (mode == 1) {
        if (target_x < x_) {
            x_ -= kStep;
        } else if (target_x > x_) {
            x_ += kStep;
        }
    }
}

void Paddle::Draw() {
    // The trail is drawn alpha-blended first. The body is then drawn opaque at full alpha,
    // converted from its centre to its top-left corner.
    graphics_->SetBlendMode(framework::kBlendAlpha);
    quad_.SetColor(red_, green_, blue_);
    trail_.Draw(quad_, width_, height_, width_ / 2, height_ / 2);
    graphics_->SetBlendMode(framework::kBlendOpaque);
    quad_.SetAlpha(255);
    quad_.Draw(static_cast<float>(x_ - width_ / 2), static_cast<float>(y_ - height_ / 2), 0.0f,
               static_cast<float>(width_), static_cast<float>(height_));
}

}  // namespace virek
