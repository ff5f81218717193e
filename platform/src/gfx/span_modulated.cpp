/*
 * Shades spans where a single texture stage modulates a point-sampled texel by the diffuse colour,
 * with no blend and no alpha test, which ModulatesTextureOnly checks. The ModulatedSpans
 * constructor copies each interpolant plane's dx, dy and c into flat arrays indexed by PlaneIndex.
 * Shade then sends every SpanRow either to the AVX2 kernel or, when the CPU lacks AVX2, to the
 * scalar ModulatedPixel loop. The AVX2 kernel shades four pixels at a time and hands a quad to
 * ModulatedPixel whenever a drawn lane's texel coordinate cannot be addressed with vector
 * operations.
 */
#include "gfx/span_modulated.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "gfx/cpu_features.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace platform::gfx::raster {
namespace {

// Pixel x of the row, computed exactly as ShadeSpan and ShadePixel do, without their dispatch.
inline void ModulatedPixel(const Target& t, const PixelSetup& p, const Interpolants& in,
                           const RowPlanes& plane, std::size_t row, int x, int x0) {
    // Planes are evaluated by offset from x0, the origin RowPlanes was built at.
    const double i = x - x0;
    // Depth is clamped to the target's range before it is tested or written.
    float z = static_cast<float>(plane.z.At(i));
    if (z < t.min_z) {
        z = t.min_z;
    } else if (z > t.max_z) {
        z = t.max_z;
    }
    const std::size_t index = row + x;
    // A failing pixel leaves both colour and depth untouched.
    if (p.z_test && !Compare(p.z_func, z, t.depth[index])) {
        return;
    }
    const Sampler& s = p.stages[0].sampler;
    // w is the perspective factor; u, v and the colours are all scaled by it.
    const double w = plane.W(in, i);
    const Rgba diffuse = plane.Diffuse(in, i, w);
    const double u = plane.u.At(i) * w;
    const double v = plane.v.At(i) * w;
    // Normalised coordinates become texel units before point sampling.
    const Rgba texel = Unpack(SamplePoint(s, u * s.width, v * s.height));
    Rgba out{Mul255(texel.r, diffuse.r), Mul255(texel.g, diffuse.g), Mul255(texel.b, diffuse.b),
             Mul255(texel.a, diffuse.a)};
    // Specular adds to r, g and b only, saturating at 255; alpha keeps the modulated value.
    if (in.specular) {
        const Rgba specular = plane.Specular(in, i, w);
        out.r = std::min(255, out.r + specular.r);
        out.g = std::min(255, out.g + specular.g);
        out.b = std::min(255, out.b + specular.b);
    }
    // Targets without alpha storage always receive 255.
    if (!t.keeps_alpha) {
        out.a = 255;
    }
    t.color[index] = Pack(out);
    if (p.z_write) {
        t.depth[index] = z;
    }
}

void ModulatedSpanScalar(const Target& t, const PixelSetup& p, const Interpolants& in, int y,
                         int x0, int x1) {
    // Built once per row and shared by all its pixels.
    const RowPlanes plane(in, x0, y);
    const std::size_t row = static_cast<std::size_t>(y) * t.pitch;
    for (int x = x0; x <= x1; ++x) {
        ModulatedPixel(t, p, in, plane, row, x, x0);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// Lets single functions use AVX2 without building the whole file for it; they run only after
// HasAvx2 succeeds.
#define AVX2_FN __attribute__((target("avx2")))

// How texel indices outside 0..n-1 are brought in: Mask and Clamp cover every index the same
// way AddressIndex does; Check sends quads with such an index to the scalar pixel.
enum class Reach { Mask, Clamp, Check };

// A power-of-two wrap is an AND with n-1: for n = 64, index -1 gives 63 and 70 gives 6.
Reach ReachOf(Address mode, int n) {
    if (mode == Address::Wrap && (n & (n - 1)) == 0) {
        return Reach::Mask;
    }
    // Wrap on other sizes and every mode other than Clamp go through the per-quad range check.
    return mode == Address::Clamp ? Reach::Clamp : Reach::Check;
}

// Plane k of the row at pixels i..i+3: start + dx × i.
AVX2_FN inline __m256d At(const double* start, const double* dx, int k, __m256d i) {
    // Lane j of i is the pixel offset from the row start, so each lane gets its own plane value.
    return _mm256_add_pd(_mm256_broadcast_sd(start + k),
                         _mm256_mul_pd(_mm256_broadcast_sd(dx + k), i));
}

// Truncation of v + 0.5 as ClampByte does it (out of range reads as INT_MIN, as the scalar
// conversion gives); the range 0..255 comes with the packing.
AVX2_FN inline __m128i Rounded(__m256d v) {
    return _mm256_cvttpd_epi32(_mm256_add_pd(v, _mm256_set1_pd(0.5)));
}

// Four pixels' channels as colours: saturating packs clamp to 0..255 (INT_MIN to 0), then the
// bytes are interleaved b, g, r, a per pixel.
AVX2_FN inline __m128i PackBgra(__m128i r, __m128i g, __m128i b, __m128i a) {
    // packs_epi32 saturates to signed 16 bits and packus_epi16 to 0..255, so negative channels
    // become 0 and large ones 255.
    const __m128i planar =
        _mm_packus_epi16(_mm_packs_epi32(b, g), _mm_packs_epi32(r, a));  // b0..3 g0..3 r0..3 a0..3
    // Collects byte j of each channel block: pixel 0 takes bytes 0, 4, 8 and 12, giving b, g, r, a
    // in memory order.
    return _mm_shuffle_epi8(planar,
                            _mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15));
}

// All-ones lanes pass and zero lanes fail; Always gives all ones.
AVX2_FN inline __m128 DepthPasses(Cmp func, __m128 z, __m128 ref) {
    switch (func) {
        case Cmp::Never:
            return _mm_setzero_ps();
        case Cmp::Less:
            return _mm_cmp_ps(z, ref, _CMP_LT_OQ);
        case Cmp::Equal:
            return _mm_cmp_ps(z, ref, _CMP_EQ_OQ);
        case Cmp::LessEqual:
            return _mm_cmp_ps(z, ref, _CMP_LE_OQ);
        case Cmp::Greater:
            return _mm_cmp_ps(z, ref, _CMP_GT_OQ);
        case Cmp::NotEqual:
            // Unordered, so a NaN on either side counts as not equal, whereas the ordered compares
            // fail on NaN.
            return _mm_cmp_ps(z, ref, _CMP_NEQ_UQ);
        case Cmp::GreaterEqual:
            return _mm_cmp_ps(z, ref, _CMP_GE_OQ);
        case Cmp::Always:
            break;
    }
    return _mm_castsi128_ps(_mm_set1_epi32(-1));
}

// Texel indices along one axis, or false when a lane in `lanes` needs the scalar addressing.
AVX2_FN inline bool Address4(__m128i* i, int n, Reach reach, __m128i lanes) {
    const __m128i last = _mm_set1_epi32(n - 1);
    switch (reach) {
        case Reach::Mask:
            *i = _mm_and_si128(*i, last);
            return true;
        case Reach::Clamp:
            *i = _mm_min_epi32(_mm_max_epi32(*i, _mm_setzero_si128()), last);
            return true;
        case Reach::Check:
            break;
    }
    // Lanes with an index below 0 or above n-1; only those also set in `lanes` force the scalar
    // path, so undrawn lanes never do.
    const __m128i outside =
        _mm_or_si128(_mm_cmpgt_epi32(_mm_setzero_si128(), *i), _mm_cmpgt_epi32(*i, last));
    return _mm_testz_si128(outside, lanes) != 0;
}

// Floor of four texel coordinates plus the edge bias (TexelFloor), or false when a lane in
// `lanes` (bits) lies outside int range, where the scalar conversion's wrap must decide.
AVX2_FN inline bool TexelFloor4(__m256d t, int lanes, __m128i* out) {
    // The same 1/4096 bias TexelFloor adds before flooring.
    t = _mm256_add_pd(t, _mm256_set1_pd(1.0 / 4096.0));
    const __m256d magnitude = _mm256_andnot_pd(_mm256_set1_pd(-0.0), t);
    // NaN compares false here, so it also counts as outside.
    const int inside =
        _mm256_movemask_pd(_mm256_cmp_pd(magnitude, _mm256_set1_pd(2147483647.0), _CMP_LT_OQ));
    *out = _mm256_cvttpd_epi32(_mm256_floor_pd(t));
    return (inside & lanes) == lanes;
}

// Shades each row in quads: depth test first, then texel addressing, modulation, specular and
// masked stores, with undrawn lanes never written.
AVX2_FN void ModulatedSpanAvx2(const ModulatedSpans& spans, const SpanRow* rows, int count) {
    const Target& t = spans.target;
    const PixelSetup& p = spans.setup;
    const Interpolants& in = spans.in;
    const Sampler& s = p.stages[0].sampler;
    const double* dx = spans.dx;
    using P = ModulatedSpans::PlaneIndex;
    const __m128 min_z = _mm_set1_ps(t.min_z), max_z = _mm_set1_ps(t.max_z);
    const __m256d width = _mm256_set1_pd(s.width), height = _mm256_set1_pd(s.height);
    const __m256d one = _mm256_set1_pd(1.0), zero = _mm256_setzero_pd();
    // Lane j stands for pixel k + j of the quad.
    const __m256d lane_offsets = _mm256_set_pd(3, 2, 1, 0);
    const __m128i lane_ids = _mm_set_epi32(3, 2, 1, 0);
    const Reach reach_u = ReachOf(s.address_u, s.width), reach_v = ReachOf(s.address_v, s.height);
    const __m128i pitch = _mm_set1_epi32(s.width);
    // An opaque sampler's texels get alpha 255 by OR, before modulation.
    const __m128i texel_or = _mm_set1_epi32(s.opaque ? static_cast<int>(0xFF000000u) : 0);
    const __m128i out_or = _mm_set1_epi32(t.keeps_alpha ? 0 : static_cast<int>(0xFF000000u));
    const __m128i flat = _mm_set1_epi32(static_cast<int>(Pack(in.flat)));
    const __m128i flat_specular = _mm_set1_epi32(static_cast<int>(Pack(in.flat_specular)));
    const int* texels = reinterpret_cast<const int*>(s.texels);
    for (const SpanRow* span = rows; span != rows + count; ++span) {
        const int y = span->y, x0 = span->x0, n = span->x1 - span->x0 + 1;
        const std::size_t row = static_cast<std::size_t>(y) * t.pitch;
        // Every plane at the row's first pixel, four planes at a time (as Plane::At).
        alignas(32) double start[ModulatedSpans::kPlanes];
        const __m256d fx = _mm256_set1_pd(x0), fy = _mm256_set1_pd(y);
        // The aligned loads need dx, dy and c 32-byte aligned and kPlanes a multiple of 4.
        for (int j = 0; j < ModulatedSpans::kPlanes; j += 4) {
            const __m256d xy = _mm256_add_pd(_mm256_mul_pd(_mm256_load_pd(spans.dx + j), fx),
                                             _mm256_mul_pd(_mm256_load_pd(spans.dy + j), fy));
            _mm256_store_pd(start + j, _mm256_add_pd(xy, _mm256_load_pd(spans.c + j)));
        }
        for (int k = 0; k < n; k += 4) {
            const int x = x0 + k;
            const bool full = k + 4 <= n;
            // Lanes still inside the span: for n = 6 at k = 4, n - k = 2 leaves lanes 0 and 1
            // valid.
            const __m128i valid = _mm_cmpgt_epi32(_mm_set1_epi32(n - k), lane_ids);
            const __m256d i = _mm256_add_pd(_mm256_set1_pd(k), lane_offsets);
            // Depth, clamped to the viewport's range as the scalar pixel does.
            const __m128 z_raw = _mm256_cvtpd_ps(At(start, dx, P::kZ, i));
            const __m128 below = _mm_cmp_ps(z_raw, min_z, _CMP_LT_OQ);
            // above excludes below lanes, keeping the scalar order in which the min_z test wins.
            const __m128 above = _mm_andnot_ps(below, _mm_cmp_ps(z_raw, max_z, _CMP_GT_OQ));
            const __m128 z = _mm_blendv_ps(_mm_blendv_ps(z_raw, min_z, below), max_z, above);
            float* depth = t.depth + row + x;
            __m128i pass = valid;
            if (p.z_test) {
                // A partial quad reads depth only for valid lanes, never past x1.
                const __m128 ref = full ? _mm_loadu_ps(depth) : _mm_maskload_ps(depth, valid);
                pass = _mm_and_si128(pass, _mm_castps_si128(DepthPasses(p.z_func, z, ref)));
            }
            // Bit j set means lane j draws; a quad with none is skipped whole.
            const int pass_bits = _mm_movemask_ps(_mm_castsi128_ps(pass));
            if (pass_bits == 0) {
                continue;
            }
            __m256d w = one;
            if (in.perspective) {
                const __m256d q = At(start, dx, P::kQ, i);
                // w is 1/q, and 0 where q is exactly 0 instead of an infinity.
                w = _mm256_andnot_pd(_mm256_cmp_pd(q, zero, _CMP_EQ_OQ), _mm256_div_pd(one, q));
            }
            __m128i tu, tv;
            // Short-circuits on the first axis that fails, so the later calls may not run.
            const bool in_range =
                TexelFloor4(_mm256_mul_pd(_mm256_mul_pd(At(start, dx, P::kU, i), w), width),
                            pass_bits, &tu) &&
                TexelFloor4(_mm256_mul_pd(_mm256_mul_pd(At(start, dx, P::kV, i), w), height),
                            pass_bits, &tv) &&
                Address4(&tu, s.width, reach_u, pass) && Address4(&tv, s.height, reach_v, pass);
            if (!in_range) {
                // The scalar fallback redoes depth testing itself for up to four pixels, stopping
                // at x1.
                const RowPlanes plane(in, x0, y);
                for (int x_end = std::min(span->x1, x + 3), xi = x; xi <= x_end; ++xi) {
                    ModulatedPixel(t, p, in, plane, row, xi, x0);
                }
                continue;
            }
            // Four loads beat a gather here; lanes that draw nothing read texel 0.
            alignas(16) int at[4];
            // Row-major index tv × width + tu, ANDed with pass so undrawn lanes read texel 0.
            _mm_store_si128(reinterpret_cast<__m128i*>(at),
                            _mm_and_si128(_mm_add_epi32(_mm_mullo_epi32(tv, pitch), tu), pass));
            const __m128i texel = _mm_or_si128(
                _mm_setr_epi32(texels[at[0]], texels[at[1]], texels[at[2]], texels[at[3]]),
                texel_or);
            __m128i diffuse = flat;
            if (in.gouraud) {
                diffuse = PackBgra(Rounded(_mm256_mul_pd(At(start, dx, P::kR, i), w)),
                                   Rounded(_mm256_mul_pd(At(start, dx, P::kG, i), w)),
                                   Rounded(_mm256_mul_pd(At(start, dx, P::kB, i), w)),
                                   Rounded(_mm256_mul_pd(At(start, dx, P::kA, i), w)));
            }
            // Mul255 on 16-bit channels: t = a × b + 128, (t + (t >> 8)) >> 8.
            __m256i m = _mm256_add_epi16(
                _mm256_mullo_epi16(_mm256_cvtepu8_epi16(texel), _mm256_cvtepu8_epi16(diffuse)),
                _mm256_set1_epi16(128));
            // Worked case 255 × 255: t = 65153, t >> 8 = 254, (65153 + 254) >> 8 = 255; every step
            // fits unsigned 16 bits.
            m = _mm256_srli_epi16(_mm256_add_epi16(m, _mm256_srli_epi16(m, 8)), 8);
            // The low half holds pixels 0 and 1, the high half pixels 2 and 3, so pixel order
            // survives the pack.
            __m128i out =
                _mm_packus_epi16(_mm256_castsi256_si128(m), _mm256_extracti128_si256(m, 1));
            if (in.specular) {
                __m128i specular = flat_specular;
                if (in.specular_gouraud) {
                    specular = PackBgra(Rounded(_mm256_mul_pd(At(start, dx, P::kSr, i), w)),
                                        Rounded(_mm256_mul_pd(At(start, dx, P::kSg, i), w)),
                                        Rounded(_mm256_mul_pd(At(start, dx, P::kSb, i), w)),
                                        _mm_setzero_si128());
                }
                // Byte-saturating add, matching the scalar min with 255 per channel.
                out = _mm_adds_epu8(out, specular);
            }
            // Sets alpha to 255 when the target does not keep alpha.
            out = _mm_or_si128(out, out_or);
            std::uint32_t* color = t.color + row + x;
            // Full quads use plain unaligned stores; otherwise only passing lanes are written, so
            // depth-failed and out-of-span pixels stay as they were.
            if (pass_bits == 0xF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(color), out);
                if (p.z_write) {
                    _mm_storeu_ps(depth, z);
                }
            } else {
                _mm_maskstore_epi32(reinterpret_cast<int*>(color), pass, out);
                if (p.z_write) {
                    _mm_maskstore_ps(depth, pass, z);
                }
            }
        }
    }
}
#endif

}  // namespace

