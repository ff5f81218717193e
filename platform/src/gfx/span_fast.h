#pragma once
// Fast spans for the common 2D case: affine texture coordinates, one colour per triangle,
// point sampling, stage 0 taking texture and/or diffuse, and the usual blends. The results
// are bit-identical to the general per-pixel path (same rounding of every product).
#include <cstdint>

#include "gfx/pixel_ops.h"

namespace platform::gfx::raster {

struct FastSpanSetup {
    enum class Source { Constant, Texture };
    enum class Mix { Texture, Diffuse, Multiply, Add };
    enum class Write { Replace, Alpha, Additive, Premultiplied };
    Source source = Source::Constant;
    Mix color_mix = Mix::Texture, alpha_mix = Mix::Texture;
    Write write = Write::Replace;
    std::uint32_t constant = 0;  // the constant source, or the diffuse colour to mix with
    bool diffuse_white = false;
    bool force_opaque = false;  // X8 target: alpha written as 255
    bool linear = false;        // bilinear filtering instead of point sampling
    // Depth of a rectangle (one z for all its pixels): tested and/or written per pixel.
    bool depth_test = false, depth_write = false;
    Cmp depth_func = Cmp::LessEqual;
    const Sampler* sampler = nullptr;
};

// False when the pixel setup needs the general path.
// constant_depth: the caller draws a rectangle of one depth (FastRect), which may be tested
// and written.
bool PrepareFastSpan(const Target& target, const PixelSetup& setup, bool linear, const Rgba& flat,
                     bool constant_depth, FastSpanSetup* out);

// Shades pixels x0..x1 of row y. u and v are normalised texture coordinates at x0 and their
// change per pixel.
void FastSpan(const Target& target, const FastSpanSetup& fast, int y, int x0, int x1, double u0,
              double du, double v0, double dv);

// Shades the rectangle of pixels x0..x1 by y0..y1 whose u depends on x only and v on y only:
// u0, v0 at pixel (x0, y0), du per column, dv per row.
void FastRect(const Target& target, const FastSpanSetup& fast, int x0, int x1, int y0, int y1,
              double u0, double du, double v0, double dv, float z);

// The setup PlanSpriteBlend can plan for: texels blended as they are, without depth.
bool SpriteBlendApplies(const FastSpanSetup& fast);

// A small rectangle of translucent texels drawn 1:1, blended straight from the texture rows.
// Nothing in it depends on where the rectangle lands.
struct SpriteBlendJob {
    using Kernel = void (*)(std::uint32_t* dst, int pitch, const std::uint32_t* texels, int width,
                            std::int64_t vf, std::int64_t dvf, int rows, int cols,
                            bool force_opaque);
    Kernel kernel = nullptr;
    const std::uint32_t* texels = nullptr;  // the first column's texel in row 0
    int width = 0;                          // texels apart from one texel row to the next
    std::int64_t vf = 0, dvf = 0;           // texel row of the first pixel row and its step, 32.32
    int cols = 0, rows = 0;
    bool force_opaque = false;

    // Draws the rectangle with its top left pixel at (x, y).
    void Run(const Target& target, int x, int y) const {
        kernel(target.color + static_cast<std::size_t>(y) * target.pitch + x, target.pitch, texels,
               width, vf, dvf, rows, cols, force_opaque);
    }
};

// The job that gives FastRect's own result for cols × rows pixels from (u0, v0) under a setup
// SpriteBlendApplies to; false when the rectangle needs FastRect.
bool PlanSpriteBlend(const FastSpanSetup& fast, int cols, int rows, double u0, double du, double v0,
                     double dv, SpriteBlendJob* job);

// As FastRect for a rectangle turned by a quarter, whose u depends on y only and v on x only:
// u0, v0 at pixel (x0, y0), du per row, dv per column.
void FastTurnedRect(const Target& target, const FastSpanSetup& fast, int x0, int x1, int y0, int y1,
                    double u0, double du, double v0, double dv, float z);

}  // namespace platform::gfx::raster
