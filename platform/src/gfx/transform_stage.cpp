/*
 * Runs the fixed-function vertex stage and primitive assembly for untransformed vertices.
 * ProcessVertices reads each vertex's position and transforms it by world, view and projection in
 * double precision into clip space. It computes diffuse and specular colour from directional
 * lights when lighting is on, and otherwise passes the vertex colours through. DrawTransformed
 * then assembles points, lines and triangles by index. An Assembler outcodes each vertex against
 * near, far and guard-band planes and projects those inside once: primitives fully inside draw
 * directly, those wholly outside one plane are dropped, and the rest are clipped in clip space
 * before projection and rasterising.
 */
#include "gfx/transform_stage.h"

#include <algorithm>
#include <cmath>

#include "gfx/rasterizer.h"

namespace platform::gfx {
namespace {

// x and y are clipped at this many times w (a band of 32 viewports around the visible one),
// which keeps screen positions small and finite while almost no triangle needs the clipper.
constexpr double kGuardBand = 32.0;

// A matrix copy in double, so products and transforms keep more precision than the float input.
struct DMatrix {
    double m[4][4];
};

DMatrix ToDouble(const Matrix& a) {
    DMatrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] = a.m[i][j];
        }
    }
    return r;
}

// Row-vector convention: a applies before b, so world × view transforms by world first.
DMatrix Multiply(const DMatrix& a, const DMatrix& b) {
    DMatrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                        a.m[i][3] * b.m[3][j];
        }
    }
    return r;
}

struct D3 {
    double x = 0, y = 0, z = 0;
};

double Dot(const D3& a, const D3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// A zero-length or NaN vector becomes zero instead of being divided. A zero normal then gets no
// diffuse or specular light.
D3 Normalized(const D3& v) {
    const double length = std::sqrt(Dot(v, v));
    return length > 0.0 ? D3{v.x / length, v.y / length, v.z / length} : D3{};
}

// Row vector × the upper 3 × 3 of m.
D3 Turn(const D3& v, const double m[4][4]) {
    return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0],
            v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
            v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]};
}

// Normals go through the inverse transpose of the world-view matrix's upper 3 × 3; a singular
// matrix turns every normal to zero.
DMatrix NormalMatrix(const DMatrix& wv) {
    const auto& a = wv.m;
    const double c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    const double c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    const double c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    const double det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
    DMatrix n{};
    // A singular or non-finite matrix leaves every normal zero, so only ambient and emissive light
    // remain.
    if (det == 0.0 || !std::isfinite(det)) {
        return n;
    }
    // (M⁻¹)ᵀ is the cofactor matrix over the determinant.
    n.m[0][0] = c00 / det;
    n.m[0][1] = c01 / det;
    n.m[0][2] = c02 / det;
    n.m[1][0] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) / det;
    n.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) / det;
    n.m[1][2] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) / det;
    n.m[2][0] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) / det;
    n.m[2][1] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) / det;
    n.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) / det;
    return n;
}

struct DColor {
    double r = 0, g = 0, b = 0, a = 0;
};

DColor FromValue(const ColorValue& c) {
    return {c.r, c.g, c.b, c.a};
}

