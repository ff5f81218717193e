#pragma once
// Corner placement of the framework's quads, shared by Sprite, ColorQuad and the variants a game
// derives from them (a game with its own angle convention overrides the corner choice and calls
// these with the angle it means).
#include <array>

namespace framework {

struct QuadPoint {
    float x;
    float y;
};

// Corners in drawing order: top-left, top-right, bottom-right, bottom-left.
using QuadCorners = std::array<QuadPoint, 4>;

inline constexpr float kDegreesToRadians = 0.017453292f;
inline constexpr float kPi = 3.1415927f;

// (x, y), (x + w, y), (x + w, y + h), (x, y + h).
QuadCorners AxisAlignedCorners(float x, float y, float w, float h);

// The rectangle turned clockwise on screen by angle_degrees about its centre, with
// single-precision intermediates. A rectangle of zero size collapses onto its centre.
QuadCorners RotatedCorners(float x, float y, float w, float h, int angle_degrees);

// The same formula with double-precision intermediates (the coloured quad's rule).
QuadCorners RotatedCornersDouble(float x, float y, float w, float h, int angle_degrees);

}  // namespace framework
