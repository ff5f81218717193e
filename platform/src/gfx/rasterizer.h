#pragma once
// The shared rasteriser: screen-space triangles, lines and points into a render target, with
// Direct3D 9's rules: pixel centres at integer coordinates, top-left fill rule, 8 bits of
// sub-pixel precision, clipping to the target's clip rectangle.
#include <cstddef>

#include "gfx/pixel_ops.h"
#include "gfx/raster_types.h"

namespace platform::gfx::raster {

// Culling looks at the winding on screen (y down): Ccw removes counter-clockwise triangles.
void DrawTriangle(const Target& target, const PixelSetup& setup, Cull cull, const Vertex& a,
                  const Vertex& b, const Vertex& c);
// A quad given as a fan (a, b, c, d around): when it is an axis-aligned rectangle with u
// following x and v following y and one colour, draws it in one pass and returns true;
// otherwise draws nothing and returns false (draw the two triangles instead).
bool DrawRectangle(const Target& target, const PixelSetup& setup, Cull cull, const Vertex& a,
                   const Vertex& b, const Vertex& c, const Vertex& d);
// An axis-aligned rectangle of one colour and depth, its corners already sorted: straight, u
// runs from u_start at the left edge to u_end at the right and v from the top edge to the
// bottom; turned by a quarter, u runs down and v across.
struct AxisRect {
    // Adjacent in this order: FinishAxisRect writes them and DrawAxisRect reads them as one block.
    float left = 0, right = 0, top = 0, bottom = 0;
    float u_start = 0, u_end = 0, v_start = 0, v_end = 0;
    float z = 0, rhw = 1;
    Rgba flat;
    bool turned = false;
};
static_assert(offsetof(AxisRect, bottom) == offsetof(AxisRect, left) + 3 * sizeof(float));
// What DrawRectangle draws once it has found its quad to be such a rectangle (and not culled).
// Coordinates must be finite and within the guard band (|x|, |y| <= 2^21).
void DrawAxisRect(const Target& target, const PixelSetup& setup, const AxisRect& rect);
inline constexpr float kAxisRectGuard = 2097152.0f;

// Lines light the pixels their centres pass nearest along the major axis, last pixel excluded.
void DrawLine(const Target& target, const PixelSetup& setup, const Vertex& a, const Vertex& b);
void DrawPoint(const Target& target, const PixelSetup& setup, const Vertex& a);

}  // namespace platform::gfx::raster
