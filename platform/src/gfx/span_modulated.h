#pragma once
// The lit, textured 3D span: one stage modulating a point-sampled texture with the diffuse
// colour (colour and alpha), specular added, no blending and no alpha test. Bit-identical to
// the general per-pixel pipeline; four pixels at a time where the processor has AVX2.
#include "gfx/raster_planes.h"

namespace platform::gfx::raster {

bool ModulatesTextureOnly(const PixelSetup& p, const Interpolants& in);

// Shades pixels x0..x1 of row y.
void ShadeSpanModulated(const Target& t, const PixelSetup& p, const Interpolants& in, int y, int x0,
                        int x1);

}  // namespace platform::gfx::raster
