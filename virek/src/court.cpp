/*
 * Holds the court rectangle, gives edge coordinates for the ball's tests, and draws the walls, the
 * midline and two faint side panels.
 */
#include "court.h"

namespace virek {

void Court::Attach(framework::GraphicsSystem* graphics) {
    graphics_ = graphics;
    quad_.Init(graphics->GetDevice());
}

void Court::Setup(double x, double y, double width, double height) {
    x_ = x;
    y_ = y;
    width_ = width;
    height_ = height;
}

double Court::Edge(int which) const {
    switch (which) {
        case kEdgeRight:
            return x_ + width_;
        case kEdgeLeft:
            return x_;
        case kEdgeTop:
            return y_;
        case kEdgeBottom:
            return y_ + height_;
        case kEdgeMiddle:
            return y_ + height_ * 0.5;
        default:
            return -1.0;
    }
}

void Court::Draw() {
    const auto f = [](double v) { return static_cast<float>(v); };
    graphics_->SetBlendMode(framework::kBlendAlpha);
    quad_.SetAlpha(255);
    quad_.SetColor(255, 255, 255);
    quad_.Draw(f(x_), f(y_), 0.0f, 2.0f, f(height_));
    // The right wall is drawn 2 units inside the edge, so both walls fall within the court.
    quad_.Draw(f(x_ + width_ - 2.0), f(y_), 0.0f, 2.0f, f(height_));
    quad_.Draw(f(x_), f(y_ + height_ * 0.5), 0.0f, f(width_), 2.0f);
    quad_.SetAlpha(32);
    quad_.SetColor(32, 32, 255);
    quad_.Draw(0.0f, 0.0f, 0.0f, f(x_), f(height_));
    quad_.SetColor(255, 32, 32);
    // The red panel starts at the right edge and is x_ wide: with x_ 100 and width 440 it covers
    // 540 to 640, mirroring the blue one.
    quad_.Draw(f(x_ + width_), 0.0f, 0.0f, f(x_), f(height_));
}

}  // namespace virek
