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
    const double i = x - x0;
    float z = static_cast<float>(plane.z.At(i));
    if (z < t.min_z) {
        z = t.min_z;
    } else if (z > t.max_z) {
        z = t.max_z;
    }
    const std::size_t index = row + x;
    if (p.z_test && !Compare(p.z_func, z, t.depth[index])) {
        return;
    }
    const Sampler& s = p.stages[0].sampler;
    const double w = plane.W(in, i);
    const Rgba diffuse = plane.Diffuse(in, i, w);
    const double u = plane.u.At(i) * w;
    const double v = plane.v.At(i) * w;
    const Rgba texel = Unpack(SamplePoint(s, u * s.width, v * s.height));
    Rgba out{Mul255(texel.r, diffuse.r), Mul255(texel.g, diffuse.g), Mul255(texel.b, diffuse.b),
             Mul255(texel.a, diffuse.a)};
    if (in.specular) {
        const Rgba specular = plane.Specular(in, i, w);
        out.r = std::min(255, out.r + specular.r);
        out.g = std::min(255, out.g + specular.g);
        out.b = std::min(255, out.b + specular.b);
    }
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
    const RowPlanes plane(in, x0, y);
    const std::size_t row = static_cast<std::size_t>(y) * t.pitch;
    for (int x = x0; x <= x1; ++x) {
        ModulatedPixel(t, p, in, plane, row, x, x0);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define AVX2_FN __attribute__((target("avx2")))

// How texel indices outside 0..n-1 are brought in: Mask and Clamp cover every index the same
// way AddressIndex does; Check sends quads with such an index to the scalar pixel.
enum class Reach { Mask, Clamp, Check };

Reach ReachOf(Address mode, int n) {
    if (mode == Address::Wrap && (n & (n - 1)) == 0) {
        return Reach::Mask;
    }
    return mode == Address::Clamp ? Reach::Clamp : Reach::Check;
}

// A row plane as four lanes: start + dx × i for pixels i..i+3.
struct Lanes {
    __m256d start, dx;
};

AVX2_FN inline Lanes LanesOf(const RowPlane& pl) {
    return {_mm256_set1_pd(pl.start), _mm256_set1_pd(pl.dx)};
}

AVX2_FN inline __m256d At(const Lanes& l, __m256d i) {
    return _mm256_add_pd(l.start, _mm256_mul_pd(l.dx, i));
}

// ClampByte of four values: truncation of v + 0.5 (out of range reads as INT_MIN, as the
// scalar conversion gives), then 0..255.
AVX2_FN inline __m128i Bytes(__m256d v) {
    const __m128i i = _mm256_cvttpd_epi32(_mm256_add_pd(v, _mm256_set1_pd(0.5)));
    return _mm_min_epi32(_mm_max_epi32(i, _mm_setzero_si128()), _mm_set1_epi32(255));
}

AVX2_FN inline __m128i PackBgra(__m128i r, __m128i g, __m128i b, __m128i a) {
    return _mm_or_si128(_mm_or_si128(b, _mm_slli_epi32(g, 8)),
                        _mm_or_si128(_mm_slli_epi32(r, 16), _mm_slli_epi32(a, 24)));
}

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
    const __m128i outside =
        _mm_or_si128(_mm_cmpgt_epi32(_mm_setzero_si128(), *i), _mm_cmpgt_epi32(*i, last));
    return _mm_testz_si128(outside, lanes) != 0;
}

// Floor of four texel coordinates plus the edge bias (TexelFloor), or false when a lane in
// `lanes` (bits) lies outside int range, where the scalar conversion's wrap must decide.
AVX2_FN inline bool TexelFloor4(__m256d t, int lanes, __m128i* out) {
    t = _mm256_add_pd(t, _mm256_set1_pd(1.0 / 4096.0));
    const __m256d magnitude = _mm256_andnot_pd(_mm256_set1_pd(-0.0), t);
    const int inside =
        _mm256_movemask_pd(_mm256_cmp_pd(magnitude, _mm256_set1_pd(2147483647.0), _CMP_LT_OQ));
    *out = _mm256_cvttpd_epi32(_mm256_floor_pd(t));
    return (inside & lanes) == lanes;
}

