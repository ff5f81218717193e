#pragma once
// The lit, textured 3D span: one stage modulating a point-sampled texture with the diffuse
// colour (colour and alpha), specular added, no blending and no alpha test. Bit-identical to
// the general per-pixel pipeline; four pixels at a time where the processor has AVX2.
#include "gfx/raster_planes.h"

namespace platform::gfx::raster {

bool ModulatesTextureOnly(const PixelSetup& p, const Interpolants& in);

// Pixels x0..x1 of row y.
struct SpanRow {
    int y, x0, x1;
};

// The spans of one triangle; what its rows share is prepared once.
struct ModulatedSpans {
    ModulatedSpans(const Target& t, const PixelSetup& p, const Interpolants& planes);
    void Shade(const SpanRow* rows, int count) const;

    // The planes' coefficients side by side, four to a vector (one slot unused).
    enum PlaneIndex { kZ, kQ, kU, kV, kR, kG, kB, kA, kSr, kSg, kSb };
    static constexpr int kPlanes = 12;
    alignas(32) double dx[kPlanes], dy[kPlanes], c[kPlanes];
    const Target& target;
    const PixelSetup& setup;
    const Interpolants& in;
};

}  // namespace platform::gfx::raster
