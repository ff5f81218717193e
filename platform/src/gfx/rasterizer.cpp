#include "gfx/rasterizer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gfx/axis_rect_fit.h"
#include "gfx/pixel_ops.h"
#include "gfx/plane_setup.h"
#include "gfx/raster_planes.h"
#include "gfx/span_fast.h"
#include "gfx/span_modulated.h"

namespace platform::gfx::raster {
namespace {

constexpr int kSubBits = 8;
constexpr double kSubScale = 1 << kSubBits;
// Beyond this many pixels from the origin a triangle is first clipped in floating point, so
// the fixed-point edge products stay inside 64 bits.
constexpr double kGuard = 1 << 21;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {  // b > 0
    std::int64_t q = a / b;
    if ((a % b) != 0 && a < 0) {
        --q;
    }
    return q;
}

// Whole pixels from 1/256 pixel units (arithmetic shifts floor, also below zero).
inline std::int64_t FloorPixel(std::int64_t fixed) {
    return fixed >> kSubBits;
}
inline std::int64_t CeilPixel(std::int64_t fixed) {
    return -((-fixed) >> kSubBits);
}

// Position to 1/256 pixel, rounding halves up (within the guard band, so no overflow).
inline std::int64_t Snap(float v) {
    const double scaled = static_cast<double>(v) * kSubScale + 0.5;
    std::int64_t i = static_cast<std::int64_t>(scaled);
    if (static_cast<double>(i) > scaled) {
        --i;
    }
    return i;
}

inline float ClampDepth(const Target& t, float z) {
    if (z < t.min_z) {
        return t.min_z;
    }
    return z > t.max_z ? t.max_z : z;
}

// The stages' colour with the specular added, before the alpha test.
inline Rgba ShadeColour(const PixelSetup& p, const Rgba& diffuse, double u, double v, bool linear,
                        const Rgba* specular) {
    std::uint32_t texel0 = 0xFFFFFFFFu;
    if (p.samples_texture) {
        const Sampler& s = p.stages[0].sampler;
        texel0 = linear ? SampleLinear(s, u * s.width, v * s.height)
                        : SamplePoint(s, u * s.width, v * s.height);
    }
    Rgba out = p.stage_count > 0 ? CombineStages(p, diffuse, texel0, u, v) : diffuse;
    if (specular != nullptr) {
        out.r = std::min(255, out.r + specular->r);
        out.g = std::min(255, out.g + specular->g);
        out.b = std::min(255, out.b + specular->b);
    }
    return out;
}

inline bool PassesAlpha(const PixelSetup& p, const Rgba& c) {
    return !p.alpha_test || CompareInt(p.alpha_func, c.a, p.alpha_ref);
}

// Blends (when on) and writes a pixel that passed its tests, and its depth.
inline void WritePixel(const Target& t, const PixelSetup& p, std::size_t index, float z, Rgba out) {
    std::uint32_t* dst = t.color + index;
    if (p.blend) {
        Rgba d = Unpack(*dst);
        if (!t.keeps_alpha) {
            d.a = 255;
        }
        out = BlendPixel(p, out, d);
    }
    if (!t.keeps_alpha) {
        out.a = 255;
    }
    *dst = Pack(out);
    if (p.z_write) {
        t.depth[index] = z;
    }
}

// Shades, tests, blends and writes one pixel.
inline void ShadePixel(const Target& t, const PixelSetup& p, int x, int y, float z,
                       const Rgba& diffuse, double u, double v, bool linear,
                       const Rgba* specular = nullptr) {
    const std::size_t index = static_cast<std::size_t>(y) * t.pitch + x;
    z = ClampDepth(t, z);
    if (p.z_test && !Compare(p.z_func, z, t.depth[index])) {
        return;
    }
    const Rgba out = ShadeColour(p, diffuse, u, v, linear, specular);
    if (PassesAlpha(p, out)) {
        WritePixel(t, p, index, z, out);
    }
}

bool HasSpecular(const PixelSetup& p, const Vertex& v) {
    return p.specular && (v.sr != 0.0f || v.sg != 0.0f || v.sb != 0.0f);
}

Rgba SpecularOf(const Vertex& v) {
    return {ClampByte(v.sr), ClampByte(v.sg), ClampByte(v.sb), 0};
}

bool FiniteVertex(const Vertex& v) {
    // Above the largest finite magnitude's bits lie the infinities and NaNs.
    const float fields[] = {v.x, v.y, v.z, v.rhw, v.r, v.g, v.b, v.a, v.u, v.v};
    std::uint32_t largest = 0;
    for (const float f : fields) {
        largest = std::max(largest, std::bit_cast<std::uint32_t>(f) & 0x7FFFFFFFu);
    }
    return largest < 0x7F800000u;
}

void ShadeSpan(const Target& t, const PixelSetup& p, const Interpolants& in, int y, int x0,
               int x1) {
    const RowPlanes row(in, x0, y);
    for (int x = x0; x <= x1; ++x) {
        const double i = x - x0;
        const float z = static_cast<float>(row.z.At(i));
        const double w = row.W(in, i);
        const Rgba diffuse = row.Diffuse(in, i, w);
        const double u = row.u.At(i) * w;
        const double v = row.v.At(i) * w;
        if (in.specular) {
            Rgba specular = row.Specular(in, i, w);
            ShadePixel(t, p, x, y, z, diffuse, u, v, in.linear, &specular);
        } else {
            ShadePixel(t, p, x, y, z, diffuse, u, v, in.linear);
        }
    }
}

void Rasterize(const Target& t, const PixelSetup& p, const Vertex* vs[3]) {
    // Fixed-point positions, counter-clockwise triangles turned round (culling is done).
    std::int64_t X[3], Y[3];
    for (int i = 0; i < 3; ++i) {
        X[i] = Snap(vs[i]->x);
        Y[i] = Snap(vs[i]->y);
    }
    std::int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area == 0) {
        return;
    }
    if (area < 0) {
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
        std::swap(vs[1], vs[2]);
        area = -area;
    }

