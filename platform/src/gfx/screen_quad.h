#pragma once
// The four corners of a pre-transformed quad read straight from a draw's vertex bytes, one
// lane per corner, with what the rectangle path needs: position, depth, rhw, packed diffuse
// colour and the first texture coordinates, read as FetchVertices reads them (white without
// a diffuse colour, 0 for a coordinate the format lacks).
#include <bit>
#include <cstdint>

#include "gfx/axis_rect_fit.h"
#include "gfx/pixel_ops.h"
#include "gfx/vertex_stage.h"

namespace platform::gfx {

using Floats = float __attribute__((vector_size(16)));
using Words = std::int32_t __attribute__((vector_size(16)));

inline bool AllLanes(Words m) {
    return (m[0] & m[1] & m[2] & m[3]) == -1;
}

// The bits of a float's magnitude, compared as integers: above the largest finite value's bits
// lie the infinities and NaNs, and the rasteriser's guard band (|x|, |y| <= 2^21) ends at its
// bits.
inline Words MagnitudeBits(Floats f) {
    return std::bit_cast<Words>(f) & 0x7FFFFFFF;
}
inline constexpr std::int32_t kFiniteBits = 0x7F7FFFFF;
inline constexpr std::int32_t kGuardBits = std::bit_cast<std::int32_t>(raster::kAxisRectGuard);

// One corner out of the lanes.
struct ScreenCorner {
    float x, y, z, rhw;
    std::uint32_t diffuse;
    float u, v;
};

inline raster::Rgba FlatOf(const ScreenCorner& a) {
    return raster::Unpack(a.diffuse);
}

struct ScreenQuad {
    Floats x, y, z, rhw, u, v;
    Words diffuse;