// Requires exactly one stage with a texture, point sampling, no blend and no alpha test.
bool ModulatesTextureOnly(const PixelSetup& p, const Interpolants& in) {
    if (p.stage_count != 1 || !p.samples_texture || in.linear || p.blend || p.alpha_test) {
        return false;
    }
    const Stage& st = p.stages[0];
    // Argument one must be the texture and argument two current or diffuse, for colour and alpha
    // alike.
    auto texture_and_diffuse = [](std::uint32_t a1, std::uint32_t a2) {
        return a1 == kTaTexture && (a2 == kTaCurrent || a2 == kTaDiffuse);
    };
    return st.color_op == TextureOp::Modulate && st.alpha_op == TextureOp::Modulate &&
           texture_and_diffuse(st.color_arg1, st.color_arg2) &&
           texture_and_diffuse(st.alpha_arg1, st.alpha_arg2);
}

ModulatedSpans::ModulatedSpans(const Target& t, const PixelSetup& p, const Interpolants& planes)
    : target(t), setup(p), in(planes) {
    const Plane* each[kPlanes] = {&in.z, &in.q, &in.u,  &in.v,  &in.r,  &in.g,
                                  &in.b, &in.a, &in.sr, &in.sg, &in.sb, nullptr};
    for (int k = 0; k < kPlanes; ++k) {
        const Plane unused;
        const Plane& pl = each[k] != nullptr ? *each[k] : unused;
        dx[k] = pl.dx;
        dy[k] = pl.dy;
        c[k] = pl.c;
    }
}

void ModulatedSpans::Shade(const SpanRow* rows, int count) const {
#if defined(__x86_64__) && defined(__GNUC__)
    // Runtime CPU check, so one binary serves machines with and without AVX2.
    if (HasAvx2()) {
        ModulatedSpanAvx2(*this, rows, count);
        return;
    }
#endif
    // Each row is shaded pixel by pixel through ModulatedPixel.
    for (int r = 0; r < count; ++r) {
        ModulatedSpanScalar(target, setup, in, rows[r].y, rows[r].x0, rows[r].x1);
    }
}

}  // namespace platform::gfx::raster