    const std::int64_t min_y = std::min({Y[0], Y[1], Y[2]});
    const std::int64_t max_y = std::max({Y[0], Y[1], Y[2]});
    const std::int64_t min_x = std::min({X[0], X[1], X[2]});
    const std::int64_t max_x = std::max({X[0], X[1], X[2]});
    const int row_begin = static_cast<int>(std::max<std::int64_t>(CeilPixel(min_y), t.clip_top));
    const int row_end =
        static_cast<int>(std::min<std::int64_t>(FloorPixel(max_y), t.clip_bottom - 1));
    const int col_begin = static_cast<int>(std::max<std::int64_t>(CeilPixel(min_x), t.clip_left));
    const int col_end =
        static_cast<int>(std::min<std::int64_t>(FloorPixel(max_x), t.clip_right - 1));
    if (row_begin > row_end || col_begin > col_end) {
        return;
    }

    // Edge i runs from vertex i to vertex i+1; inside is E > 0, or E == 0 on a top or left edge.
    struct Edge {
        std::int64_t step;  // E change per pixel in x
        std::int64_t dx, py, px_term;
    } edges[3];
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const std::int64_t dx = X[j] - X[i];
        const std::int64_t dy = Y[j] - Y[i];
        const bool top_left = (dy == 0 && dx > 0) || dy < 0;
        edges[i].step = -dy * (1 << kSubBits);
        edges[i].dx = dx;
        edges[i].py = Y[i];
        edges[i].px_term = dy * X[i] + (top_left ? 0 : -1);
    }