    ScreenCorner Corner(int i) const {
        return {x[i], y[i], z[i], rhw[i], static_cast<std::uint32_t>(diffuse[i]), u[i], v[i]};
    }
};

// The usual textured screen vertex: x, y, z, rhw, diffuse, u, v in 28 bytes, in that order.
inline bool IsPackedTexturedLayout(const FvfLayout& layout) {
    return layout.diffuse_offset == 16 && layout.tex0_offset == 20 && layout.tex0_v_offset == 24;
}

// The rectangle of a quad of the packed layout (corners in fan order) that is upright as
// sprites are drawn: b = (c.x, a.y), d = (a.x, c.y), u following x and v following y, every
// corner with a's depth, rhw and colour, all within InRectRange; None for anything else, which
// ReadScreenQuad and the shape tests then decide. Reads field by field, as callers store them.
inline raster::RectFit FitPackedUprightQuad(const std::uint8_t* const at[4], Cull cull,
                                            raster::AxisRect* rect) {
    auto read = [at](int i) {
        const std::uint8_t* p = at[i];
        return ScreenCorner{ReadFloat(p),    ReadFloat(p + 4),  ReadFloat(p + 8), ReadFloat(p + 12),
                            ReadU32(p + 16), ReadFloat(p + 20), ReadFloat(p + 24)};
    };
    const ScreenCorner a = read(0), b = read(1), c = read(2), d = read(3);
    // b and d where the rectangle puts them, with the texture coordinates that go with them,
    // and a's depth and rhw everywhere; then a's and c's values bound every corner's.
    const Words fits = (Floats{b.x, b.y, d.x, d.y} == Floats{c.x, a.y, a.x, c.y}) &
                       (Floats{b.u, b.v, d.u, d.v} == Floats{c.u, a.v, a.u, c.v}) &
                       (Floats{b.z, c.z, d.z, a.z} == Floats{a.z, a.z, a.z, a.z}) &
                       (Floats{b.rhw, c.rhw, d.rhw, a.rhw} == Floats{a.rhw, a.rhw, a.rhw, a.rhw}) &
                       (MagnitudeBits(Floats{a.x, a.y, c.x, c.y}) <= kGuardBits) &
                       (MagnitudeBits(Floats{a.z, a.rhw, a.u, a.v}) <= kFiniteBits) &
                       (MagnitudeBits(Floats{c.u, c.v, c.u, c.v}) <= kFiniteBits);
    if (!AllLanes(fits) || b.diffuse != a.diffuse || c.diffuse != a.diffuse ||
        d.diffuse != a.diffuse) {
        return raster::RectFit::None;
    }
    return raster::FinishAxisRect(cull, false, a, b, c, rect);
}

// Corners a, b, c, d of a fan at these addresses.
inline ScreenQuad ReadScreenQuad(const FvfLayout& layout, const std::uint8_t* const at[4]) {
    auto lanes = [at](int offset) {
        return Floats{ReadFloat(at[0] + offset), ReadFloat(at[1] + offset),
                      ReadFloat(at[2] + offset), ReadFloat(at[3] + offset)};
    };
    ScreenQuad q;
    q.x = lanes(0);
    q.y = lanes(4);
    q.z = lanes(8);
    q.rhw = lanes(12);
    if (layout.diffuse_offset >= 0) {
        const int d = layout.diffuse_offset;
        q.diffuse = Words{static_cast<std::int32_t>(ReadU32(at[0] + d)),
                          static_cast<std::int32_t>(ReadU32(at[1] + d)),
                          static_cast<std::int32_t>(ReadU32(at[2] + d)),
                          static_cast<std::int32_t>(ReadU32(at[3] + d))};
    } else {
        q.diffuse = Words{-1, -1, -1, -1};
    }
    q.u = layout.tex0_offset >= 0 ? lanes(layout.tex0_offset) : Floats{};
    q.v = layout.tex0_v_offset >= 0 ? lanes(layout.tex0_v_offset) : Floats{};
    return q;
}

// Finite everywhere and within the rasteriser's guard band.
inline bool InRectRange(const ScreenQuad& q) {
    return AllLanes((MagnitudeBits(q.x) <= kGuardBits) & (MagnitudeBits(q.y) <= kGuardBits) &
                    (MagnitudeBits(q.z) <= kFiniteBits) & (MagnitudeBits(q.rhw) <= kFiniteBits) &
                    (MagnitudeBits(q.u) <= kFiniteBits) & (MagnitudeBits(q.v) <= kFiniteBits));
}

// Every corner with the first one's depth, rhw and colour.
inline bool SameShade(const ScreenQuad& q) {
    auto first = [](auto lanes) { return __builtin_shufflevector(lanes, lanes, 0, 0, 0, 0); };
    return AllLanes((q.z == first(q.z)) & (q.rhw == first(q.rhw)) &
                    (q.diffuse == first(q.diffuse)));
}

// The edge matches of raster::ShapeOf.
inline unsigned EdgeMatches(const ScreenQuad& q) {
    auto ends_equal = [](Floats f) { return f == __builtin_shufflevector(f, f, 1, 2, 3, 0); };
    const Words bits = (ends_equal(q.x) & (Words{1, 2, 4, 8} << raster::kEdgeX)) |
                       (ends_equal(q.y) & (Words{1, 2, 4, 8} << raster::kEdgeY)) |
                       (ends_equal(q.u) & (Words{1, 2, 4, 8} << raster::kEdgeU)) |
                       (ends_equal(q.v) & (Words{1, 2, 4, 8} << raster::kEdgeV));
    return static_cast<unsigned>(bits[0] | bits[1] | bits[2] | bits[3]);
}

// Every field equal, as the vertex stage compares its vertices.
inline bool SameCorner(const ScreenCorner& a, const ScreenCorner& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.rhw == b.rhw && a.diffuse == b.diffuse &&
           a.u == b.u && a.v == b.v;
}

inline ScreenCorner ReadScreenCorner(const FvfLayout& layout, const std::uint8_t* at) {
    const std::uint8_t* const same[4] = {at, at, at, at};
    return ReadScreenQuad(layout, same).Corner(0);
}

}  // namespace platform::gfx