AVX2_FN void ModulatedSpanAvx2(const Target& t, const PixelSetup& p, const Interpolants& in, int y,
                               int x0, int x1) {
    const RowPlanes plane(in, x0, y);
    const Sampler& s = p.stages[0].sampler;
    const std::size_t row = static_cast<std::size_t>(y) * t.pitch;
    const Lanes z_l = LanesOf(plane.z), q_l = LanesOf(plane.q), u_l = LanesOf(plane.u),
                v_l = LanesOf(plane.v);
    const Lanes r_l = LanesOf(plane.r), g_l = LanesOf(plane.g), b_l = LanesOf(plane.b),
                a_l = LanesOf(plane.a);
    const Lanes sr_l = LanesOf(plane.sr), sg_l = LanesOf(plane.sg), sb_l = LanesOf(plane.sb);
    const __m128 min_z = _mm_set1_ps(t.min_z), max_z = _mm_set1_ps(t.max_z);
    const __m256d width = _mm256_set1_pd(s.width), height = _mm256_set1_pd(s.height);
    const __m256d one = _mm256_set1_pd(1.0), zero = _mm256_setzero_pd();
    const __m256d lane_offsets = _mm256_set_pd(3, 2, 1, 0);
    const __m128i lane_ids = _mm_set_epi32(3, 2, 1, 0);
    const Reach reach_u = ReachOf(s.address_u, s.width), reach_v = ReachOf(s.address_v, s.height);
    const __m128i pitch = _mm_set1_epi32(s.width);
    const __m128i texel_or = _mm_set1_epi32(s.opaque ? static_cast<int>(0xFF000000u) : 0);
    const __m128i out_or = _mm_set1_epi32(t.keeps_alpha ? 0 : static_cast<int>(0xFF000000u));
    const __m128i flat = _mm_set1_epi32(static_cast<int>(Pack(in.flat)));
    const __m128i flat_specular = _mm_set1_epi32(static_cast<int>(Pack(in.flat_specular)));
    const int* texels = reinterpret_cast<const int*>(s.texels);
    const int n = x1 - x0 + 1;
    for (int k = 0; k < n; k += 4) {
        const int x = x0 + k;
        const bool full = k + 4 <= n;
        const __m128i valid = _mm_cmpgt_epi32(_mm_set1_epi32(n - k), lane_ids);
        const __m256d i = _mm256_add_pd(_mm256_set1_pd(k), lane_offsets);
        // Depth, clamped to the viewport's range as the scalar pixel does.
        const __m128 z_raw = _mm256_cvtpd_ps(At(z_l, i));
        const __m128 below = _mm_cmp_ps(z_raw, min_z, _CMP_LT_OQ);
        const __m128 above = _mm_andnot_ps(below, _mm_cmp_ps(z_raw, max_z, _CMP_GT_OQ));
        const __m128 z = _mm_blendv_ps(_mm_blendv_ps(z_raw, min_z, below), max_z, above);
        float* depth = t.depth + row + x;
        __m128i pass = valid;
        if (p.z_test) {
            const __m128 ref = full ? _mm_loadu_ps(depth) : _mm_maskload_ps(depth, valid);
            pass = _mm_and_si128(pass, _mm_castps_si128(DepthPasses(p.z_func, z, ref)));
        }
        const int pass_bits = _mm_movemask_ps(_mm_castsi128_ps(pass));
        if (pass_bits == 0) {
            continue;
        }
        __m256d w = one;
        if (in.perspective) {
            const __m256d q = At(q_l, i);
            w = _mm256_andnot_pd(_mm256_cmp_pd(q, zero, _CMP_EQ_OQ), _mm256_div_pd(one, q));
        }
        __m128i tu, tv;
        const bool in_range =
            TexelFloor4(_mm256_mul_pd(_mm256_mul_pd(At(u_l, i), w), width), pass_bits, &tu) &&
            TexelFloor4(_mm256_mul_pd(_mm256_mul_pd(At(v_l, i), w), height), pass_bits, &tv) &&
            Address4(&tu, s.width, reach_u, pass) && Address4(&tv, s.height, reach_v, pass);
        if (!in_range) {
            for (int x_end = std::min(x1, x + 3), xi = x; xi <= x_end; ++xi) {
                ModulatedPixel(t, p, in, plane, row, xi, x0);
            }
            continue;
        }
        // Four loads beat a gather here; lanes that draw nothing read texel 0.
        alignas(16) int at[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(at),
                        _mm_and_si128(_mm_add_epi32(_mm_mullo_epi32(tv, pitch), tu), pass));
        const __m128i texel = _mm_or_si128(
            _mm_setr_epi32(texels[at[0]], texels[at[1]], texels[at[2]], texels[at[3]]), texel_or);
        __m128i diffuse = flat;
        if (in.gouraud) {
            diffuse =
                PackBgra(Bytes(_mm256_mul_pd(At(r_l, i), w)), Bytes(_mm256_mul_pd(At(g_l, i), w)),
                         Bytes(_mm256_mul_pd(At(b_l, i), w)), Bytes(_mm256_mul_pd(At(a_l, i), w)));
        }
        // Mul255 on 16-bit channels: t = a × b + 128, (t + (t >> 8)) >> 8.
        __m256i m = _mm256_add_epi16(
            _mm256_mullo_epi16(_mm256_cvtepu8_epi16(texel), _mm256_cvtepu8_epi16(diffuse)),
            _mm256_set1_epi16(128));
        m = _mm256_srli_epi16(_mm256_add_epi16(m, _mm256_srli_epi16(m, 8)), 8);
        __m128i out = _mm_packus_epi16(_mm256_castsi256_si128(m), _mm256_extracti128_si256(m, 1));
        if (in.specular) {
            __m128i specular = flat_specular;
            if (in.specular_gouraud) {
                specular = PackBgra(Bytes(_mm256_mul_pd(At(sr_l, i), w)),
                                    Bytes(_mm256_mul_pd(At(sg_l, i), w)),
                                    Bytes(_mm256_mul_pd(At(sb_l, i), w)), _mm_setzero_si128());
            }
            out = _mm_adds_epu8(out, specular);
        }
        out = _mm_or_si128(out, out_or);
        std::uint32_t* color = t.color + row + x;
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
#endif

}  // namespace

bool ModulatesTextureOnly(const PixelSetup& p, const Interpolants& in) {
    if (p.stage_count != 1 || !p.samples_texture || in.linear || p.blend || p.alpha_test) {
        return false;
    }
    const Stage& st = p.stages[0];
    auto texture_and_diffuse = [](std::uint32_t a1, std::uint32_t a2) {
        return a1 == kTaTexture && (a2 == kTaCurrent || a2 == kTaDiffuse);
    };
    return st.color_op == TextureOp::Modulate && st.alpha_op == TextureOp::Modulate &&
           texture_and_diffuse(st.color_arg1, st.color_arg2) &&
           texture_and_diffuse(st.alpha_arg1, st.alpha_arg2);
}

void ShadeSpanModulated(const Target& t, const PixelSetup& p, const Interpolants& in, int y, int x0,
                        int x1) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (HasAvx2()) {
        ModulatedSpanAvx2(t, p, in, y, x0, x1);
        return;
    }
#endif
    ModulatedSpanScalar(t, p, in, y, x0, x1);
}

}  // namespace platform::gfx::raster