    // Attribute planes over the snapped positions.
    const double xs[3] = {X[0] / kSubScale, X[1] / kSubScale, X[2] / kSubScale};
    const double ys[3] = {Y[0] / kSubScale, Y[1] / kSubScale, Y[2] / kSubScale};
    const double inv_det = kSubScale * kSubScale / static_cast<double>(area);
    Interpolants in;
    const double rhw[3] = {vs[0]->rhw, vs[1]->rhw, vs[2]->rhw};
    in.perspective =
        !(rhw[0] == rhw[1] && rhw[1] == rhw[2]) && rhw[0] > 0 && rhw[1] > 0 && rhw[2] > 0;
    const Vertex& v0 = *vs[0];
    in.gouraud = !p.flat_shading &&
                 !(v0.r == vs[1]->r && v0.r == vs[2]->r && v0.g == vs[1]->g && v0.g == vs[2]->g &&
                   v0.b == vs[1]->b && v0.b == vs[2]->b && v0.a == vs[1]->a && v0.a == vs[2]->a);
    if (!in.gouraud) {
        in.flat = {ClampByte(v0.r), ClampByte(v0.g), ClampByte(v0.b), ClampByte(v0.a)};
    }
    in.specular = HasSpecular(p, v0) || HasSpecular(p, *vs[1]) || HasSpecular(p, *vs[2]);
    if (in.specular) {
        in.specular_gouraud =
            !p.flat_shading && !(v0.sr == vs[1]->sr && v0.sr == vs[2]->sr && v0.sg == vs[1]->sg &&
                                 v0.sg == vs[2]->sg && v0.sb == vs[1]->sb && v0.sb == vs[2]->sb);
        if (!in.specular_gouraud) {
            in.flat_specular = SpecularOf(v0);
        }
    }
    MakePlanes(xs, ys, inv_det, vs, &in);
    if (p.samples_texture) {
        const Sampler& s = p.stages[0].sampler;
        const double scale =
            std::max({std::fabs(in.u.dx * s.width), std::fabs(in.u.dy * s.width),
                      std::fabs(in.v.dx * s.height), std::fabs(in.v.dy * s.height)});
        const Filter f = scale > 1.0 ? s.min_filter : s.mag_filter;
        in.linear = f == Filter::Linear || f == Filter::Anisotropic;
    }

    FastSpanSetup fast;
    std::optional<ModulatedSpans> modulated;
    if (ModulatesTextureOnly(p, in)) {
        modulated.emplace(t, p, in);
    }
    const bool use_fast = !in.perspective && !in.gouraud && !in.specular &&
                          PrepareFastSpan(t, p, in.linear, in.flat, false, &fast);
    // Each edge's c row by row, with floor(c / |step|) kept as quotient and remainder and
    // stepped with c: the division's result without dividing every row.
    struct EdgeWalk {
        std::int64_t c = 0, dc = 0, q = 0, r = 0, dq = 0, dr = 0, den = 0;
        void Next() {  // without branches: the carry is unpredictable
            c += dc;
            r += dr;
            const std::int64_t carry = r >= den ? 1 : 0;
            q += dq + carry;
            r -= carry * den;
        }
    } walks[3];
    for (int i = 0; i < 3; ++i) {
        const Edge& e = edges[i];
        EdgeWalk& w = walks[i];
        w.c = e.dx * ((static_cast<std::int64_t>(row_begin) << kSubBits) - e.py) + e.px_term;
        w.dc = e.dx * (std::int64_t{1} << kSubBits);
        if (e.step != 0) {
            w.den = e.step > 0 ? e.step : -e.step;
            w.q = FloorDiv(w.c, w.den);
            w.r = w.c - w.q * w.den;
            w.dq = FloorDiv(w.dc, w.den);
            w.dr = w.dc - w.dq * w.den;
        }
    }
    // The modulated span takes its rows in batches.
    constexpr int kRowBatch = 64;
    SpanRow rows[kRowBatch];
    int row_count = 0;
    for (int y = row_begin; y <= row_end; ++y) {
        std::int64_t lo = col_begin, hi = col_end;
        for (int i = 0; i < 3; ++i) {
            // E(px) = step × px + c ≥ 0: px ≥ ceil(-c / step), or px ≤ floor(c / -step).
            EdgeWalk& w = walks[i];
            const std::int64_t step = edges[i].step;
            if (step > 0) {
                lo = std::max(lo, -w.q);
            } else if (step < 0) {
                hi = std::min(hi, w.q);
            } else if (w.c < 0) {
                lo = hi + 1;
            }
            w.Next();
        }
        if (lo > hi) {
            continue;
        }
        if (use_fast) {
            const double fy = y, fx = static_cast<double>(lo);
            FastSpan(t, fast, y, static_cast<int>(lo), static_cast<int>(hi), in.u.At(fx, fy),
                     in.u.dx, in.v.At(fx, fy), in.v.dx);
        } else if (modulated) {
            rows[row_count++] = {y, static_cast<int>(lo), static_cast<int>(hi)};
            if (row_count == kRowBatch) {
                modulated->Shade(rows, row_count);
                row_count = 0;
            }
        } else {
            ShadeSpan(t, p, in, y, static_cast<int>(lo), static_cast<int>(hi));
        }
    }
    if (row_count > 0) {
        modulated->Shade(rows, row_count);
    }
}

