#pragma once
// Whether a quad, given as a fan (a, b, c, d around), is an axis-aligned rectangle that
// raster::DrawAxisRect draws, decided by the same comparisons whether its corners are the
// rasteriser's vertices or lanes read straight from a draw's vertex bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "gfx/raster_planes.h"
#include "gfx/rasterizer.h"

namespace platform::gfx::raster {

enum class RectFit {
    None,    // not such a rectangle: draw the two triangles
    Culled,  // a rectangle whose winding the cull mode drops
    Drawn,   // a rectangle, described in the AxisRect
};

// Edge matches: a bit for each edge a-b, b-c, c-d, d-a (bits 0 to 3) whose two ends share the
// coordinate, for x, y, u and v at these shifts.
inline constexpr int kEdgeX = 0, kEdgeY = 4, kEdgeU = 8, kEdgeV = 12;

enum class RectShape { None, Straight, Turned };

inline RectShape ShapeOf(unsigned edges) {
    // The edges a-b and c-d share the first coordinate, b-c and d-a the second.
    auto sides = [edges](int first, int second) {
        return (((edges >> first) & 5u) | ((edges >> second) & 10u)) == 15u;
    };
    const bool across_first = sides(kEdgeY, kEdgeX);
    const bool down_first = sides(kEdgeX, kEdgeY);
    if (!across_first && !down_first) {
        return RectShape::None;
    }
    // u must follow x alone and v follow y alone, or (turned by a quarter) u follow y and v x.
    const bool v_across = sides(kEdgeV, kEdgeU);
    const bool u_across = sides(kEdgeU, kEdgeV);
    if (across_first ? v_across : u_across) {
        return RectShape::Straight;
    }
    return (across_first ? u_across : v_across) ? RectShape::Turned : RectShape::None;
}

// The rectangle of a quad of that shape, from three of its corners (a, b, c around), or
// Culled when the cull mode drops its winding. V provides FlatOf(a), its colour in bytes.
template <typename V>
[[gnu::always_inline]] inline RectFit FinishAxisRect(Cull cull, bool turned, const V& a, const V& b,
                                                     const V& c, AxisRect* r) {
    if (cull == Cull::Ccw || cull == Cull::Cw) {
        const double cross = (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                             (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
        if ((cull == Cull::Ccw && cross < 0) || (cull == Cull::Cw && cross > 0)) {
            return RectFit::Culled;
        }
    }
    // Whether a is at the left and at the top; values are picked rather than corners, so that
    // the corners can stay in registers.
    const bool a_left = a.x <= c.x, a_top = a.y <= c.y;
    // The four edges go in one store, as DrawAxisRect reads them in one load.
    using Edges = float __attribute__((vector_size(16)));
    const Edges edges{a_left ? a.x : c.x, a_left ? c.x : a.x, a_top ? a.y : c.y, a_top ? c.y : a.y};
    std::memcpy(reinterpret_cast<unsigned char*>(r) + offsetof(AxisRect, left), &edges,
                sizeof edges);
    const bool u_from_a = turned ? a_top : a_left, v_from_a = turned ? a_left : a_top;
    r->u_start = u_from_a ? a.u : c.u;
    r->u_end = u_from_a ? c.u : a.u;
    r->v_start = v_from_a ? a.v : c.v;
    r->v_end = v_from_a ? c.v : a.v;
    r->z = a.z;
    r->rhw = a.rhw;
    r->flat = FlatOf(a);
    r->turned = turned;
    return RectFit::Drawn;
}

inline Rgba FlatOf(const Vertex& a) {
    return {ClampByte(a.r), ClampByte(a.g), ClampByte(a.b), ClampByte(a.a)};
}

// The rasteriser's vertices, which must be finite and within the guard band.
inline RectFit FitAxisRect(Cull cull, const Vertex& a, const Vertex& b, const Vertex& c,
                           const Vertex& d, AxisRect* r) {
    const Vertex* q[5] = {&a, &b, &c, &d, &a};
    unsigned edges = 0;
    for (int i = 0; i < 4; ++i) {
        const Vertex& p = *q[i];
        const Vertex& n = *q[i + 1];
        edges |= (p.x == n.x ? 1u : 0u) << (kEdgeX + i) | (p.y == n.y ? 1u : 0u) << (kEdgeY + i) |
                 (p.u == n.u ? 1u : 0u) << (kEdgeU + i) | (p.v == n.v ? 1u : 0u) << (kEdgeV + i);
    }
    const RectShape shape = ShapeOf(edges);
    if (shape == RectShape::None) {
        return RectFit::None;
    }
    for (const Vertex* p : {&b, &c, &d}) {
        if (p->rhw != a.rhw || p->z != a.z || p->r != a.r || p->g != a.g || p->b != a.b ||
            p->a != a.a) {
            return RectFit::None;
        }
    }
    return FinishAxisRect(cull, shape == RectShape::Turned, a, b, c, r);
}

}  // namespace platform::gfx::raster
