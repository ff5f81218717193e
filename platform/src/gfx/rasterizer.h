#pragma once
// The shared rasteriser: screen-space triangles, lines and points into a render target, with
// Direct3D 9's rules: pixel centres at integer coordinates, top-left fill rule, 8 bits of
// sub-pixel precision, clipping to the target's clip rectangle.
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
// Lines light the pixels their centres pass nearest along the major axis, last pixel excluded.
void DrawLine(const Target& target, const PixelSetup& setup, const Vertex& a, const Vertex& b);
void DrawPoint(const Target& target, const PixelSetup& setup, const Vertex& a);

}  // namespace platform::gfx::raster
