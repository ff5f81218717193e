#pragma once
// The transformed-vertex path: world, view and projection, per-vertex lighting, clipping in
// homogeneous space before the divide, the viewport, and primitive assembly onto the shared
// rasteriser.
#include <cstdint>
#include <vector>

#include "gfx/raster_types.h"
#include "gfx/vertex_stage.h"
#include "platform/gfx/types.h"

namespace platform::gfx {

inline constexpr int kMaxActiveLights = 8;

struct LightingSetup {
    bool enabled = false;
    bool specular = false;     // specular lighting is computed (SPECULARENABLE)
    bool local_viewer = true;  // half vectors towards the eye rather than along view z
    bool normalize = false;    // normals renormalised after the transform
    bool color_vertex = true;  // material sources may take vertex colours
    MaterialSource diffuse_source = MaterialSource::Color1;
    MaterialSource specular_source = MaterialSource::Color2;
    MaterialSource ambient_source = MaterialSource::Material;
    MaterialSource emissive_source = MaterialSource::Material;
    std::uint32_t ambient = 0;  // global ambient, ARGB
    Material material;
    int light_count = 0;  // enabled directional lights
    Light lights[kMaxActiveLights];
};

struct TransformSetup {
    Matrix world, view, projection;
    Viewport viewport;
    LightingSetup lighting;
};

// A vertex in clip space (before the divide), with its lit colours (0..255 per channel).
struct ClipSpaceVertex {
    double x, y, z, w;
    double r, g, b, a;
    double sr, sg, sb;
    double u, v;
};

// Transforms and lights count vertices of the layout at the stride.
void ProcessVertices(const FvfLayout& layout, const void* data, std::uint32_t stride,
                     std::uint32_t count, const TransformSetup& setup,
                     std::vector<ClipSpaceVertex>* out);

// Assembles primitive_count primitives of the type from the vertices, taken in order or
// through indices (already relative to the vertices), clips them against the near and far
// planes and a guard band around the viewport, and rasterises them.
void DrawTransformed(const raster::Target& target, const raster::PixelSetup& setup, Cull cull,
                     const Viewport& viewport, Primitive type, std::uint32_t primitive_count,
                     const std::vector<ClipSpaceVertex>& vertices, const std::uint32_t* indices);

}  // namespace platform::gfx
