#pragma once
// The playing field: side walls at x and x + width, goal lines at y and y + height.
#include "framework/color_quad.h"
#include "framework/graphics_system.h"

namespace virek {

enum CourtEdge : int {
    kEdgeRight = 0,
    kEdgeLeft = 1,
    kEdgeTop = 2,
    kEdgeBottom = 3,
    kEdgeMiddle = 4,
};

class Court {
  public:
    virtual ~Court() = default;

    virtual void Attach(framework::GraphicsSystem* graphics);
    virtual void Setup(double x, double y, double width, double height);
    virtual int Stub(int, int) { return 0; }
    // The coordinate of a CourtEdge; -1 for any other value.
    virtual double Edge(int which) const;
    virtual int Tick() { return 0; }
    virtual void Draw();

  private:
    framework::GraphicsSystem* graphics_ = nullptr;
    framework::ColorQuad quad_;
    double x_ = 0.0;
    double y_ = 0.0;
    double width_ = 0.0;
    double height_ = 0.0;
};

}  // namespace virek