// Sutherland–Hodgman against one axis-aligned boundary, in double precision.
struct ClipVertex {
    double x, y, z, rhw, r, g, b, a, u, v, sr, sg, sb;
};

ClipVertex ToClip(const Vertex& v) {
    return {v.x, v.y, v.z, v.rhw, v.r, v.g, v.b, v.a, v.u, v.v, v.sr, v.sg, v.sb};
}

Vertex FromClip(const ClipVertex& c) {
    Vertex v;
    v.x = static_cast<float>(c.x);
    v.y = static_cast<float>(c.y);
    v.z = static_cast<float>(c.z);
    v.rhw = static_cast<float>(c.rhw);
    v.r = static_cast<float>(c.r);
    v.g = static_cast<float>(c.g);
    v.b = static_cast<float>(c.b);
    v.a = static_cast<float>(c.a);
    v.u = static_cast<float>(c.u);
    v.v = static_cast<float>(c.v);
    v.sr = static_cast<float>(c.sr);
    v.sg = static_cast<float>(c.sg);
    v.sb = static_cast<float>(c.sb);
    return v;
}

ClipVertex Mix(const ClipVertex& p, const ClipVertex& q, double t) {
    auto m = [t](double a, double b) { return a + (b - a) * t; };
    return {m(p.x, q.x),   m(p.y, q.y),   m(p.z, q.z),  m(p.rhw, q.rhw), m(p.r, q.r),
            m(p.g, q.g),   m(p.b, q.b),   m(p.a, q.a),  m(p.u, q.u),     m(p.v, q.v),
            m(p.sr, q.sr), m(p.sg, q.sg), m(p.sb, q.sb)};
}

int ClipPolygon(const ClipVertex* in, int n, ClipVertex* out, int axis, double bound,
                bool keep_below) {
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const ClipVertex& p = in[i];
        const ClipVertex& q = in[(i + 1) % n];
        const double dp = (axis == 0 ? p.x : p.y) - bound;
        const double dq = (axis == 0 ? q.x : q.y) - bound;
        const bool p_in = keep_below ? dp <= 0 : dp >= 0;
        const bool q_in = keep_below ? dq <= 0 : dq >= 0;
        if (p_in) {
            out[count++] = p;
        }
        if (p_in != q_in) {
            out[count++] = Mix(p, q, dp / (dp - dq));
        }
    }
    return count;
}

}  // namespace

