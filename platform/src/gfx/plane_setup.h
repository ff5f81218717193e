#pragma once
// The attribute planes of a screen triangle from its snapped corners.
#include "gfx/raster_planes.h"

namespace platform::gfx::raster {

// Fills in's z, q, u, v planes, r, g, b, a when in->gouraud and sr, sg, sb when
// in->specular_gouraud (the others stay as they are). xs, ys: the corners in pixels; inv_det:
// 1 / twice the area in pixels; colours and coordinates are weighted by rhw when
// in->perspective. Four planes at a time where the processor has AVX2, with the same
// operations in the same order as one at a time.
void MakePlanes(const double xs[3], const double ys[3], double inv_det, const Vertex* const vs[3],
                Interpolants* in);

}  // namespace platform::gfx::raster
