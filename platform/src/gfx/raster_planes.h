#pragma once
// The attribute planes of a screen triangle and their evaluation along one row, shared by the
// rasteriser and its spans.
#include "gfx/pixel_ops.h"

namespace platform::gfx::raster {

inline int ClampByte(double v) {
    const int i = static_cast<int>(v + 0.5);
    return i < 0 ? 0 : (i > 255 ? 255 : i);
}

struct Plane {
    double dx = 0, dy = 0, c = 0;
    double At(double x, double y) const { return dx * x + dy * y + c; }
};

// A plane along one row: its value at the row's first pixel and its change per pixel.
struct RowPlane {
    double start = 0, dx = 0;
    RowPlane(const Plane& pl, int x0, int y) : start(pl.At(x0, y)), dx(pl.dx) {}
    double At(double i) const { return start + dx * i; }
};

// Every attribute over the triangle: depth, 1/w (q), diffuse, texture coordinates and
// specular, the colours and coordinates multiplied by q when perspective-correct.
struct Interpolants {
    Plane z, q, r, g, b, a, u, v, sr, sg, sb;
    bool perspective = false;
    bool gouraud = false;
    bool linear = false;
    bool specular = false, specular_gouraud = false;
    Rgba flat, flat_specular;
};

// The planes of a row, each evaluated from the row's first pixel.
struct RowPlanes {
    RowPlane z, q, r, g, b, a, u, v, sr, sg, sb;
    RowPlanes(const Interpolants& in, int x0, int y)
        : z(in.z, x0, y),
          q(in.q, x0, y),
          r(in.r, x0, y),
          g(in.g, x0, y),
          b(in.b, x0, y),
          a(in.a, x0, y),
          u(in.u, x0, y),
          v(in.v, x0, y),
          sr(in.sr, x0, y),
          sg(in.sg, x0, y),
          sb(in.sb, x0, y) {}

    // 1/w at pixel i of the row (1 without perspective; 0 where q vanishes).
    double W(const Interpolants& in, double i) const {
        if (!in.perspective) {
            return 1.0;
        }
        const double qi = q.At(i);
        return qi != 0.0 ? 1.0 / qi : 0.0;
    }
    Rgba Diffuse(const Interpolants& in, double i, double w) const {
        if (!in.gouraud) {
            return in.flat;
        }
        return {ClampByte(r.At(i) * w), ClampByte(g.At(i) * w), ClampByte(b.At(i) * w),
                ClampByte(a.At(i) * w)};
    }
    Rgba Specular(const Interpolants& in, double i, double w) const {
        if (!in.specular_gouraud) {
            return in.flat_specular;
        }
        return {ClampByte(sr.At(i) * w), ClampByte(sg.At(i) * w), ClampByte(sb.At(i) * w), 0};
    }
};

}  // namespace platform::gfx::raster
