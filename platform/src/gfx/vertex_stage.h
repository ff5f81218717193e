#pragma once
// The vertex stage: vertices of a flexible vertex format to screen-space raster vertices, and
// primitive assembly (lists, strips, fans) onto the shared rasteriser.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx/raster_types.h"
#include "platform/gfx/types.h"

namespace platform::gfx {

struct FvfLayout {
    bool valid = false;
    bool pretransformed = false;  // XYZRHW: already in screen pixels
    std::uint32_t size = 0;       // bytes the format occupies
    int normal_offset = -1;
    int diffuse_offset = -1;
    int specular_offset = -1;
    int tex0_offset = -1;
    int tex0_v_offset = -1;  // set 0's second coordinate; -1 for a one-coordinate set (v is 0)
};

FvfLayout DescribeFvf(std::uint32_t fvf);

inline float ReadFloat(const std::uint8_t* p) {
    float f;
    std::memcpy(&f, p, sizeof f);
    return f;
}

inline std::uint32_t ReadU32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Reads count pre-transformed vertices (positions in screen pixels) of the layout at the
// stride; the transformed formats go through the transform stage instead.
void FetchVertices(const FvfLayout& layout, const void* data, std::uint32_t stride,
                   std::uint32_t count, std::vector<raster::Vertex>* out);

// Number of vertices that primitive_count primitives of the type use; 0 for an unknown type.
inline std::uint64_t VertexCountFor(Primitive type, std::uint32_t primitive_count) {
    const std::uint64_t count = primitive_count;
    switch (type) {
        case Primitive::PointList:
            return count;
        case Primitive::LineList:
            return count * 2;
        case Primitive::LineStrip:
            return count + 1;
        case Primitive::TriangleList:
            return count * 3;
        case Primitive::TriangleStrip:
        case Primitive::TriangleFan:
            return count + 2;
    }
    return 0;
}

void DrawPrimitives(const raster::Target& target, const raster::PixelSetup& setup, Cull cull,
                    Primitive type, std::uint32_t primitive_count,
                    const std::vector<raster::Vertex>& vertices);

}  // namespace platform::gfx
