/*
 * Works out where each attribute sits in a flexible-vertex-format record, reads pre-transformed
 * records into raster vertices, and expands point, line and triangle primitives into rasteriser
 * calls. DescribeFvf gives the offsets that FetchVertices reads at each stride step.
 * DrawPrimitives indexes the fetched vector by primitive type and expects at least as many
 * vertices as VertexCountFor reports for that type and count. Two-triangle draws first offer the
 * rasteriser a rectangle.
 */
#include "gfx/vertex_stage.h"

#include "gfx/rasterizer.h"

namespace platform::gfx {
namespace {

// Bits that pick the position layout; PositionBytes looks the masked value up whole, so any
// combination it does not list makes the format invalid.
constexpr std::uint32_t kFvfPositionMask = 0x400E;
constexpr std::uint32_t kFvfPsize = 0x020;
constexpr std::uint32_t kFvfTexCountShift = 8;

// Bytes in the position block for a masked position code, or -1 when the code is not one of the
// listed ones.
int PositionBytes(std::uint32_t position) {
    switch (position) {
        case kFvfXyz:
            return 12;
        case kFvfXyzRhw:
            return 16;
        case 0x006:  // XYZB1
            return 16;
        case 0x008:  // XYZB2
            return 20;
        case 0x00A:  // XYZB3
            return 24;
        case 0x00C:  // XYZB4
            return 28;
        case 0x00E:  // XYZB5
            return 32;
        case 0x4002:  // XYZW
            return 16;
        default:
            return -1;
    }
}

// Each texture set has a two-bit size code starting at bit 16, two bits per set, so set 2 uses
// bits 20 and 21; codes 0, 1 and 2 mean two, three and four floats, and code 3 means one float.
int TexCoordBytes(std::uint32_t fvf, int set) {
    switch ((fvf >> (16 + 2 * set)) & 3u) {
        case 0:
            return 8;
        case 1:
            return 12;
        case 2:
            return 16;
        default:
            return 4;
    }
}

// Exact float comparison of every field; used only to recognise a quad written as two list
// triangles that share corners.
bool SameVertex(const raster::Vertex& a, const raster::Vertex& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.rhw == b.rhw && a.r == b.r && a.g == b.g &&
           a.b == b.b && a.a == b.a && a.u == b.u && a.v == b.v;
}

}  // namespace

// Offsets follow format order: position, normal, point size (counted but not kept), diffuse,
// specular, then the texture sets. For XYZ with diffuse and one two-float set, diffuse is at 12,
// tex0 at 16, its v at 20, and size is 24. An unknown position code or more than eight sets
// returns the layout with valid false.
FvfLayout DescribeFvf(std::uint32_t fvf) {
    FvfLayout layout;
    const int position = PositionBytes(fvf & kFvfPositionMask);
    if (position < 0) {
        return layout;
    }
    layout.pretransformed = (fvf & kFvfPositionMask) == kFvfXyzRhw;
    std::uint32_t offset = static_cast<std::uint32_t>(position);
    if (fvf & kFvfNormal) {
        layout.normal_offset = static_cast<int>(offset);
        offset += 12;
    }
    if (fvf & kFvfPsize) {
        offset += 4;
    }
    if (fvf & kFvfDiffuse) {
        layout.diffuse_offset = static_cast<int>(offset);
        offset += 4;
    }
    if (fvf & kFvfSpecular) {
        layout.specular_offset = static_cast<int>(offset);
        offset += 4;
    }
    const int sets = static_cast<int>((fvf >> kFvfTexCountShift) & 0xFu);
    if (sets > 8) {
        return layout;
    }
    // Only set 0's offsets are kept, but every set's bytes are added so size covers the whole
    // record.
    for (int i = 0; i < sets; ++i) {
        if (i == 0) {
            layout.tex0_offset = static_cast<int>(offset);
            if (TexCoordBytes(fvf, 0) > 4) {
                layout.tex0_v_offset = static_cast<int>(offset) + 4;
            }
        }
        offset += static_cast<std::uint32_t>(TexCoordBytes(fvf, i));
    }
    layout.size = offset;
    layout.valid = true;
    return layout;
}

// Position and rhw come from the first 16 bytes whatever the layout says. A missing diffuse
// becomes opaque white split into 0..255 channels, and missing texture coordinates become 0.
void FetchVertices(const FvfLayout& layout, const void* data, std::uint32_t stride,
                   std::uint32_t count, std::vector<raster::Vertex>* out) {
    out->resize(count);
    const auto* base = static_cast<const std::uint8_t*>(data);
    for (std::uint32_t i = 0; i < count; ++i) {
        // The index is widened before the multiply so count times stride is not taken in 32 bits.
        const std::uint8_t* src = base + static_cast<std::size_t>(i) * stride;
        raster::Vertex& v = (*out)[i];
        v.x = ReadFloat(src);
        v.y = ReadFloat(src + 4);
        v.z = ReadFloat(src + 8);
        v.rhw = ReadFloat(src + 12);
        const std::uint32_t diffuse =
            layout.diffuse_offset >= 0 ? ReadU32(src + layout.diffuse_offset) : 0xFFFFFFFFu;
        v.a = static_cast<float>(diffuse >> 24);
        v.r = static_cast<float>((diffuse >> 16) & 0xFF);
        v.g = static_cast<float>((diffuse >> 8) & 0xFF);
        v.b = static_cast<float>(diffuse & 0xFF);
        v.u = layout.tex0_offset >= 0 ? ReadFloat(src + layout.tex0_offset) : 0.0f;
        v.v = layout.tex0_v_offset >= 0 ? ReadFloat(src + layout.tex0_v_offset) : 0.0f;
    }
}

void DrawPrimitives(const raster::Target& target, const raster::PixelSetup& setup, Cull cull,
                    Primitive type, std::uint32_t n, const std::vector<raster::Vertex>& v) {
    switch (type) {
        case Primitive::PointList:
            for (std::uint32_t i = 0; i < n; ++i) {
                raster::DrawPoint(target, setup, v[i]);
            }
            break;
        case Primitive::LineList:
            for (std::uint32_t i = 0; i < n; ++i) {
                raster::DrawLine(target, setup, v[2 * i], v[2 * i + 1]);
            }
            break;
        case Primitive::LineStrip:
            for (std::uint32_t i = 0; i < n; ++i) {
                raster::DrawLine(target, setup, v[i], v[i + 1]);
            }
            break;
        case Primitive::TriangleList:
            // A quad as (a, b, c), (a, c, d) is the fan a, b, c, d.
            if (n == 2 && SameVertex(v[3], v[0]) && SameVertex(v[4], v[2]) &&
                raster::DrawRectangle(target, setup, cull, v[0], v[1], v[2], v[5])) {
                break;
            }
            for (std::uint32_t i = 0; i < n; ++i) {
                raster::DrawTriangle(target, setup, cull, v[3 * i], v[3 * i + 1], v[3 * i + 2]);
            }
            break;
        case Primitive::TriangleStrip:
            // Strip order 0, 1, 2, 3 is the fan 0, 1, 3, 2, so the rectangle is offered the
            // corners in that order.
            if (n == 2 && raster::DrawRectangle(target, setup, cull, v[0], v[1], v[3], v[2])) {
                break;
            }
            // Odd triangles are taken in swapped order so every triangle keeps the strip's winding.
            for (std::uint32_t i = 0; i < n; ++i) {
                if (i % 2 == 0) {
                    raster::DrawTriangle(target, setup, cull, v[i], v[i + 1], v[i + 2]);
                } else {
                    // For i = 1 this draws v2, v1, v3.
                    raster::DrawTriangle(target, setup, cull, v[i + 1], v[i], v[i + 2]);
                }
            }
            break;
        case Primitive::TriangleFan:
            if (n == 2 && raster::DrawRectangle(target, setup, cull, v[0], v[1], v[2], v[3])) {
                break;
            }
            for (std::uint32_t i = 0; i < n; ++i) {
                raster::DrawTriangle(target, setup, cull, v[0], v[i + 1], v[i + 2]);
            }
            break;
    }
}

}  // namespace platform::gfx
