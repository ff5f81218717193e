/*
 * Turns a triangle's three vertices into planes f(x, y) = dx·x + dy·y + c, one per interpolated
 * vertex field, written into the matching Plane member of Interpolants. Only fields chosen by
 * Wanted are computed; the others keep their previous contents. With perspective on, every field
 * after z and rhw is first multiplied by the vertex's rhw. MakePlanes uses a 4-wide AVX2 version
 * when the processor has it, otherwise a scalar loop over the same field order.
 */
#include "gfx/plane_setup.h"

#include "gfx/cpu_features.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace platform::gfx::raster {
namespace {

Plane MakePlane(const double xs[3], const double ys[3], const double fs[3], double inv_det) {
    Plane pl;
    // The plane fits the three samples only when inv_det is 1 / ((x1 − x0)(y2 − y0) − (x2 − x0)(y1
    // − y0)). dx and dy are then the Cramer's-rule solution, and c makes the plane pass through
    // corner 0.
    pl.dx = ((fs[1] - fs[0]) * (ys[2] - ys[0]) - (fs[2] - fs[0]) * (ys[1] - ys[0])) * inv_det;
    pl.dy = ((fs[2] - fs[0]) * (xs[1] - xs[0]) - (fs[1] - fs[0]) * (xs[2] - xs[0])) * inv_det;
    pl.c = fs[0] - pl.dx * xs[0] - pl.dy * ys[0];
    return pl;
}

// The planes in the order of Vertex's fields from z: z, rhw, r, g, b, a, u, v, sr, sg, sb.
constexpr int kPlanes = 12;
// Index k here, in Wanted and in the vector lanes names the same field. kPlanes is 12 so that
// three 4-lane groups cover the 11 fields with one padding lane.
Plane Interpolants::*const kPlaneOf[kPlanes - 1] = {
    &Interpolants::z,  &Interpolants::q,  &Interpolants::r, &Interpolants::g,
    &Interpolants::b,  &Interpolants::a,  &Interpolants::u, &Interpolants::v,
    &Interpolants::sr, &Interpolants::sg, &Interpolants::sb};

bool Wanted(const Interpolants& in, int k) {
    // Indices 8–10 are the specular colour and 2–5 the diffuse colour, computed only with Gouraud
    // shading; 0–1 and 6–7 are z, rhw, u and v, always computed.
    if (k >= 8) {
        return in.specular_gouraud;
    }
    return k < 2 || k >= 6 || in.gouraud;
}

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) void MakePlanesAvx2(const double xs[3], const double ys[3],
                                                    double inv_det, const Vertex* const vs[3],
                                                    Interpolants* in) {
    // Each corner's values, times its rhw where weighted (z and rhw never are).
    __m256d f[3][3];
    for (int i = 0; i < 3; ++i) {
        const Vertex& v = *vs[i];
        const double w = in->perspective ? static_cast<double>(v.rhw) : 1.0;
        const __m256d wv = _mm256_set1_pd(w);
        // _mm256_set_pd lists lanes highest first, so the groups hold z, rhw, r, g / b, a, u, v /
        // sr, sg, sb, 0. The first group's multiplier keeps z and rhw unweighted.
        f[i][0] = _mm256_mul_pd(_mm256_set_pd(v.g, v.r, v.rhw, v.z), _mm256_set_pd(w, w, 1.0, 1.0));
        f[i][1] = _mm256_mul_pd(_mm256_set_pd(v.v, v.u, v.a, v.b), wv);
        f[i][2] = _mm256_mul_pd(_mm256_set_pd(0.0, v.sb, v.sg, v.sr), wv);
    }
    const __m256d x0 = _mm256_set1_pd(xs[0]), y0 = _mm256_set1_pd(ys[0]);
    const __m256d x10 = _mm256_set1_pd(xs[1] - xs[0]), x20 = _mm256_set1_pd(xs[2] - xs[0]);
    const __m256d y10 = _mm256_set1_pd(ys[1] - ys[0]), y20 = _mm256_set1_pd(ys[2] - ys[0]);
    const __m256d scale = _mm256_set1_pd(inv_det);
    // Aligned to 32 bytes because _mm256_store_pd requires it; lane 11 comes from the zero padding
    // and is never read.
    alignas(32) double dx[kPlanes], dy[kPlanes], c[kPlanes];
    for (int j = 0; j < 3; ++j) {
        const __m256d d1 = _mm256_sub_pd(f[1][j], f[0][j]);
        const __m256d d2 = _mm256_sub_pd(f[2][j], f[0][j]);
        // Same formulas as MakePlane, for four fields at once.
        const __m256d pdx =
            _mm256_mul_pd(_mm256_sub_pd(_mm256_mul_pd(d1, y20), _mm256_mul_pd(d2, y10)), scale);
        const __m256d pdy =
            _mm256_mul_pd(_mm256_sub_pd(_mm256_mul_pd(d2, x10), _mm256_mul_pd(d1, x20)), scale);
        const __m256d pc =
            _mm256_sub_pd(_mm256_sub_pd(f[0][j], _mm256_mul_pd(pdx, x0)), _mm256_mul_pd(pdy, y0));
        _mm256_store_pd(dx + 4 * j, pdx);
        _mm256_store_pd(dy + 4 * j, pdy);
        _mm256_store_pd(c + 4 * j, pc);
    }
    for (int k = 0; k < kPlanes - 1; ++k) {
        if (Wanted(*in, k)) {
            in->*kPlaneOf[k] = {dx[k], dy[k], c[k]};
        }
    }
}
#endif

}  // namespace

void MakePlanes(const double xs[3], const double ys[3], double inv_det, const Vertex* const vs[3],
                Interpolants* in) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (HasAvx2()) {
        MakePlanesAvx2(xs, ys, inv_det, vs, in);
        return;
    }
#endif
    float Vertex::*const field[kPlanes - 1] = {&Vertex::z,  &Vertex::rhw, &Vertex::r, &Vertex::g,
                                               &Vertex::b,  &Vertex::a,   &Vertex::u, &Vertex::v,
                                               &Vertex::sr, &Vertex::sg,  &Vertex::sb};
    for (int k = 0; k < kPlanes - 1; ++k) {
        if (!Wanted(*in, k)) {
            continue;
        }
        // Matches the vector path: z and rhw are never weighted by rhw.
        const bool weighted = in->perspective && k >= 2;
        double fs[3];
        for (int i = 0; i < 3; ++i) {
            fs[i] = static_cast<double>(vs[i]->*field[k]) *
                    (weighted ? static_cast<double>(vs[i]->rhw) : 1.0);
        }
        in->*kPlaneOf[k] = MakePlane(xs, ys, fs, inv_det);
    }
}

}  // namespace platform::gfx::raster