// Converts packed ARGB to 0..1 per channel: 0x80FF0000 gives r 1, g 0, b 0 and a about 0.502.
DColor FromArgb(std::uint32_t c) {
    return {((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
            (c >> 24) / 255.0};
}

double Saturate(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// Lights are turned into view space once per call and shared by every vertex.
struct LightInView {
    D3 to_light;  // unit vector towards the light
    DColor diffuse, specular, ambient;
};

// Outcode bits: one per clip plane, in the order the clipper visits them.
constexpr int kPlaneCount = 6;

// A non-negative distance means inside: z ≥ 0, z ≤ w, and x and y within ±32w. Plane index p is
// outcode bit p.
double PlaneDistance(const ClipSpaceVertex& v, int plane) {
    switch (plane) {
        case 0:
            return v.z;  // near
        case 1:
            return v.w - v.z;  // far
        case 2:
            return v.x + kGuardBand * v.w;
        case 3:
            return kGuardBand * v.w - v.x;
        case 4:
            return v.y + kGuardBand * v.w;
        default:
            return kGuardBand * v.w - v.y;
    }
}

unsigned Outcode(const ClipSpaceVertex& v) {
    unsigned code = 0;
    for (int p = 0; p < kPlaneCount; ++p) {
        // The test is written as a negated ≥ so that a NaN distance counts as outside.
        if (!(PlaneDistance(v, p) >= 0.0)) {
            code |= 1u << p;
        }
    }
    return code;
}

// from + (to − from) × t for every component.
ClipSpaceVertex Mix(const ClipSpaceVertex& from, const ClipSpaceVertex& to, double t) {
    // Every attribute is interpolated in clip space, before the divide by w, so a clipped vertex
    // carries the values projection would give at that point.
    auto m = [t](double a, double b) { return a + (b - a) * t; };
    return {m(from.x, to.x),   m(from.y, to.y),   m(from.z, to.z),   m(from.w, to.w),
            m(from.r, to.r),   m(from.g, to.g),   m(from.b, to.b),   m(from.a, to.a),
            m(from.sr, to.sr), m(from.sg, to.sg), m(from.sb, to.sb), m(from.u, to.u),
            m(from.v, to.v)};
}

// The crossing of an edge with a plane, always measured from the inside end so that two
// triangles sharing the edge get the very same point.
ClipSpaceVertex Crossing(const ClipSpaceVertex& inside, double d_inside,
                         const ClipSpaceVertex& outside, double d_outside) {
    // t = d_inside / (d_inside − d_outside) lies in [0, 1]: d_inside 2 and d_outside −1 give t =
    // 2/3.
    return Mix(inside, outside, d_inside / (d_inside - d_outside));
}

// Each plane adds at most one vertex to a convex polygon, so a triangle clipped by all six planes
// stays within 9 vertices.
constexpr int kMaxPolygon = 3 + kPlaneCount;

// One pass of polygon clipping: every inside vertex is kept, and a crossing is emitted wherever an
// edge changes side, including the closing edge back to vertex 0. An input of n vertices gives at
// most n + 1.
int ClipAgainst(const ClipSpaceVertex* in, int n, ClipSpaceVertex* out, int plane) {
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const ClipSpaceVertex& p = in[i];
        const ClipSpaceVertex& q = in[(i + 1) % n];
        const double dp = PlaneDistance(p, plane);
        const double dq = PlaneDistance(q, plane);
        const bool p_in = dp >= 0.0;
        const bool q_in = dq >= 0.0;
        if (p_in) {
            out[count++] = p;
        }
        if (p_in != q_in) {
            out[count++] = p_in ? Crossing(p, dp, q, dq) : Crossing(q, dq, p, dp);
        }
    }
    return count;
}

raster::Vertex Project(const ClipSpaceVertex& c, const Viewport& vp) {
    // Callers pass only w > 0. x and y go from [−1, 1] to the viewport with y flipped, and z goes
    // from [0, 1] to min_z..max_z; x/w = 0 in a 640-wide viewport at x 0 gives 320.
    const double inv_w = 1.0 / c.w;
    raster::Vertex v;
    v.x = static_cast<float>(vp.x + (c.x * inv_w + 1.0) * 0.5 * vp.width);
    v.y = static_cast<float>(vp.y + (1.0 - c.y * inv_w) * 0.5 * vp.height);
    v.z = static_cast<float>(vp.min_z + c.z * inv_w * (static_cast<double>(vp.max_z) - vp.min_z));
    // rhw carries 1/w on to the rasteriser.
    v.rhw = static_cast<float>(inv_w);
    v.r = static_cast<float>(c.r);
    v.g = static_cast<float>(c.g);
    v.b = static_cast<float>(c.b);
    v.a = static_cast<float>(c.a);
    v.sr = static_cast<float>(c.sr);
    v.sg = static_cast<float>(c.sg);
    v.sb = static_cast<float>(c.sb);
    v.u = static_cast<float>(c.u);
    v.v = static_cast<float>(c.v);
    return v;
}

// Outcodes and projections are computed once per vertex, so a vertex shared by several primitives
// is projected identically each time. The class holds references to its arguments, which must
// outlive it.
class Assembler {
  public:
    Assembler(const raster::Target& target, const raster::PixelSetup& setup, Cull cull,
              const Viewport& viewport, const std::vector<ClipSpaceVertex>& vertices)
        : target_(target), setup_(setup), cull_(cull), viewport_(viewport), vertices_(vertices) {
        codes_.resize(vertices.size());
        projected_.resize(vertices.size());
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            codes_[i] = Outcode(vertices[i]);
            // Only vertices inside every plane with positive w are projected up front. Code 0 with
            // w not positive can only mean w = 0, since z ≥ 0 and z ≤ w rule out a negative w.
            // Setting the near bit sends such a vertex to the clipper instead of a divide by zero.
            if (codes_[i] == 0 && vertices[i].w > 0.0) {
                projected_[i] = Project(vertices[i], viewport);
            } else {
                codes_[i] |= codes_[i] == 0 ? 1u : 0u;  // w = 0 exactly: treat as behind
            }
        }
    }

    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        // Trivial accept: all three vertices are inside and drawn from the shared projections.
        if ((codes_[a] | codes_[b] | codes_[c]) == 0) {
            raster::DrawTriangle(target_, setup_, cull_, projected_[a], projected_[b],
                                 projected_[c]);
            return;
        }
        // Trivial reject: all three vertices are outside the same plane.
        if ((codes_[a] & codes_[b] & codes_[c]) != 0) {
            return;
        }
        ClipSpaceVertex buf_a[kMaxPolygon] = {vertices_[a], vertices_[b], vertices_[c]};
        ClipSpaceVertex buf_b[kMaxPolygon];
        ClipSpaceVertex* in = buf_a;
        ClipSpaceVertex* out = buf_b;
        int n = 3;
        const unsigned crossed = codes_[a] | codes_[b] | codes_[c];
        // The triangle is clipped only against planes some vertex crosses, in bit order, and
        // clipping stops once fewer than three vertices remain.
        for (int plane = 0; plane < kPlaneCount && n >= 3; ++plane) {
            if (crossed & (1u << plane)) {
                n = ClipAgainst(in, n, out, plane);
                // The buffers ping-pong, so the current polygon is always in in.
                std::swap(in, out);
            }
        }
        if (n < 3) {
            return;
        }
        raster::Vertex fan[kMaxPolygon];
        for (int i = 0; i < n; ++i) {
            // A clipped polygon with any vertex at w ≤ 0, or NaN, is dropped whole rather than
            // projected.
            if (!(in[i].w > 0.0)) {
                return;
            }
            fan[i] = Project(in[i], viewport_);
        }
        // A fan from vertex 0 keeps the polygon's vertex order, so DrawTriangle's culling sees the
        // triangle's original winding.
        for (int i = 1; i + 1 < n; ++i) {
            raster::DrawTriangle(target_, setup_, cull_, fan[0], fan[i], fan[i + 1]);
        }
    }

    void Line(std::uint32_t a, std::uint32_t b) {
        if ((codes_[a] | codes_[b]) == 0) {
            raster::DrawLine(target_, setup_, projected_[a], projected_[b]);
            return;
        }
        if ((codes_[a] & codes_[b]) != 0) {
            return;
        }
        const ClipSpaceVertex& p = vertices_[a];
        const ClipSpaceVertex& q = vertices_[b];
        // Segment clipping by parameter: t0 rises where p is outside a plane and t1 falls where q
        // is, so dp −1 and dq 3 give t0 = 0.25.
        double t0 = 0.0, t1 = 1.0;
        for (int plane = 0; plane < kPlaneCount; ++plane) {
            const double dp = PlaneDistance(p, plane);
            const double dq = PlaneDistance(q, plane);
            if (dp < 0.0 && dq < 0.0) {
                return;
            }
            if (dp < 0.0) {
                t0 = std::max(t0, dp / (dp - dq));
            } else if (dq < 0.0) {
                t1 = std::min(t1, dp / (dp - dq));
            }
        }
        // When the bounds cross, the segment is outside different planes at each end with nothing
        // left between.
        if (t0 > t1) {
            return;
        }
        // Unclipped ends are used unchanged rather than mixed at t 0 or 1.
        const ClipSpaceVertex from = t0 > 0.0 ? Mix(p, q, t0) : p;
        const ClipSpaceVertex to = t1 < 1.0 ? Mix(p, q, t1) : q;
        if (!(from.w > 0.0) || !(to.w > 0.0)) {
            return;
        }
        raster::DrawLine(target_, setup_, Project(from, viewport_), Project(to, viewport_));
    }

    void Point(std::uint32_t a) {
        // Points are not clipped; a point outside any plane is dropped.
        if (codes_[a] == 0) {
            raster::DrawPoint(target_, setup_, projected_[a]);
        }
    }

  private:
    const raster::Target& target_;
    const raster::PixelSetup& setup_;
    Cull cull_;
    const Viewport& viewport_;
    const std::vector<ClipSpaceVertex>& vertices_;
    std::vector<unsigned> codes_;
    std::vector<raster::Vertex> projected_;
};

}  // namespace

