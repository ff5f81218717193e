#pragma once
// What the rasteriser works on: screen-space vertices, the render target and the pixel
// pipeline's settings resolved from the device states once per draw call.
#include <cstdint>

#include "platform/gfx/types.h"

namespace platform::gfx::raster {

// A vertex after the vertex stage: screen pixels (centres at integer coordinates), depth,
// reciprocal w, diffuse colour channels 0..255, texture coordinates of set 0 and the specular
// colour channels 0..255 (added after the texture stages when specular is enabled).
struct Vertex {
    float x = 0, y = 0, z = 0, rhw = 1;
    float r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
    float sr = 0, sg = 0, sb = 0;
};

// A quad as a fan a, b, c, d.
struct Quad {
    Vertex v[4];
};

struct Target {
    std::uint32_t* color = nullptr;
    float* depth = nullptr;    // null without a depth buffer
    int pitch = 0;             // pixels, shared by colour and depth
    bool keeps_alpha = false;  // false (X8 formats): alpha reads as 255 and is written 255
    int clip_left = 0, clip_top = 0, clip_right = 0, clip_bottom = 0;  // right/bottom exclusive
    float min_z = 0.0f, max_z = 1.0f;
};

struct Sampler {
    const std::uint32_t* texels = nullptr;
    int width = 0, height = 0;
    bool opaque = false;  // X8 texture: alpha reads as 255
    Address address_u = Address::Wrap, address_v = Address::Wrap;
    Filter min_filter = Filter::Point, mag_filter = Filter::Point;
    std::uint32_t border = 0;
    bool operator==(const Sampler&) const = default;
};

struct Stage {
    TextureOp color_op = TextureOp::Disable, alpha_op = TextureOp::Disable;
    std::uint32_t color_arg1 = kTaTexture, color_arg2 = kTaCurrent;
    std::uint32_t alpha_arg1 = kTaTexture, alpha_arg2 = kTaCurrent;
    bool has_texture = false;  // without one, the texture argument reads as opaque white
    Sampler sampler;
    bool operator==(const Stage&) const = default;
};

inline constexpr int kMaxStages = 8;

struct PixelSetup {
    bool z_test = false, z_write = false;
    Cmp z_func = Cmp::LessEqual;
    bool alpha_test = false;
    Cmp alpha_func = Cmp::Always;
    int alpha_ref = 0;
    bool blend = false;
    Blend src_blend = Blend::One, dest_blend = Blend::Zero;
    BlendOp blend_op = BlendOp::Add;
    bool flat_shading = false;  // colour of the first vertex across the triangle
    bool specular = false;      // adds the vertices' specular colour after the stages
    std::uint32_t texture_factor = 0xFFFFFFFFu;
    int stage_count = 0;  // stages before the first disabled colour op
    Stage stages[kMaxStages];
    bool samples_texture = false;  // stage 0 samples its texture (the rasteriser's one set)
    std::uint64_t serial = 0;      // differs between setups built from different states
};

// Whether two setups draw alike (everything but the serial).
inline bool SameSettings(const PixelSetup& a, const PixelSetup& b) {
    if (a.z_test != b.z_test || a.z_write != b.z_write || a.z_func != b.z_func ||
        a.alpha_test != b.alpha_test || a.alpha_func != b.alpha_func ||
        a.alpha_ref != b.alpha_ref || a.blend != b.blend || a.src_blend != b.src_blend ||
        a.dest_blend != b.dest_blend || a.blend_op != b.blend_op ||
        a.flat_shading != b.flat_shading || a.specular != b.specular ||
        a.texture_factor != b.texture_factor || a.stage_count != b.stage_count ||
        a.samples_texture != b.samples_texture) {
        return false;
    }
    for (int i = 0; i < a.stage_count; ++i) {
        if (!(a.stages[i] == b.stages[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace platform::gfx::raster
