#pragma once
// The vertex stage: vertices of a flexible vertex format to screen-space raster vertices, and
// primitive assembly (lists, strips, fans) onto the shared rasteriser.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/raster_types.h"
#include "platform/gfx/types.h"

namespace platform::gfx {

struct FvfLayout {
    bool valid = false;
    bool pretransformed = false;  // XYZRHW: already in screen pixels
    std::uint32_t size = 0;       // bytes the format occupies
    int diffuse_offset = -1;
    int tex0_offset = -1;
};

FvfLayout DescribeFvf(std::uint32_t fvf);

struct VertexTransforms {
    Matrix world, view, projection;
    Viewport viewport;
};

// Reads count vertices of the layout at the stride. Transformed positions go through world,
// view, projection and the viewport; a vertex behind the eye gets a non-finite position so
// that the triangles using it are dropped.
void FetchVertices(const FvfLayout& layout, const void* data, std::uint32_t stride,
                   std::uint32_t count, const VertexTransforms& transforms,
                   std::vector<raster::Vertex>* out);

// Number of vertices that primitive_count primitives of the type use; 0 for an unknown type.
std::uint64_t VertexCountFor(Primitive type, std::uint32_t primitive_count);

void DrawPrimitives(const raster::Target& target, const raster::PixelSetup& setup, Cull cull,
                    Primitive type, std::uint32_t primitive_count,
                    const std::vector<raster::Vertex>& vertices);

}  // namespace platform::gfx