// Positions are three floats at offsets 0, 4 and 8 of each vertex, with vertices stride bytes
// apart, and data must hold count of them. Every output colour is on the 0..255 scale.
void ProcessVertices(const FvfLayout& layout, const void* data, std::uint32_t stride,
                     std::uint32_t count, const TransformSetup& setup,
                     std::vector<ClipSpaceVertex>* out) {
    out->resize(count);
    const DMatrix wv = Multiply(ToDouble(setup.world), ToDouble(setup.view));
    const DMatrix wvp = Multiply(wv, ToDouble(setup.projection));
    const LightingSetup& ls = setup.lighting;
    const DMatrix view = ToDouble(setup.view);
    const DMatrix normal_matrix = NormalMatrix(wv);
    LightInView lights[kMaxActiveLights];
    for (int i = 0; i < ls.light_count; ++i) {
        const Light& l = ls.lights[i];
        // Light directions are turned by the view matrix only, so they are taken as world-space.
        // to_light is the negated unit direction.
        const D3 dir = Turn({l.direction.x, l.direction.y, l.direction.z}, view.m);
        const D3 unit = Normalized(dir);
        lights[i] = {{-unit.x, -unit.y, -unit.z},
                     FromValue(l.diffuse),
                     FromValue(l.specular),
                     FromValue(l.ambient)};
    }
    const DColor global_ambient = FromArgb(ls.ambient);
    const auto* base = static_cast<const std::uint8_t*>(data);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* src = base + static_cast<std::size_t>(i) * stride;
        ClipSpaceVertex& v = (*out)[i];
        const double px = ReadFloat(src), py = ReadFloat(src + 4), pz = ReadFloat(src + 8);
        const auto& m = wvp.m;
        v.x = px * m[0][0] + py * m[1][0] + pz * m[2][0] + m[3][0];
        v.y = px * m[0][1] + py * m[1][1] + pz * m[2][1] + m[3][1];
        v.z = px * m[0][2] + py * m[1][2] + pz * m[2][2] + m[3][2];
        v.w = px * m[0][3] + py * m[1][3] + pz * m[2][3] + m[3][3];
        // Missing texture coordinates read as 0, a missing diffuse colour as opaque white and a
        // missing specular colour as black.
        v.u = layout.tex0_offset >= 0 ? ReadFloat(src + layout.tex0_offset) : 0.0;
        v.v = layout.tex0_v_offset >= 0 ? ReadFloat(src + layout.tex0_v_offset) : 0.0;
        const bool has_diffuse = layout.diffuse_offset >= 0;
        const bool has_specular = layout.specular_offset >= 0;
        const DColor vertex_diffuse =
            has_diffuse ? FromArgb(ReadU32(src + layout.diffuse_offset)) : DColor{1, 1, 1, 1};
        const DColor vertex_specular =
            has_specular ? FromArgb(ReadU32(src + layout.specular_offset)) : DColor{};
        DColor diffuse = vertex_diffuse, specular = vertex_specular;
        if (ls.enabled) {
            // A vertex colour replaces a material colour only when colour-vertex is on, the source
            // names that colour, and the vertex has it.
            auto source = [&](MaterialSource s, const ColorValue& material) {
                if (ls.color_vertex && s == MaterialSource::Color1 && has_diffuse) {
                    return vertex_diffuse;
                }
                if (ls.color_vertex && s == MaterialSource::Color2 && has_specular) {
                    return vertex_specular;
                }
                return FromValue(material);
            };
            const DColor cd = source(ls.diffuse_source, ls.material.diffuse);
            const DColor ca = source(ls.ambient_source, ls.material.ambient);
            const DColor cs = source(ls.specular_source, ls.material.specular);
            const DColor ce = source(ls.emissive_source, ls.material.emissive);
            D3 normal;
            // Without a normal in the layout, the normal stays zero, so only ambient and emissive
            // light the vertex.
            if (layout.normal_offset >= 0) {
                const std::uint8_t* n = src + layout.normal_offset;
                normal = Turn({ReadFloat(n), ReadFloat(n + 4), ReadFloat(n + 8)}, normal_matrix.m);
                if (ls.normalize) {
                    normal = Normalized(normal);
                }
            }
            // The eye direction is the view axis unless local_viewer asks for the direction from
            // the vertex's view-space position to the origin.
            D3 to_eye{0, 0, -1};
            if (ls.local_viewer) {
                const auto& w = wv.m;
                to_eye = Normalized({-(px * w[0][0] + py * w[1][0] + pz * w[2][0] + w[3][0]),
                                     -(px * w[0][1] + py * w[1][1] + pz * w[2][1] + w[3][1]),
                                     -(px * w[0][2] + py * w[1][2] + pz * w[2][2] + w[3][2])});
            }
            DColor ambient = global_ambient, lit, shine;
            // Each light's ambient is added regardless of facing. Diffuse and specular are added
            // only where the normal faces the light (n·l > 0).
            for (int k = 0; k < ls.light_count; ++k) {
                const LightInView& l = lights[k];
                ambient.r += l.ambient.r;
                ambient.g += l.ambient.g;
                ambient.b += l.ambient.b;
                const double n_dot_l = Dot(normal, l.to_light);
                if (n_dot_l <= 0.0) {
                    continue;
                }
                lit.r += l.diffuse.r * n_dot_l;
                lit.g += l.diffuse.g * n_dot_l;
                lit.b += l.diffuse.b * n_dot_l;
                if (ls.specular) {
                    // The half-vector between the light and eye directions is dotted with the
                    // normal and raised to the material power.
                    const D3 half = Normalized({l.to_light.x + to_eye.x, l.to_light.y + to_eye.y,
                                                l.to_light.z + to_eye.z});
                    const double n_dot_h = Dot(normal, half);
                    if (n_dot_h > 0.0) {
                        const double k_spec = std::pow(n_dot_h, ls.material.power);
                        shine.r += l.specular.r * k_spec;
                        shine.g += l.specular.g * k_spec;
                        shine.b += l.specular.b * k_spec;
                    }
                }
            }
            // The result is emissive plus material ambient × total ambient plus material diffuse ×
            // lit, each channel clamped to [0, 1]. Alpha comes from the diffuse source.
            diffuse = {Saturate(ce.r + ca.r * ambient.r + cd.r * lit.r),
                       Saturate(ce.g + ca.g * ambient.g + cd.g * lit.g),
                       Saturate(ce.b + ca.b * ambient.b + cd.b * lit.b), Saturate(cd.a)};
            // Specular alpha is 0, and specular stays black when specular lighting is off.
            specular = ls.specular ? DColor{Saturate(cs.r * shine.r), Saturate(cs.g * shine.g),
                                            Saturate(cs.b * shine.b), 0.0}
                                   : DColor{};
        }
        // Scaled to 0..255 without rounding, so 0.5 gives 127.5.
        v.r = diffuse.r * 255.0;
        v.g = diffuse.g * 255.0;
        v.b = diffuse.b * 255.0;
        v.a = diffuse.a * 255.0;
        v.sr = specular.r * 255.0;
        v.sg = specular.g * 255.0;
        v.sb = specular.b * 255.0;
    }
}