void DrawTriangle(const Target& target, const PixelSetup& setup, Cull cull, const Vertex& a,
                  const Vertex& b, const Vertex& c) {
    if (!FiniteVertex(a) || !FiniteVertex(b) || !FiniteVertex(c)) {
        return;
    }
    const double cross = (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                         (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
    if ((cull == Cull::Ccw && cross < 0) || (cull == Cull::Cw && cross > 0)) {
        return;
    }
    const Vertex* vs[3] = {&a, &b, &c};
    bool huge = false;
    for (const Vertex* v : vs) {
        huge = huge || std::fabs(v->x) > kGuard || std::fabs(v->y) > kGuard;
    }
    if (!huge) {
        Rasterize(target, setup, vs);
        return;
    }
    // Clip to a rectangle a little larger than the clip rectangle, then draw the fan.
    ClipVertex buf_a[9] = {ToClip(a), ToClip(b), ToClip(c)};
    ClipVertex buf_b[9];
    int n = 3;
    n = ClipPolygon(buf_a, n, buf_b, 0, target.clip_left - 2.0, false);
    n = ClipPolygon(buf_b, n, buf_a, 0, target.clip_right + 2.0, true);
    n = ClipPolygon(buf_a, n, buf_b, 1, target.clip_top - 2.0, false);
    n = ClipPolygon(buf_b, n, buf_a, 1, target.clip_bottom + 2.0, true);
    for (int i = 1; i + 1 < n; ++i) {
        const Vertex p0 = FromClip(buf_a[0]), p1 = FromClip(buf_a[i]), p2 = FromClip(buf_a[i + 1]);
        const Vertex* tri[3] = {&p0, &p1, &p2};
        Rasterize(target, setup, tri);
    }
}

bool DrawRectangle(const Target& t, const PixelSetup& p, Cull cull, const Vertex& a,
                   const Vertex& b, const Vertex& c, const Vertex& d) {
    for (const Vertex* q : {&a, &b, &c, &d}) {
        if (!FiniteVertex(*q) || std::fabs(q->x) > kGuard || std::fabs(q->y) > kGuard ||
            HasSpecular(p, *q)) {
            return false;
        }
    }
    AxisRect r;
    const RectFit fit = FitAxisRect(cull, a, b, c, d, &r);
    if (fit == RectFit::Drawn) {
        DrawAxisRect(t, p, r);
    }
    return fit != RectFit::None;
}

namespace {

// num / den, kept for the next call: consecutive rectangles of one size and texel extent (a
// screen of one kind of sprite) repeat the division. Compared bit for bit (signed zeros).
struct Quotient {
    std::uint64_t num = ~std::uint64_t{0}, den = ~std::uint64_t{0};  // NaN bits: no match
    double value = 0;
    double Of(double n, double d) {
        const auto nb = std::bit_cast<std::uint64_t>(n), db = std::bit_cast<std::uint64_t>(d);
        if (nb != num || db != den) {
            num = nb;
            den = db;
            value = n / d;
        }
        return value;
    }
};

// A texture coordinate at pixel `first` of a rectangle whose edge is at `edge` (1/256 pixel)
// and that starts at `start` there: it depends on where the pixel lies from the edge, not on
// where the rectangle is.
inline double CoordinateAt(float start, double step, int first, std::int64_t edge) {
    return start + step * (static_cast<double>(first * std::int64_t{256} - edge) / kSubScale);
}

// The last sprite blend of a whole rectangle, kept with everything it was planned from apart
// from the rectangle's place: a rectangle matching it moved by whole pixels blends the same
// texels, so a screen of one kind of sprite plans once.
struct SpriteBlendMemo {
    std::uint64_t serial = 0;  // 0: nothing kept
    std::uint32_t flat = 0;
    bool keeps_alpha = false;
    std::int64_t width = 0, height = 0;  // in 1/256 pixel
    int left_fraction = 0, top_fraction = 0;
    std::uint32_t u_start = 0, u_end = 0, v_start = 0, v_end = 0;  // bits
    SpriteBlendJob job;

    static std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }
    void Keep(const PixelSetup& p, const Target& t, const AxisRect& r, std::int64_t xl,
              std::int64_t xr, std::int64_t yt, std::int64_t yb, const SpriteBlendJob& planned) {
        serial = p.serial;
        flat = Pack(r.flat);
        keeps_alpha = t.keeps_alpha;
        width = xr - xl;
        height = yb - yt;
        left_fraction = static_cast<int>(xl & 0xFF);
        top_fraction = static_cast<int>(yt & 0xFF);
        u_start = Bits(r.u_start);
        u_end = Bits(r.u_end);
        v_start = Bits(r.v_start);
        v_end = Bits(r.v_end);
        job = planned;
    }
    bool Matches(const PixelSetup& p, const Target& t, const AxisRect& r, std::int64_t xl,
                 std::int64_t xr, std::int64_t yt, std::int64_t yb) const {
        return serial == p.serial && serial != 0 && !r.turned && width == xr - xl &&
               height == yb - yt && left_fraction == (xl & 0xFF) && top_fraction == (yt & 0xFF) &&
               u_start == Bits(r.u_start) && u_end == Bits(r.u_end) && v_start == Bits(r.v_start) &&
               v_end == Bits(r.v_end) && flat == Pack(r.flat) && keeps_alpha == t.keeps_alpha;
    }
};

// The pixels a rectangle covers by the top-left rule (left and top edges in, right and bottom
// out), before clipping; whole when the clip rectangle holds them all.
struct Covered {
    std::int64_t first_col, last_col, first_row, last_row;
    bool whole;
};

Covered CoveredPixels(const Target& t, std::int64_t xl, std::int64_t xr, std::int64_t yt,
                      std::int64_t yb) {
    Covered c{CeilPixel(xl), CeilPixel(xr) - 1, CeilPixel(yt), CeilPixel(yb) - 1, false};
    c.whole = c.first_col >= t.clip_left && c.last_col < t.clip_right &&
              c.first_row >= t.clip_top && c.last_row < t.clip_bottom;
    return c;
}

// A rectangle the memo did not draw: clipped, planned, drawn and perhaps kept in the memo.
__attribute__((noinline)) void DrawAxisRectAfresh(const Target& t, const PixelSetup& p,
                                                  const AxisRect& r, std::int64_t xl,
                                                  std::int64_t xr, std::int64_t yt, std::int64_t yb,
                                                  const Covered& c, SpriteBlendMemo* memo) {
    const bool turned = r.turned;
    const int col_begin = static_cast<int>(std::max<std::int64_t>(c.first_col, t.clip_left));
    const int col_end = static_cast<int>(std::min<std::int64_t>(c.last_col, t.clip_right - 1));
    const int row_begin = static_cast<int>(std::max<std::int64_t>(c.first_row, t.clip_top));
    const int row_end = static_cast<int>(std::min<std::int64_t>(c.last_row, t.clip_bottom - 1));
    if (col_begin > col_end || row_begin > row_end) {
        return;
    }
    const double x0 = xl / kSubScale, x1 = xr / kSubScale;
    const double y0 = yt / kSubScale, y1 = yb / kSubScale;
    // Straight: du per column, dv per row. Turned: du per row, dv per column.
    thread_local Quotient u_step, v_step;
    const double du =
        u_step.Of(static_cast<double>(r.u_end) - r.u_start, turned ? y1 - y0 : x1 - x0);
    const double dv =
        v_step.Of(static_cast<double>(r.v_end) - r.v_start, turned ? x1 - x0 : y1 - y0);
    const Rgba& flat = r.flat;
    bool linear = false;
    if (p.samples_texture) {
        const Sampler& s = p.stages[0].sampler;
        const double scale = std::max(std::fabs(du * s.width), std::fabs(dv * s.height));
        const Filter f = scale > 1.0 ? s.min_filter : s.mag_filter;
        linear = f == Filter::Linear || f == Filter::Anisotropic;
    }
    // Consecutive sprites usually share one setup: keep the last answer.
    struct Prepared {
        std::uint64_t serial = 0;
        std::uint32_t flat = 0;
        bool linear = false, keeps_alpha = false, usable = false, sprite_blend = false;
        FastSpanSetup fast;
    };
    thread_local Prepared last;
    const std::uint32_t packed = Pack(flat);
    if (last.serial != p.serial || last.flat != packed || last.linear != linear ||
        last.keeps_alpha != t.keeps_alpha || p.serial == 0) {
        last.serial = p.serial;
        last.flat = packed;
        last.linear = linear;
        last.keeps_alpha = t.keeps_alpha;
        last.usable = PrepareFastSpan(t, p, linear, flat, true, &last.fast);
        last.sprite_blend = last.usable && SpriteBlendApplies(last.fast);
    }
    if (last.usable) {
        const FastSpanSetup& fast = last.fast;
        const float z = std::clamp(r.z, t.min_z, t.max_z);
        // u and v at the first pixel drawn.
        const double u0 =
            CoordinateAt(r.u_start, du, turned ? row_begin : col_begin, turned ? yt : xl);
        const double v0 =
            CoordinateAt(r.v_start, dv, turned ? col_begin : row_begin, turned ? xl : yt);
        if (SpriteBlendJob job; !turned && last.sprite_blend &&
                                PlanSpriteBlend(fast, col_end - col_begin + 1,
                                                row_end - row_begin + 1, u0, du, v0, dv, &job)) {
            if (c.whole) {
                memo->Keep(p, t, r, xl, xr, yt, yb, job);
            }
            job.Run(t, col_begin, row_begin);
            return;
        }
        if (turned) {
            FastTurnedRect(t, fast, col_begin, col_end, row_begin, row_end, u0, du, v0, dv, z);
        } else {
            FastRect(t, fast, col_begin, col_end, row_begin, row_end, u0, du, v0, dv, z);
        }
        return;
    }
    Interpolants in;
    (turned ? in.u.dy : in.u.dx) = du;
    in.u.c = turned ? r.u_start - du * y0 : r.u_start - du * x0;
    (turned ? in.v.dx : in.v.dy) = dv;
    in.v.c = turned ? r.v_start - dv * x0 : r.v_start - dv * y0;
    in.z.c = r.z;
    in.q.c = r.rhw;
    in.flat = flat;
    in.linear = linear;
    for (int y = row_begin; y <= row_end; ++y) {
        ShadeSpan(t, p, in, y, col_begin, col_end);
    }
}

// Snap of a rectangle's left, right, top and bottom edges; as four Snap calls, two at a time
// where SSE2 is present (within the guard band the results fit the 32 bits it converts to).
struct SnappedEdges {
    std::int64_t left, right, top, bottom;
};
inline SnappedEdges SnapEdges(const AxisRect& r) {
#if defined(__SSE2__)
    const __m128d scale = _mm_set1_pd(kSubScale), half = _mm_set1_pd(0.5);
    auto snap = [scale, half](__m128d pair) {
        const __m128d scaled = _mm_add_pd(_mm_mul_pd(pair, scale), half);
        const __m128i whole = _mm_cvttpd_epi32(scaled);
        const __m128i above = _mm_castpd_si128(_mm_cmpgt_pd(_mm_cvtepi32_pd(whole), scaled));
        return _mm_add_epi32(whole, _mm_shuffle_epi32(above, _MM_SHUFFLE(3, 3, 2, 0)));
    };
    // The edges are read in one load, as FinishAxisRect has just written them in one store: a
    // load is forwarded from a store that holds all of it, and otherwise waits for the stores
    // to retire.
    const __m128 edges = _mm_loadu_ps(&r.left);
    const __m128i x = snap(_mm_cvtps_pd(edges)),
                  y = snap(_mm_cvtps_pd(_mm_movehl_ps(edges, edges)));
    return {_mm_cvtsi128_si32(x), _mm_cvtsi128_si32(_mm_srli_si128(x, 4)), _mm_cvtsi128_si32(y),
            _mm_cvtsi128_si32(_mm_srli_si128(y, 4))};
#else
    return {Snap(r.left), Snap(r.right), Snap(r.top), Snap(r.bottom)};
#endif
}

}  // namespace

void DrawAxisRect(const Target& t, const PixelSetup& p, const AxisRect& r) {
    const SnappedEdges e = SnapEdges(r);
    const std::int64_t xl = e.left, xr = e.right, yt = e.top, yb = e.bottom;
    if (xl == xr || yt == yb) {
        return;  // no area
    }
    const Covered c = CoveredPixels(t, xl, xr, yt, yb);
    thread_local SpriteBlendMemo memo;
    if (c.whole && memo.Matches(p, t, r, xl, xr, yt, yb)) {
        memo.job.Run(t, static_cast<int>(c.first_col), static_cast<int>(c.first_row));
        return;
    }
    DrawAxisRectAfresh(t, p, r, xl, xr, yt, yb, c, &memo);
}

void DrawLine(const Target& t, const PixelSetup& p, const Vertex& a, const Vertex& b) {
    if (!FiniteVertex(a) || !FiniteVertex(b)) {
        return;
    }
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const bool x_major = std::fabs(dx) >= std::fabs(dy);
    const double major_a = x_major ? a.x : a.y;
    const double major_b = x_major ? b.x : b.y;
    const double length = major_b - major_a;
    if (length == 0.0) {
        return;
    }
    // Pixel centres on the major axis from the start, the end's pixel left out.
    const std::int64_t start = static_cast<std::int64_t>(std::floor(major_a + 0.5));
    const std::int64_t end = static_cast<std::int64_t>(std::floor(major_b + 0.5));
    const std::int64_t dir = end >= start ? 1 : -1;
    const std::int64_t limit = static_cast<std::int64_t>(kGuard);
    if (std::llabs(start) > limit || std::llabs(end) > limit) {
        return;
    }
    // Only pixels inside the clip rectangle on the major axis can be lit.
    const std::int64_t major_lo = x_major ? t.clip_left : t.clip_top;
    const std::int64_t major_hi = (x_major ? t.clip_right : t.clip_bottom) - 1;
    const std::int64_t first = dir > 0 ? std::max(start, major_lo) : std::min(start, major_hi);
    const std::int64_t last = dir > 0 ? std::min(end - 1, major_hi) : std::max(end + 1, major_lo);
    if ((last - first) * dir < 0) {
        return;
    }
    const bool linear = p.samples_texture && p.stages[0].sampler.mag_filter == Filter::Linear;
    const bool specular_line = HasSpecular(p, a) || HasSpecular(p, b);
    // Equal ends interpolate to the same value everywhere (x + 0 × s is x).
    const bool flat_diffuse =
        p.flat_shading || (a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a);
    const bool flat_specular = p.flat_shading || (a.sr == b.sr && a.sg == b.sg && a.sb == b.sb);
    const Rgba first_diffuse{ClampByte(a.r), ClampByte(a.g), ClampByte(a.b), ClampByte(a.a)};
    const Rgba first_specular = SpecularOf(a);
    // Without textures and with flat colours every pixel gets the same colour: shade it once.
    bool textured = false;
    for (int i = 0; i < p.stage_count; ++i) {
        textured = textured || p.stages[i].has_texture;
    }
    const bool constant =
        !p.samples_texture && !textured && flat_diffuse && (!specular_line || flat_specular);
    const Rgba constant_colour =
        ShadeColour(p, first_diffuse, 0.0, 0.0, false, specular_line ? &first_specular : nullptr);
    if (constant && !PassesAlpha(p, constant_colour)) {
        return;
    }
    for (std::int64_t m = first; m != last + dir; m += dir) {
        const double s = std::clamp((static_cast<double>(m) - major_a) / length, 0.0, 1.0);
        const double minor = x_major ? a.y + s * dy : a.x + s * dx;
        const std::int64_t n = FloorToInt(minor + 0.5);
        const std::int64_t px = x_major ? m : n;
        const std::int64_t py = x_major ? n : m;
        if (px < t.clip_left || px >= t.clip_right || py < t.clip_top || py >= t.clip_bottom) {
            continue;
        }
        auto lerp = [s](double x0, double x1) { return x0 + (x1 - x0) * s; };
        const float z = static_cast<float>(lerp(a.z, b.z));
        if (constant) {
            const std::size_t index = static_cast<std::size_t>(py) * t.pitch + px;
            const float zc = ClampDepth(t, z);
            if (!p.z_test || Compare(p.z_func, zc, t.depth[index])) {
                WritePixel(t, p, index, zc, constant_colour);
            }
            continue;
        }
        const Rgba diffuse = flat_diffuse
                                 ? first_diffuse
                                 : Rgba{ClampByte(lerp(a.r, b.r)), ClampByte(lerp(a.g, b.g)),
                                        ClampByte(lerp(a.b, b.b)), ClampByte(lerp(a.a, b.a))};
        Rgba specular = first_specular;
        if (specular_line && !flat_specular) {
            specular = {ClampByte(lerp(a.sr, b.sr)), ClampByte(lerp(a.sg, b.sg)),
                        ClampByte(lerp(a.sb, b.sb)), 0};
        }
        ShadePixel(t, p, static_cast<int>(px), static_cast<int>(py), z, diffuse, lerp(a.u, b.u),
                   lerp(a.v, b.v), linear, specular_line ? &specular : nullptr);
    }
}

void DrawPoint(const Target& t, const PixelSetup& p, const Vertex& a) {
    if (!FiniteVertex(a) || std::fabs(a.x) > kGuard || std::fabs(a.y) > kGuard) {
        return;
    }
    const int px = static_cast<int>(std::floor(a.x + 0.5));
    const int py = static_cast<int>(std::floor(a.y + 0.5));
    if (px < t.clip_left || px >= t.clip_right || py < t.clip_top || py >= t.clip_bottom) {
        return;
    }
    const bool linear = p.samples_texture && p.stages[0].sampler.mag_filter == Filter::Linear;
    const Rgba specular = SpecularOf(a);
    ShadePixel(t, p, px, py, a.z, {ClampByte(a.r), ClampByte(a.g), ClampByte(a.b), ClampByte(a.a)},
               a.u, a.v, linear, HasSpecular(p, a) ? &specular : nullptr);
}

}  // namespace platform::gfx::raster