// n counts primitives, not vertices. Index arithmetic is done in 64 bits so that 3 × i cannot
// wrap, and every index reached must be below vertices.size().
void DrawTransformed(const raster::Target& target, const raster::PixelSetup& setup, Cull cull,
                     const Viewport& viewport, Primitive type, std::uint32_t n,
                     const std::vector<ClipSpaceVertex>& vertices, const std::uint32_t* indices) {
    Assembler as(target, setup, cull, viewport, vertices);
    // Without an index array, the vertex number is the position in the stream.
    auto at = [indices](std::uint64_t i) {
        return indices != nullptr ? indices[i] : static_cast<std::uint32_t>(i);
    };
    switch (type) {
        case Primitive::PointList:
            for (std::uint32_t i = 0; i < n; ++i) {
                as.Point(at(i));
            }
            break;
        case Primitive::LineList:
            for (std::uint32_t i = 0; i < n; ++i) {
                as.Line(at(2ull * i), at(2ull * i + 1));
            }
            break;
        case Primitive::LineStrip:
            // A strip of n segments uses n + 1 vertices, and each inner vertex is shared by two
            // lines.
            for (std::uint32_t i = 0; i < n; ++i) {
                as.Line(at(i), at(i + 1ull));
            }
            break;
        case Primitive::TriangleList:
            for (std::uint32_t i = 0; i < n; ++i) {
                as.Triangle(at(3ull * i), at(3ull * i + 1), at(3ull * i + 2));
            }
            break;
        case Primitive::TriangleStrip:
            // Odd triangles swap their first two vertices to keep the strip's winding.
            for (std::uint32_t i = 0; i < n; ++i) {
                if (i % 2 == 0) {
                    as.Triangle(at(i), at(i + 1ull), at(i + 2ull));
                } else {
                    // Triangle 1 of a strip is drawn as (2, 1, 3).
                    as.Triangle(at(i + 1ull), at(i), at(i + 2ull));
                }
            }
            break;
        case Primitive::TriangleFan:
            for (std::uint32_t i = 0; i < n; ++i) {
                // Triangle i of a fan is (0, i + 1, i + 2), so n triangles use n + 2 vertices.
                as.Triangle(at(0), at(i + 1ull), at(i + 2ull));
            }
            break;
    }
}

}  // namespace platform::gfx
