/*
 * Fast paths for spans and axis-aligned rectangles whose pixel setup is simple: at most one
 * texture stage that selects, multiplies or adds texture and diffuse, depth constant across the
 * primitive, and a write that replaces, blends source-over, adds or adds premultiplied.
 * PrepareFastSpan checks a PixelSetup and fills a FastSpanSetup, or returns false and leaves the
 * primitive to the general path; FastSpan, FastRect, FastTurnedRect and the sprite blend job then
 * use that setup. Source colours are first built into a buffer by point sampling or bilinear
 * filtering in 32.32 fixed point, then given alpha 255 for opaque textures, then mixed with the
 * diffuse colour. A writer picked once per processor (scalar, SSE2, AVX2 or AVX-512) then blends
 * the buffer into the target row, each variant with the same per-channel arithmetic. Rectangles
 * keep thread-local row buffers, so texel rows and built source rows repeated down the rectangle
 * are computed once.
 */
#include "gfx/span_fast.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

#include "gfx/cpu_features.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace platform::gfx::raster {
namespace {

using Mix = FastSpanSetup::Mix;
using Write = FastSpanSetup::Write;

// Reads texture and diffuse arguments of stage 0 (CURRENT is the diffuse colour there).
bool ArgumentSource(std::uint32_t arg, bool* is_texture) {
    // Any bit outside the select mask makes the argument unusable here. On false, *is_texture is
    // left as it was; only TEXTURE, DIFFUSE and CURRENT qualify.
    if (arg & ~kTaSelectMask) {
        return false;  // complement / alpha replicate
    }
    if (arg == kTaTexture) {
        *is_texture = true;
        return true;
    }
    if (arg == kTaDiffuse || arg == kTaCurrent) {
        *is_texture = false;
        return true;
    }
    return false;
}

// Maps one stage operation to a Mix, or returns false and leaves *mix unchanged. A select looks
// only at the argument it selects. Modulate and add need one texture argument and one diffuse
// argument, in either order: Modulate(TEXTURE, DIFFUSE) gives Multiply, while Modulate(DIFFUSE,
// DIFFUSE) fails the t1 == t2 test.
bool MixFor(TextureOp op, std::uint32_t arg1, std::uint32_t arg2, Mix* mix) {
    bool t1 = false, t2 = false;
    switch (op) {
        // The unselected argument is never checked, so it may hold anything, even a modifier the
        // fast paths cannot express.
        case TextureOp::SelectArg1:
            if (!ArgumentSource(arg1, &t1)) {
                return false;
            }
            *mix = t1 ? Mix::Texture : Mix::Diffuse;
            return true;
        case TextureOp::SelectArg2:
            if (!ArgumentSource(arg2, &t2)) {
                return false;
            }
            *mix = t2 ? Mix::Texture : Mix::Diffuse;
            return true;
        case TextureOp::Modulate:
        case TextureOp::Add:
            if (!ArgumentSource(arg1, &t1) || !ArgumentSource(arg2, &t2)) {
                return false;
            }
            if (t1 == t2) {
                return false;  // texture × texture and the like: general path
            }
            *mix = op == TextureOp::Modulate ? Mix::Multiply : Mix::Add;
            return true;
        default:
            return false;
    }
}

// Every byte channel, alpha included, goes through Mul255 and is put back at the same shift, so a
// packed pixel is multiplied channel by channel.
inline std::uint32_t MulPixel(std::uint32_t a, std::uint32_t b) {
    std::uint32_t r = 0;
    for (int s = 0; s < 32; s += 8) {
        r |= static_cast<std::uint32_t>(
                 Mul255(static_cast<int>((a >> s) & 0xFF), static_cast<int>((b >> s) & 0xFF)))
             << s;
    }
    return r;
}

// Sums are clamped per channel: 200 + 100 gives 255, and no carry reaches the next byte.
inline std::uint32_t AddPixel(std::uint32_t a, std::uint32_t b) {
    std::uint32_t r = 0;
    for (int s = 0; s < 32; s += 8) {
        const std::uint32_t c = ((a >> s) & 0xFF) + ((b >> s) & 0xFF);
        r |= (c > 255 ? 255u : c) << s;
    }
    return r;
}

// The caller passes x + 127, so v + 1 is x + 128. For example, x = 255·255 = 65025 gives v = 65152
// and v >> 8 = 254, so (65152 + 1 + 254) >> 8 = 255. For x = 0, (127 + 1 + 0) >> 8 = 0.
inline std::uint32_t Div255Pixel(std::uint32_t v) {  // v + 127 already added
    return (v + 1 + (v >> 8)) >> 8;
}

// Source-over per channel, alpha included: (s·a + d·(255 − a) + 127) / 255, with a the source's
// top byte. For example, a = 128, s = 200 and d = 100 give 25600 + 12700 + 127 = 38427, which
// Div255Pixel turns into 150.
inline std::uint32_t BlendAlphaPixel(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24, ia = 255 - a;
    std::uint32_t r = 0;
    for (int sh = 0; sh < 32; sh += 8) {
        const std::uint32_t v = ((s >> sh) & 0xFF) * a + ((d >> sh) & 0xFF) * ia + 127;
        r |= Div255Pixel(v) << sh;
    }
    return r;
}

// (s·255 + d·(255 − a) + 127) / 255 = s + (d·(255 − a) + 127) / 255, saturated.
inline std::uint32_t BlendPremultipliedPixel(std::uint32_t s, std::uint32_t d) {
    // The alpha channel follows the same formula, giving sa + da·(255 − sa)/255, clamped to 255
    // like the colours.
    const std::uint32_t ia = 255 - (s >> 24);
    std::uint32_t r = 0;
    for (int sh = 0; sh < 32; sh += 8) {
        const std::uint32_t c = ((s >> sh) & 0xFF) + Div255Pixel(((d >> sh) & 0xFF) * ia + 127);
        r |= (c > 255 ? 255u : c) << sh;
    }
    return r;
}

#if defined(__SSE2__)
// The blend sums reach at most 255·255 + 127 = 65152, which stays below 65536, so unsigned 16-bit
// lanes hold them whole before the divide.
inline __m128i Div255x8(__m128i v) {  // floor(v / 255) in 16-bit lanes
    return _mm_srli_epi16(_mm_mulhi_epu16(v, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// a·b is at most 65025, and adding 128 stays within 16 unsigned bits. For example, a = b = 255
// gives t = 65153, and (65153 + 254) >> 8 = 255. For a = 128 and b = 255, t = 32768 and (32768 +
// 128) >> 8 = 128.
inline __m128i MulRound(__m128i a, __m128i b) {  // 16-bit lanes of 0..255: a·b/255 rounded
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// px16 holds two pixels widened to 16-bit lanes, so lanes 0–3 are pixel 0's channels and lanes 4–7
// are pixel 1's, with alpha in lanes 3 and 7. Each shuffle copies one alpha over its pixel's four
// lanes.
inline __m128i AlphaLanes(__m128i px16) {  // broadcast each pixel's alpha over its 4 lanes
    __m128i a = _mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
}
#endif

// buf[i] = mix of buf[i] (texels) with the constant diffuse colour.
// (Hot short loops: starting on a cache line keeps their speed from shifting with the code
// around them; the same for BuildSource and the filtering loops.)
__attribute__((aligned(64))) void MixWithDiffuse(std::uint32_t* buf, int n, Mix color_mix,
                                                 Mix alpha_mix, std::uint32_t diffuse) {
    // Applies one mix to a whole packed pixel. The loop below then takes the colour bytes from one
    // result and the alpha byte from the other.
    auto one = [&](std::uint32_t t, Mix m) {
        switch (m) {
            case Mix::Texture:
                return t;
            case Mix::Diffuse:
                return diffuse;
            case Mix::Multiply:
                return MulPixel(t, diffuse);
            case Mix::Add:
                return AddPixel(t, diffuse);
        }
        // Reached only for a value outside the four enumerators; the texel is then left as it is.
        return t;
    };
    int i = 0;
#if defined(__SSE2__)
    // When both mixes multiply, each channel of four pixels takes the product with the diffuse
    // channel at once. Every other combination, and the last n % 4 pixels, go through the scalar
    // loop.
    if (color_mix == alpha_mix && color_mix == Mix::Multiply) {
        const __m128i zero = _mm_setzero_si128();
        // The low eight bytes of the broadcast hold the diffuse colour twice, so the widened d16
        // lines up with the two pixels in each unpacked half.
        const __m128i d16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(diffuse)), zero);
        for (; i + 4 <= n; i += 4) {
            const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + i));
            const __m128i lo = MulRound(_mm_unpacklo_epi8(t, zero), d16);
            const __m128i hi = MulRound(_mm_unpackhi_epi8(t, zero), d16);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(buf + i), _mm_packus_epi16(lo, hi));
        }
    }
#endif
    // Continues where the SIMD groups stopped, or from 0 when they did not run.
    for (; i < n; ++i) {
        const std::uint32_t c = one(buf[i], color_mix);
        // With colour Multiply and alpha Texture, for example, the pixel keeps the texel's alpha
        // byte and takes the RGB of the product.
        const std::uint32_t a = color_mix == alpha_mix ? c : one(buf[i], alpha_mix);
        buf[i] = (c & 0x00FFFFFFu) | (a & 0xFF000000u);
    }
}

// Writes n pixels of src over dst with the given write; n <= 0 writes nothing. force_opaque ORs
// alpha 255 into every pixel written, as a target without alpha needs. Each write does groups of
// four with SSE2 where it has them, then single pixels.
template <Write write>
inline __attribute__((always_inline)) void WriteSpanOf(std::uint32_t* dst, const std::uint32_t* src,
                                                       int n, bool force_opaque) {
    const std::uint32_t opaque = force_opaque ? 0xFF000000u : 0u;
    int i = 0;
    switch (write) {
        case Write::Replace:
            for (; i < n; ++i) {
                // Replace never reads dst.
                dst[i] = src[i] | opaque;
            }
            return;
        case Write::Additive:
#if defined(__SSE2__)
            // _mm_adds_epu8 saturates each byte at 255, which is the per-channel clamp AddPixel
            // applies.
            for (; i + 4 <= n; i += 4) {
                const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
                const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
                _mm_storeu_si128(
                    reinterpret_cast<__m128i*>(dst + i),
                    _mm_or_si128(_mm_adds_epu8(s, d), _mm_set1_epi32(static_cast<int>(opaque))));
            }
#endif
            for (; i < n; ++i) {
                dst[i] = AddPixel(src[i], dst[i]) | opaque;
            }
            return;
        case Write::Alpha:
        case Write::Premultiplied: {
            const bool alpha = write == Write::Alpha;
#if defined(__SSE2__)
            const __m128i zero = _mm_setzero_si128();
            const __m128i k255 = _mm_set1_epi16(255);
            const __m128i k127 = _mm_set1_epi16(127);
            const __m128i or_mask = _mm_set1_epi32(static_cast<int>(opaque));
            const __m128i alpha_mask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
            for (; i + 4 <= n; i += 4) {
                const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
                // Groups wholly opaque or wholly transparent skip the arithmetic.
                const __m128i a8 = _mm_and_si128(s, alpha_mask);
                // When all four alphas are 255, source-over gives the source itself: (s·255 + d·0
                // + 127) / 255 = s.
                if (alpha && _mm_movemask_epi8(_mm_cmpeq_epi8(a8, alpha_mask)) == 0xFFFF) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(s, or_mask));
                    continue;
                }
                // Alpha 0 everywhere gives (0 + d·255 + 127) / 255 = d for source-over. A
                // premultiplied source still adds its colour at alpha 0, so for that write the
                // whole source must be zero before the group is skipped.
                if (_mm_movemask_epi8(_mm_cmpeq_epi8(a8, zero)) == 0xFFFF &&
                    (alpha || _mm_movemask_epi8(_mm_cmpeq_epi8(s, zero)) == 0xFFFF)) {
                    continue;  // adds nothing
                }
                const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
                __m128i out[2];
                // Each half widens two pixels to eight 16-bit lanes; the low half is pixels 0 and
                // 1, the high half pixels 2 and 3.
                for (int half = 0; half < 2; ++half) {
                    const __m128i s16 =
                        half ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
                    const __m128i d16 =
                        half ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
                    const __m128i a = AlphaLanes(s16);
                    // d·(255 − a) is at most 65025, so the low 16 bits that _mm_mullo_epi16 keeps
                    // are the whole product.
                    const __m128i dest_part = _mm_mullo_epi16(d16, _mm_sub_epi16(k255, a));
                    if (alpha) {
                        // The two weights sum to 255, so s·a + d·(255 − a) + 127 is at most 65152
                        // and still fits an unsigned 16-bit lane.
                        const __m128i v = _mm_add_epi16(_mm_mullo_epi16(s16, a), dest_part);
                        out[half] = Div255x8(_mm_add_epi16(v, k127));
                    } else {
                        // The sum is at most 255 + 255 = 510; _mm_packus_epi16 clamps it to 255,
                        // the same saturation BlendPremultipliedPixel applies.
                        out[half] = _mm_adds_epu16(s16, Div255x8(_mm_add_epi16(dest_part, k127)));
                    }
                }
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                                 _mm_or_si128(_mm_packus_epi16(out[0], out[1]), or_mask));
            }
#endif
            // These are the last n % 4 pixels, or every pixel without SSE2.
            for (; i < n; ++i) {
                dst[i] = (alpha ? BlendAlphaPixel(src[i], dst[i])
                                : BlendPremultipliedPixel(src[i], dst[i])) |
                         opaque;
            }
            return;
        }
    }
}

using WriteFn = void (*)(std::uint32_t*, const std::uint32_t*, int, bool);

#if defined(__x86_64__) && defined(__GNUC__)
// The alpha and premultiplied blends eight pixels at a time where the processor has AVX2;
// the arithmetic is that of the SSE2 and scalar code, so results do not depend on it.
__attribute__((target("avx2"))) inline __m256i Div255x16(__m256i v) {  // floor(v / 255)
    // The inputs are the same sums as in Div255x8, at most 65152, so the quotient is exact in
    // 16-bit lanes.
    return _mm256_srli_epi16(_mm256_mulhi_epu16(v, _mm256_set1_epi16(static_cast<short>(0x8081))),
                             7);
}

// Eight source-over pixels: alpha (s*a + d*(255-a)) or premultiplied (s + d*(255-a)), each
// channel rounded /255, then or_mask ORed in (an opaque target keeps alpha 255).
template <bool kAlpha>
__attribute__((target("avx2"), always_inline)) inline __m256i Blend8Avx2(__m256i s, __m256i d,
                                                                         __m256i or_mask) {
    // The 256-bit unpacks work within each 128-bit lane, so the low unpack holds pixels 0, 1, 4
    // and 5 and the high one pixels 2, 3, 6 and 7. _mm256_packus_epi16 puts them back in the same
    // per-lane order, so the output pixels come back in place.
    const __m256i zero = _mm256_setzero_si256();
    const __m256i k255 = _mm256_set1_epi16(255);
    const __m256i k127 = _mm256_set1_epi16(127);
    // Each pixel's alpha over its four 16-bit lanes, taken from the bytes at once.
    const __m256i alpha_lo =
        _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3, -1, 3,
                         -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    const __m256i alpha_hi =
        _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1, 11, -1, 11,
                         -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
    __m256i out[2];
    for (int half = 0; half < 2; ++half) {
        const __m256i s16 = half ? _mm256_unpackhi_epi8(s, zero) : _mm256_unpacklo_epi8(s, zero);
        const __m256i d16 = half ? _mm256_unpackhi_epi8(d, zero) : _mm256_unpacklo_epi8(d, zero);
        // _mm256_shuffle_epi8 also works per 128-bit lane, which is why each table repeats for the
        // second lane and matches the unpacked halves.
        const __m256i a = _mm256_shuffle_epi8(s, half ? alpha_hi : alpha_lo);
        const __m256i dest_part = _mm256_mullo_epi16(d16, _mm256_sub_epi16(k255, a));
        if (kAlpha) {
            const __m256i v = _mm256_add_epi16(_mm256_mullo_epi16(s16, a), dest_part);
            out[half] = Div255x16(_mm256_add_epi16(v, k127));
        } else {
            out[half] = _mm256_adds_epu16(s16, Div255x16(_mm256_add_epi16(dest_part, k127)));
        }
    }
    // Lanes above 255 (premultiplied sums up to 510) are clamped to 255 by the pack.
    return _mm256_or_si256(_mm256_packus_epi16(out[0], out[1]), or_mask);
}

// This is declared here because BlendSpanAvx2 calls it before its definition. noinline keeps the
// long loop out of the short dispatch.
template <bool kAlpha>
__attribute__((target("avx2"), noinline)) void BlendSpanAvx2Wide(std::uint32_t* dst,
                                                                 const std::uint32_t* src, int n,
                                                                 bool force_opaque);

// Short spans (small sprites) without the opaque / clear shortcuts, whose branches cost more
// than they save there: eight pixels, then four, then one at a time. A clear source pixel
// blends to the destination itself (with the target's alpha), as the shortcut leaves it.
template <bool kAlpha>
__attribute__((target("avx2"))) void BlendSpanAvx2Short(std::uint32_t* dst,
                                                        const std::uint32_t* src, int n,
                                                        bool force_opaque) {
    // For example, n = 13 gives one group of eight, one group of four and one single pixel; n = 3
    // goes straight to the single-pixel loop.
    const std::uint32_t opaque = force_opaque ? 0xFF000000u : 0u;
    int i = 0;
    if (n >= 8) {
        const __m256i or_mask = _mm256_set1_epi32(static_cast<int>(opaque));
        for (; i + 8 <= n; i += 8) {
            const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
            const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                                Blend8Avx2<kAlpha>(s, d, or_mask));
        }
    }
    // After the groups of eight, at most n % 8 pixels remain, so one group of four at most fits
    // here.
    if (i + 4 <= n) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i k255 = _mm_set1_epi16(255);
        const __m128i k127 = _mm_set1_epi16(127);
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i out[2];
        for (int half = 0; half < 2; ++half) {
            const __m128i s16 = half ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
            const __m128i d16 = half ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
            const __m128i a = AlphaLanes(s16);
            const __m128i dest_part = _mm_mullo_epi16(d16, _mm_sub_epi16(k255, a));
            if (kAlpha) {
                const __m128i v = _mm_add_epi16(_mm_mullo_epi16(s16, a), dest_part);
                out[half] = Div255x8(_mm_add_epi16(v, k127));
            } else {
                out[half] = _mm_adds_epu16(s16, Div255x8(_mm_add_epi16(dest_part, k127)));
            }
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         _mm_or_si128(_mm_packus_epi16(out[0], out[1]),
                                      _mm_set1_epi32(static_cast<int>(opaque))));
        i += 4;
    }
    // These are zero to three pixels.
    for (; i < n; ++i) {
        dst[i] =
            (kAlpha ? BlendAlphaPixel(src[i], dst[i]) : BlendPremultipliedPixel(src[i], dst[i])) |
            opaque;
    }
    // Clearing the upper halves of the vector registers avoids the transition cost when the caller
    // goes on with non-VEX SSE code.
    _mm256_zeroupper();
}

// Two runs of four pixels (rows a and b) as one eight-pixel register.
__attribute__((target("avx2"), always_inline)) inline __m256i LoadPair(const std::uint32_t* a,
                                                                       const std::uint32_t* b) {
    return _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)), 1);
}

__attribute__((target("avx2"), always_inline)) inline void StorePair(std::uint32_t* a,
                                                                     std::uint32_t* b, __m256i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(a), _mm256_castsi256_si128(v));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(b), _mm256_extracti128_si256(v, 1));
}

// BlendSpanAvx2Short over rows of a rectangle: row r of dst (pitch pixels apart) takes texel
// row (vf + r·dvf) >> 32 of texels (width apart), every one of them inside the texture. Rows
// go in pairs so that their runs of four pixels (a 12-pixel sprite's last four) share one
// eight-pixel blend.
template <bool kAlpha>
__attribute__((target("avx2"))) void BlendRowsShortAvx2(std::uint32_t* dst, int pitch,
                                                        const std::uint32_t* texels, int width,
                                                        std::int64_t vf, std::int64_t dvf, int rows,
                                                        int n, bool force_opaque) {
    // For example, n = 12 gives wide = 8 and paired = 12, so columns 8–11 of two rows share one
    // blend. n = 13 also leaves column 12 to the scalar loop, and n = 3 gives wide = paired = 0.
    const std::uint32_t opaque = force_opaque ? 0xFF000000u : 0u;
    const __m256i or_mask = _mm256_set1_epi32(static_cast<int>(opaque));
    const int wide = n & ~7;                           // columns blended eight at a time
    const int paired = wide + ((n & 4) != 0 ? 4 : 0);  // then four per row, two rows at once
    int r = 0;
    // Rows go two at a time. vf advances two texel steps per pass, and dst advances two target
    // rows.
    for (; r + 2 <= rows; r += 2, vf += 2 * dvf, dst += 2 * static_cast<std::ptrdiff_t>(pitch)) {
        std::uint32_t* d0 = dst;
        std::uint32_t* d1 = dst + pitch;
        // The texel row is the integer part of the 32.32 vf. texels already points at the
        // rectangle's first column, so only row·width is added.
        const std::uint32_t* s0 = texels + static_cast<std::size_t>(vf >> 32) * width;
        const std::uint32_t* s1 = texels + static_cast<std::size_t>((vf + dvf) >> 32) * width;
        for (int i = 0; i < wide; i += 8) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s0 + i));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s1 + i));
            const __m256i da = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d0 + i));
            const __m256i db = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d1 + i));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d0 + i),
                                Blend8Avx2<kAlpha>(a, da, or_mask));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d1 + i),
                                Blend8Avx2<kAlpha>(b, db, or_mask));
        }
        // This is taken when n % 8 is at least 4.
        if (paired > wide) {
            StorePair(d0 + wide, d1 + wide,
                      Blend8Avx2<kAlpha>(LoadPair(s0 + wide, s1 + wide),
                                         LoadPair(d0 + wide, d1 + wide), or_mask));
        }
        for (int i = paired; i < n; ++i) {
            d0[i] =
                (kAlpha ? BlendAlphaPixel(s0[i], d0[i]) : BlendPremultipliedPixel(s0[i], d0[i])) |
                opaque;
            d1[i] =
                (kAlpha ? BlendAlphaPixel(s1[i], d1[i]) : BlendPremultipliedPixel(s1[i], d1[i])) |
                opaque;
        }
    }
    // With an odd row count, the last row goes through the single-row code.
    if (r < rows) {
        BlendSpanAvx2Short<kAlpha>(dst, texels + static_cast<std::size_t>(vf >> 32) * width, n,
                                   force_opaque);
    }
    _mm256_zeroupper();
}

// avx512bw is needed for the 16-bit-lane operations on 512-bit registers, and avx512vl for the
// masked 128- and 256-bit loads and stores.
#define AVX512_TARGET target("avx2,avx512f,avx512bw,avx512vl")

// Blend8Avx2's eight pixels with each channel widened to a 16-bit lane of one register: the
// same arithmetic without unpacking halves, each pixel's alpha spread by one shuffle.
template <bool kAlpha>
__attribute__((AVX512_TARGET, always_inline)) inline __m256i Blend8Avx512(__m256i s8, __m256i d8,
                                                                          __m256i or_mask) {
    // Zero-extending all 32 bytes keeps them in order, so pixel k's channels sit in 16-bit lanes
    // 4k to 4k + 3, with no per-lane split to undo.
    const __m512i s = _mm512_cvtepu8_epi16(s8);
    const __m512i d = _mm512_cvtepu8_epi16(d8);
    // Bytes 6, 7 (pixel 0's alpha word) and 14, 15 (pixel 1's) of each 128-bit lane.
    const __m512i alpha_words = _mm512_set4_epi32(0x0F0E0F0E, 0x0F0E0F0E, 0x07060706, 0x07060706);
    const __m512i a = _mm512_shuffle_epi8(s, alpha_words);
    // d·(255 − a) is at most 65025, and the low 16 bits kept are the whole product.
    const __m512i dest_part = _mm512_mullo_epi16(d, _mm512_sub_epi16(_mm512_set1_epi16(255), a));
    const __m512i k127 = _mm512_set1_epi16(127);
    const __m512i k8081 = _mm512_set1_epi16(static_cast<short>(0x8081));
    __m256i out;
    if (kAlpha) {
        const __m512i v = _mm512_add_epi16(_mm512_mullo_epi16(s, a), dest_part);
        // With the mask all ones, every lane narrows to a byte. The alpha result is at most 255,
        // so truncating loses nothing.
        out = _mm512_maskz_cvtepi16_epi8(
            ~__mmask32{0},
            _mm512_srli_epi16(_mm512_mulhi_epu16(_mm512_add_epi16(v, k127), k8081), 7));
    } else {
        const __m512i dest =
            _mm512_srli_epi16(_mm512_mulhi_epu16(_mm512_add_epi16(dest_part, k127), k8081), 7);
        // Here the narrowing saturates, clamping sums of up to 510 to 255 as
        // BlendPremultipliedPixel does.
        out = _mm512_maskz_cvtusepi16_epi8(~__mmask32{0}, _mm512_adds_epu16(s, dest));
    }
    return _mm256_or_si256(out, or_mask);
}

// wide must be a multiple of eight; columns from wide onwards are left to the tail code.
template <bool kAlpha>
__attribute__((AVX512_TARGET, always_inline)) inline void BlendWideAvx512(std::uint32_t* d,
                                                                          const std::uint32_t* s,
                                                                          int wide,
                                                                          __m256i or_mask) {
    for (int i = 0; i < wide; i += 8) {
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                            Blend8Avx512<kAlpha>(sv, dv, or_mask));
    }
}

template <bool kAlpha>
__attribute__((AVX512_TARGET, always_inline)) inline void BlendTailAvx512(std::uint32_t* d,
                                                                          const std::uint32_t* s,
                                                                          __mmask8 mask,
                                                                          __m256i or_mask) {
    // Masked-off lanes load as zero and read no memory, so the tail never touches pixels past the
    // row's end. The masked store likewise writes only the selected pixels.
    const __m256i sv = _mm256_maskz_loadu_epi32(mask, s);
    const __m256i dv = _mm256_maskz_loadu_epi32(mask, d);
    _mm256_mask_storeu_epi32(d, mask, Blend8Avx512<kAlpha>(sv, dv, or_mask));
}

// BlendRowsShortAvx2 with Blend8Avx512: eight pixels at a time, the last n % 8 through masks
// (two rows' runs of up to four in one blend).
template <bool kAlpha>
__attribute__((AVX512_TARGET)) void BlendRowsShortAvx512(std::uint32_t* dst, int pitch,
                                                         const std::uint32_t* texels, int width,
                                                         std::int64_t vf, std::int64_t dvf,
                                                         int rows, int n, bool force_opaque) {
    // tail_mask has the low tail bits set; for example, n = 13 gives wide = 8, tail = 5 and mask
    // 0b11111.
    const __m256i or_mask = _mm256_set1_epi32(force_opaque ? static_cast<int>(0xFF000000u) : 0);
    const int wide = n & ~7, tail = n & 7;
    const auto tail_mask = static_cast<__mmask8>((1u << tail) - 1);
    int r = 0;
    for (; r + 2 <= rows; r += 2, vf += 2 * dvf, dst += 2 * static_cast<std::ptrdiff_t>(pitch)) {
        std::uint32_t* d0 = dst;
        std::uint32_t* d1 = dst + pitch;
        const std::uint32_t* s0 = texels + static_cast<std::size_t>(vf >> 32) * width;
        const std::uint32_t* s1 = texels + static_cast<std::size_t>((vf + dvf) >> 32) * width;
        BlendWideAvx512<kAlpha>(d0, s0, wide, or_mask);
        BlendWideAvx512<kAlpha>(d1, s1, wide, or_mask);
        // A tail of five to seven pixels fills more than half a register, so each row takes its
        // own masked eight-pixel blend.
        if (tail > 4) {
            BlendTailAvx512<kAlpha>(d0 + wide, s0 + wide, tail_mask, or_mask);
            BlendTailAvx512<kAlpha>(d1 + wide, s1 + wide, tail_mask, or_mask);
        } else if (tail == 4) {
            StorePair(d0 + wide, d1 + wide,
                      Blend8Avx512<kAlpha>(LoadPair(s0 + wide, s1 + wide),
                                           LoadPair(d0 + wide, d1 + wide), or_mask));
        } else if (tail > 0) {
            const __m256i sv = _mm256_inserti128_si256(
                _mm256_castsi128_si256(_mm_maskz_loadu_epi32(tail_mask, s0 + wide)),
                _mm_maskz_loadu_epi32(tail_mask, s1 + wide), 1);
            const __m256i dv = _mm256_inserti128_si256(
                _mm256_castsi128_si256(_mm_maskz_loadu_epi32(tail_mask, d0 + wide)),
                _mm_maskz_loadu_epi32(tail_mask, d1 + wide), 1);
            const __m256i out = Blend8Avx512<kAlpha>(sv, dv, or_mask);
            _mm_mask_storeu_epi32(d0 + wide, tail_mask, _mm256_castsi256_si128(out));
            _mm_mask_storeu_epi32(d1 + wide, tail_mask, _mm256_extracti128_si256(out, 1));
        }
    }
    // With an odd row count, the last row is blended alone.
    if (r < rows) {
        const std::uint32_t* s0 = texels + static_cast<std::size_t>(vf >> 32) * width;
        BlendWideAvx512<kAlpha>(dst, s0, wide, or_mask);
        if (tail > 0) {
            BlendTailAvx512<kAlpha>(dst + wide, s0 + wide, tail_mask, or_mask);
        }
    }
    _mm256_zeroupper();
}

template <bool kAlpha>
__attribute__((target("avx2"))) void BlendSpanAvx2(std::uint32_t* dst, const std::uint32_t* src,
                                                   int n, bool force_opaque) {
    // Under 32 pixels, the short code runs without the per-group opaque and clear tests, which
    // cost more than they save on small spans.
    if (n < 32) {
        BlendSpanAvx2Short<kAlpha>(dst, src, n, force_opaque);
        return;
    }
    BlendSpanAvx2Wide<kAlpha>(dst, src, n, force_opaque);
}

template <bool kAlpha>
__attribute__((target("avx2"), noinline)) void BlendSpanAvx2Wide(std::uint32_t* dst,
                                                                 const std::uint32_t* src, int n,
                                                                 bool force_opaque) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alpha_mask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i or_mask = _mm256_set1_epi32(force_opaque ? static_cast<int>(0xFF000000u) : 0);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i a8 = _mm256_and_si256(s, alpha_mask);
        // _mm256_movemask_epi8 gives -1 when all 32 bytes compare equal, meaning every alpha byte
        // of the eight pixels is 255 and the source replaces the destination.
        if (kAlpha && _mm256_movemask_epi8(_mm256_cmpeq_epi8(a8, alpha_mask)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_or_si256(s, or_mask));
            continue;
        }
        // For source-over, all alphas zero leave the destination. For premultiplied, the whole
        // source must be zero.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(kAlpha ? a8 : s, zero)) == -1) {
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), Blend8Avx2<kAlpha>(s, d, or_mask));
    }
    // Clears the upper halves before the last n % 8 pixels go through WriteSpanOf, whose code may
    // use non-VEX SSE.
    _mm256_zeroupper();
    WriteSpanOf<kAlpha ? Write::Alpha : Write::Premultiplied>(dst + i, src + i, n - i,
                                                              force_opaque);
}

#endif

// Picks the span writer once for a write. With AVX2, the alpha and premultiplied blends take the
// eight-wide code, while Replace and Additive always use their WriteSpanOf instantiation.
WriteFn WriterFor(Write write) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (HasAvx2()) {
        if (write == Write::Alpha) {
            return BlendSpanAvx2<true>;
        }
        if (write == Write::Premultiplied) {
            return BlendSpanAvx2<false>;
        }
    }
#endif
    switch (write) {
        case Write::Replace:
            return WriteSpanOf<Write::Replace>;
        case Write::Alpha:
            return WriteSpanOf<Write::Alpha>;
        case Write::Additive:
            return WriteSpanOf<Write::Additive>;
        case Write::Premultiplied:
            return WriteSpanOf<Write::Premultiplied>;
    }
    // Reached only for a value outside the four enumerators.
    return WriteSpanOf<Write::Replace>;
}

inline void WriteSpan(std::uint32_t* dst, const std::uint32_t* src, int n, Write write,
                      bool force_opaque) {
    WriterFor(write)(dst, src, n, force_opaque);
}

// True when every source colour has alpha 255: an opaque texture (the fast paths read its
// alpha as 255) or constant, with an alpha mix that keeps it.
bool SourceAlphaIsOpaque(const FastSpanSetup& f) {
    // With a constant source, the constant's alpha is all that is written. For a texture, it
    // depends on where the alpha mix takes its value: saturating addition keeps a texel alpha of
    // 255, while a product needs both texture and diffuse opaque.
    const bool diffuse_opaque = (f.constant >> 24) == 0xFF;
    if (f.source == FastSpanSetup::Source::Constant) {
        return diffuse_opaque;
    }
    switch (f.alpha_mix) {
        case Mix::Texture:
        case Mix::Add:
            return f.sampler->opaque;
        case Mix::Multiply:
            return f.sampler->opaque && diffuse_opaque;
        case Mix::Diffuse:
            return diffuse_opaque;
    }
    return false;
}

}  // namespace

bool PrepareFastSpan(const Target& target, const PixelSetup& p, bool linear, const Rgba& flat,
                     bool constant_depth, FastSpanSetup* out) {
    // The fast paths test and write a single depth value for the whole primitive. They therefore
    // refuse more than one stage, and any depth test or write when depth varies across the
    // primitive.
    if (p.stage_count > 1 || ((p.z_test || p.z_write) && !constant_depth)) {
        return false;
    }
    FastSpanSetup f;
    f.depth_test = p.z_test;
    f.depth_write = p.z_write;
    f.depth_func = p.z_func;
    // A target that does not keep alpha gets alpha 255 ORed into every pixel written.
    f.force_opaque = !target.keeps_alpha;
    const std::uint32_t diffuse = Pack(flat);
    if (p.stage_count == 0) {
        f.source = FastSpanSetup::Source::Constant;
        f.constant = diffuse;
    } else if (!p.samples_texture) {
        // Texture unread or not bound (white): the stage gives one colour for the triangle.
        f.source = FastSpanSetup::Source::Constant;
        // With no texture read, the stage is evaluated once with white in place of the texel, and
        // its result becomes the constant for every pixel.
        f.constant = Pack(CombineStages(p, flat, 0xFFFFFFFFu, 0.0, 0.0));
    } else {
        const Stage& st = p.stages[0];
        if (!MixFor(st.color_op, st.color_arg1, st.color_arg2, &f.color_mix)) {
            return false;
        }
        // With the alpha operation disabled, alpha comes from the diffuse colour, as CURRENT is at
        // stage 0.
        if (st.alpha_op == TextureOp::Disable) {
            f.alpha_mix = Mix::Diffuse;
        } else if (!MixFor(st.alpha_op, st.alpha_arg1, st.alpha_arg2, &f.alpha_mix)) {
            return false;
        }
        f.source = FastSpanSetup::Source::Texture;
        f.sampler = &st.sampler;
        f.linear = linear;
        f.constant = diffuse;
        // Lets NeedsMixing skip multiplying by white.
        f.diffuse_white = diffuse == 0xFFFFFFFFu;
    }
    if (!p.blend) {
        f.write = Write::Replace;
    } else {
        // Only additive blend equations have fast writes; the four factor pairs below are the only
        // ones handled.
        if (p.blend_op != BlendOp::Add) {
            return false;
        }
        if (p.src_blend == Blend::SrcAlpha && p.dest_blend == Blend::InvSrcAlpha) {
            f.write = Write::Alpha;
        } else if (p.src_blend == Blend::One && p.dest_blend == Blend::One) {
            f.write = Write::Additive;
        } else if (p.src_blend == Blend::One && p.dest_blend == Blend::InvSrcAlpha) {
            f.write = Write::Premultiplied;
        } else if (p.src_blend == Blend::One && p.dest_blend == Blend::Zero) {
            // ONE / ZERO writes the source unchanged, the same as no blending.
            f.write = Write::Replace;
        } else {
            return false;
        }
    }
    // Any other alpha test would drop pixels per pixel, which the writers cannot do, so the setup
    // is refused.
    if (p.alpha_test) {
        // A test that passes everything changes nothing; so does dropping alpha 0 (the sprite
        // renderer's test) under SRCALPHA / INVSRCALPHA blending, which leaves such pixels
        // as they were anyway.
        const bool passes_all =
            p.alpha_func == Cmp::Always || (p.alpha_func == Cmp::GreaterEqual && p.alpha_ref == 0);
        const bool drops_only_clear =
            p.alpha_func == Cmp::Greater && p.alpha_ref == 0 && f.write == Write::Alpha;
        // (Dropped pixels must not write depth either.)
        if (!passes_all && !(drops_only_clear && !p.z_write)) {
            return false;
        }
    }
    // Source-over of an opaque source gives the source itself, (s·255 + 127) / 255 = s.
    if (f.write == Write::Alpha && SourceAlphaIsOpaque(f)) {
        f.write = Write::Replace;
    }
    *out = f;
    return true;
}

namespace {

// Texel coordinates are kept in 32.32 fixed point. For example, 3.5 becomes 3·2^32 + 2^31, and >>
// 32 gives texel 3.
constexpr double kFixedScale = 4294967296.0;  // 32.32 fixed-point texel coordinates
// Lifts a coordinate lying just under a texel boundary onto that texel: 2.9999 + 1/4096 floors to
// 3.
constexpr double kTexelBias = 1.0 / 4096.0;   // as TexelFloor

std::int64_t FixedStart(double texel) {
    return FloorToInt((texel + kTexelBias) * kFixedScale);
}

// False only when both colour and alpha come out as the texel already holds them: taken from the
// texture, or multiplied by a white diffuse colour.
bool NeedsMixing(const FastSpanSetup& f) {
    auto unchanged = [&f](Mix m) {
        return m == Mix::Texture || (m == Mix::Multiply && f.diffuse_white);
    };
    return !unchanged(f.color_mix) || !unchanged(f.alpha_mix);
}

// Rounded to the nearest fixed-point step; one texel per pixel gives exactly 2^32.
std::int64_t FixedStep(double texels) {
    return FloorToInt(texels * kFixedScale + 0.5);
}

// The source colours of n pixels: texels (point sampled) mixed with the diffuse colour.
// out[i] = Lerp4(a[i], b[i], w) for n pixels.
void LerpRows(const std::uint32_t* a, const std::uint32_t* b, int w, int n, std::uint32_t* out) {
    // The bytes of a and b are weighted by (256 − w) and w, with the result rounded and divided by
    // 256.
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // With weights summing to 256, x·(256 − w) + y·w + 128 is at most 255·256 + 128 = 65408. That
    // fits an unsigned 16-bit lane, and the logical shift reads it as unsigned.
    const __m128i wb = _mm_set1_epi16(static_cast<short>(w));
    const __m128i wa = _mm_set1_epi16(static_cast<short>(256 - w));
    const __m128i half = _mm_set1_epi16(128);
    for (; i + 4 <= n; i += 4) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        auto mix = [&](__m128i x16, __m128i y16) {
            const __m128i v = _mm_add_epi16(
                _mm_add_epi16(_mm_mullo_epi16(x16, wa), _mm_mullo_epi16(y16, wb)), half);
            return _mm_srli_epi16(v, 8);
        };
        const __m128i lo = mix(_mm_unpacklo_epi8(x, zero), _mm_unpacklo_epi8(y, zero));
        const __m128i hi = mix(_mm_unpackhi_epi8(x, zero), _mm_unpackhi_epi8(y, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    // This covers the last n % 4 pixels, or every pixel without SSE2.
    for (; i < n; ++i) {
        out[i] = Lerp4(a[i], b[i], w);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// (x·(256 − w) + y·w + 128) / 256 in 16-bit lanes, as Lerp4.
__attribute__((target("avx2"))) inline __m256i Lerp16(__m256i x16, __m256i y16, __m256i w) {
    // The same bound as in LerpRows holds: at most 65408 before the shift.
    const __m256i v = _mm256_add_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(x16, _mm256_sub_epi16(_mm256_set1_epi16(256), w)),
                         _mm256_mullo_epi16(y16, w)),
        _mm256_set1_epi16(128));
    return _mm256_srli_epi16(v, 8);
}

// a·b/255 rounded in 16-bit lanes, as MulRound: with t = a·b + 128, (t + (t >> 8)) >> 8 equals
// (t · 257) >> 16.
__attribute__((target("avx2"))) inline __m256i MulRound16(__m256i a, __m256i b) {
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(128));
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

// buf[i] = Lerp4(row[xs[i]], row[xs[i] + 1], w) eight columns at a time from begin; returns
// the first column left undone. row holds width texels; w4 each column's weight four times.
__attribute__((target("avx2"), aligned(64))) int LerpColumnsAvx2(const std::uint32_t* row,
                                                                 int width, const int* xs,
                                                                 const std::uint16_t* w4, int begin,
                                                                 int end, std::uint32_t* buf) {
    // Columns from begin to end must read both texels inside the row; only the buffer entries in
    // that range are written.
    const __m256i zero = _mm256_setzero_si256();
    const int* texels = reinterpret_cast<const int*>(row);
    int i = begin;
    for (; i + 8 <= end; i += 8) {
        const __m256i index = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(xs + i));
        __m256i left, right;
        const int first = xs[i], spread = xs[i + 7] - first;
        // In the example xs = 10, 10, 11, 11, 12, 12, 13, 13, the spread is 3. The second load
        // reaches texel first + 8, hence the test first + 9 <= width.
        if (spread >= 0 && spread < 8 && first + 9 <= width) {
            // Magnified (columns ascending, at most eight texels apart): two loads and
            // in-register picks instead of gathers.
            const __m256i offsets = _mm256_sub_epi32(index, _mm256_set1_epi32(first));
            left = _mm256_permutevar8x32_epi32(
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + first)), offsets);
            right = _mm256_permutevar8x32_epi32(
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + first + 1)), offsets);
        } else {
            // Each gather reads index·4 bytes from its base. Starting the right-hand gather one
            // texel later gives texel xs + 1 for every column.
            left = _mm256_i32gather_epi32(texels, index, 4);
            right = _mm256_i32gather_epi32(texels + 1, index, 4);
        }
        // w4 holds each column's weight four times, so columns i to i + 3 fill one register of
        // sixteen weights and columns i + 4 to i + 7 the next.
        const __m256i w03 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w4 + 4 * i));
        const __m256i w47 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w4 + 4 * i + 16));
        // Unpacking works per 128-bit lane: the low halves hold columns 0, 1, 4, 5.
        const __m256i w_lo = _mm256_permute2x128_si256(w03, w47, 0x20);
        const __m256i w_hi = _mm256_permute2x128_si256(w03, w47, 0x31);
        const __m256i lo =
            Lerp16(_mm256_unpacklo_epi8(left, zero), _mm256_unpacklo_epi8(right, zero), w_lo);
        const __m256i hi =
            Lerp16(_mm256_unpackhi_epi8(left, zero), _mm256_unpackhi_epi8(right, zero), w_hi);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(buf + i), _mm256_packus_epi16(lo, hi));
        // For example, with begin = 0 and end = 20, the group at i = 8 sets i to 4, so the next
        // group covers columns 12–19. Columns 12–15 are computed twice with the same values, and
        // the function returns 20.
        if (i + 8 < end && i + 16 > end) {
            i = end - 16;  // the last columns again, overlapping: one more group does them
        }
    }
    _mm256_zeroupper();
    return i;
}

// The additive write of a filtered row in one pass: for pixels from 0, eight at a time,
// dst = AddPixel(Mix(Lerp4(a, b, w) | texel alpha), dst) | target alpha, Mix multiplying every
// channel by the diffuse colour or leaving it. Returns the first pixel left undone.
template <bool kMultiply, bool kOpaqueTexels>
__attribute__((target("avx2"), aligned(64))) int LerpMixAddOf(std::uint32_t* dst,
                                                              const std::uint32_t* a,
                                                              const std::uint32_t* b, int w, int n,
                                                              std::uint32_t diffuse,
                                                              bool force_opaque) {
    // Each widened pixel is a 64-bit group whose top 16-bit lane is its alpha. texel_alpha sets
    // that lane to 255 for opaque textures, as the separate path ORs 0xFF000000 into every texel.
    const bool opaque_texels = kOpaqueTexels, multiply = kMultiply;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i weight = _mm256_set1_epi16(static_cast<short>(w));
    const __m256i texel_alpha =
        _mm256_set1_epi64x(opaque_texels ? std::int64_t{0x00FF000000000000} : 0);
    const __m256i d16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(diffuse)), zero);
    const __m256i or_mask = _mm256_set1_epi32(force_opaque ? static_cast<int>(0xFF000000u) : 0);
    // Texels zero in these bytes on both rows add nothing but the target alpha.
    const bool can_skip = force_opaque || !opaque_texels;
    // When the target alpha is forced anyway, only the colour bytes decide whether a group can be
    // skipped.
    const __m256i counted = _mm256_set1_epi32(force_opaque ? 0x00FFFFFF : -1);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
        const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
        __m256i* out = reinterpret_cast<__m256i*>(dst + i);
        // Where both rows are zero in every counted byte, the lerp is zero there, multiplying
        // keeps it zero, and the addition changes nothing. Only a forced target alpha that is not
        // yet 255 needs storing.
        if (can_skip && _mm256_testz_si256(_mm256_or_si256(x, y), counted)) {
            const __m256i d = _mm256_loadu_si256(out);
            if (force_opaque && !_mm256_testc_si256(d, or_mask)) {
                _mm256_storeu_si256(out, _mm256_or_si256(d, or_mask));
            }
            continue;
        }
        __m256i lo = Lerp16(_mm256_unpacklo_epi8(x, zero), _mm256_unpacklo_epi8(y, zero), weight);
        __m256i hi = Lerp16(_mm256_unpackhi_epi8(x, zero), _mm256_unpackhi_epi8(y, zero), weight);
        if (opaque_texels) {
            lo = _mm256_or_si256(lo, texel_alpha);
            hi = _mm256_or_si256(hi, texel_alpha);
        }
        if (multiply) {
            lo = MulRound16(lo, d16);
            hi = MulRound16(hi, d16);
        }
        // The Lerp16 and MulRound16 results are at most 255, so the pack loses nothing.
        const __m256i s = _mm256_packus_epi16(lo, hi);
        // Saturating byte addition is AddPixel per channel.
        _mm256_storeu_si256(out,
                            _mm256_or_si256(_mm256_adds_epu8(s, _mm256_loadu_si256(out)), or_mask));
    }
    _mm256_zeroupper();
    return i;
}

// Chooses among the four kernels compiled for the multiply and opaque-texel cases, so the
// per-pixel loop tests neither. Returns the first pixel left undone, always a multiple of eight.
int LerpMixAddAvx2(std::uint32_t* dst, const std::uint32_t* a, const std::uint32_t* b, int w, int n,
                   bool opaque_texels, bool multiply, std::uint32_t diffuse, bool force_opaque) {
    if (multiply) {
        return opaque_texels ? LerpMixAddOf<true, true>(dst, a, b, w, n, diffuse, force_opaque)
                             : LerpMixAddOf<true, false>(dst, a, b, w, n, diffuse, force_opaque);
    }
    return opaque_texels ? LerpMixAddOf<false, true>(dst, a, b, w, n, diffuse, force_opaque)
                         : LerpMixAddOf<false, false>(dst, a, b, w, n, diffuse, force_opaque);
}
#endif

// Bilinear samples of n pixels from linear fixed-point coordinates (see LinearFixed).
void BuildLinearScalar(const Sampler& s, int n, std::int64_t uf, std::int64_t vf, std::int64_t duf,
                       std::int64_t dvf, std::uint32_t* buf) {
    // x, y are the upper-left texel of each sample's 2×2 footprint, and wu, wv the weights of the
    // texels to its right and below, as the Lerp4 calls use them.
    const std::size_t w = static_cast<std::size_t>(s.width);
    for (int i = 0; i < n; ++i, uf += duf, vf += dvf) {
        const int x = LinearIndex(uf), y = LinearIndex(vf);
        const int wu = LinearWeight(uf), wv = LinearWeight(vf);
        // When all four texels lie inside, they are read directly. Otherwise each one goes through
        // Fetch with its raw coordinates.
        if (x >= 0 && y >= 0 && x + 1 < s.width && y + 1 < s.height) {
            const std::uint32_t* p = s.texels + static_cast<std::size_t>(y) * w + x;
            buf[i] = Lerp4(Lerp4(p[0], p[1], wu), Lerp4(p[w], p[w + 1], wu), wv);
        } else {
            buf[i] = Lerp4(Lerp4(Fetch(s, x, y), Fetch(s, x + 1, y), wu),
                           Lerp4(Fetch(s, x, y + 1), Fetch(s, x + 1, y + 1), wu), wv);
        }
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// BuildLinear eight pixels at a time; groups reaching outside the texture take the scalar
// code. Returns the first pixel left undone.
__attribute__((target("avx2"), aligned(64))) int BuildLinearAvx2(const Sampler& s, int n,
                                                                 std::int64_t uf, std::int64_t duf,
                                                                 std::int64_t vf, std::int64_t dvf,
                                                                 std::uint32_t* buf) {
    const __m256i zero = _mm256_setzero_si256();
    const int* texels = reinterpret_cast<const int*>(s.texels);
    const int w = s.width;
    alignas(32) int index[8];
    alignas(32) std::uint16_t wu4[32], wv4[32];
    int i = 0;
    for (; i + 8 <= n; i += 8, uf += 8 * duf, vf += 8 * dvf) {
        bool inside = true;
        for (int k = 0; k < 8; ++k) {
            const std::int64_t u = uf + duf * k, v = vf + dvf * k;
            const int x = LinearIndex(u), y = LinearIndex(v);
            // inside stays false from the first pixel whose footprint leaves the texture; the
            // whole group then goes to the scalar code.
            inside = inside && x >= 0 && y >= 0 && x + 1 < w && y + 1 < s.height;
            // An outside pixel's index is set to 0 but never read, since that group is not
            // gathered.
            index[k] = inside ? y * w + x : 0;
            const auto wu = static_cast<std::uint16_t>(LinearWeight(u));
            const auto wv = static_cast<std::uint16_t>(LinearWeight(v));
            for (int c = 0; c < 4; ++c) {
                wu4[4 * k + c] = wu;
                wv4[4 * k + c] = wv;
            }
        }
        if (!inside) {
            // uf and vf still hold the group's first sample, so the scalar code rebuilds the same
            // eight pixels.
            BuildLinearScalar(s, 8, uf, vf, duf, dvf, buf + i);
            continue;
        }
        const __m256i at = _mm256_load_si256(reinterpret_cast<const __m256i*>(index));
        // The base offsets 1, w and w + 1 give the right, lower and lower-right texels from the
        // same index.
        const __m256i p00 = _mm256_i32gather_epi32(texels, at, 4);
        const __m256i p01 = _mm256_i32gather_epi32(texels + 1, at, 4);
        const __m256i p10 = _mm256_i32gather_epi32(texels + w, at, 4);
        const __m256i p11 = _mm256_i32gather_epi32(texels + w + 1, at, 4);
        const __m256i u03 = _mm256_load_si256(reinterpret_cast<const __m256i*>(wu4));
        const __m256i u47 = _mm256_load_si256(reinterpret_cast<const __m256i*>(wu4 + 16));
        const __m256i v03 = _mm256_load_si256(reinterpret_cast<const __m256i*>(wv4));
        const __m256i v47 = _mm256_load_si256(reinterpret_cast<const __m256i*>(wv4 + 16));
        // Unpacking works per 128-bit lane: the low halves hold pixels 0, 1, 4, 5.
        const __m256i wu_lo = _mm256_permute2x128_si256(u03, u47, 0x20);
        const __m256i wu_hi = _mm256_permute2x128_si256(u03, u47, 0x31);
        const __m256i wv_lo = _mm256_permute2x128_si256(v03, v47, 0x20);
        const __m256i wv_hi = _mm256_permute2x128_si256(v03, v47, 0x31);
        const __m256i lo = Lerp16(
            Lerp16(_mm256_unpacklo_epi8(p00, zero), _mm256_unpacklo_epi8(p01, zero), wu_lo),
            Lerp16(_mm256_unpacklo_epi8(p10, zero), _mm256_unpacklo_epi8(p11, zero), wu_lo), wv_lo);
        const __m256i hi = Lerp16(
            Lerp16(_mm256_unpackhi_epi8(p00, zero), _mm256_unpackhi_epi8(p01, zero), wu_hi),
            Lerp16(_mm256_unpackhi_epi8(p10, zero), _mm256_unpackhi_epi8(p11, zero), wu_hi), wv_hi);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(buf + i), _mm256_packus_epi16(lo, hi));
    }
    _mm256_zeroupper();
    return i;
}
#endif

void BuildLinear(const Sampler& s, int n, std::int64_t uf, std::int64_t duf, std::int64_t vf,
                 std::int64_t dvf, std::uint32_t* buf) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (HasAvx2()) {
        const int first = BuildLinearAvx2(s, n, uf, duf, vf, dvf, buf);
        // BuildLinearScalar takes u, then v, then their steps, unlike this function's u, step, v,
        // step. The positions are advanced by first steps to where the eight-wide code stopped.
        BuildLinearScalar(s, n - first, uf + duf * first, vf + dvf * first, duf, dvf, buf + first);
        return;
    }
#endif
    BuildLinearScalar(s, n, uf, vf, duf, dvf, buf);
}

// Columns of the separable rectangle path: first texel and weight of each pixel column.
struct LinearColumns {
    // Each pixel column's left texel index and weight, as LinearIndex and LinearWeight give them
    // for its u.
    std::vector<int> x;
    std::vector<int> w;
    std::vector<std::uint16_t> w4;  // w of each column repeated over its four channels
    // Columns begin..end-1 read both texels inside the texture (x is monotonic in the column).
    int begin = 0, end = 0;
    // Without a border colour across, the texels x and x + 1 of the other columns, addressed.
    bool addressed = false;
    // These are indexed by column and filled only outside begin..end, and only when addressed.
    std::vector<int> left, right;
};

void PrepareColumns(const Sampler& s, int n, std::int64_t uf, std::int64_t duf, LinearColumns* c) {
    c->x.resize(static_cast<std::size_t>(n));
    c->w.resize(static_cast<std::size_t>(n));
    c->w4.resize(4 * static_cast<std::size_t>(n));
    // The range starts empty. Each column whose two texels lie inside moves begin down to the
    // first such column and end to one past the last.
    c->begin = n;
    c->end = 0;
    for (int i = 0; i < n; ++i, uf += duf) {
        c->x[i] = LinearIndex(uf);
        c->w[i] = LinearWeight(uf);
        std::fill_n(c->w4.begin() + 4 * i, 4, static_cast<std::uint16_t>(c->w[i]));
        if (c->x[i] >= 0 && c->x[i] + 1 < s.width) {
            c->begin = std::min(c->begin, i);
            c->end = i + 1;
        }
    }
    // With no column inside, begin and end are both 0, so every column takes the outside loops.
    if (c->begin >= c->end) {
        c->begin = c->end = 0;
    }
    // A border colour on u has to come from Fetch texel by texel, so no indices are stored for it.
    c->addressed = s.address_u != Address::Border;
    c->left.resize(static_cast<std::size_t>(n));
    c->right.resize(static_cast<std::size_t>(n));
    for (int i = 0; c->addressed && i < n; ++i) {
        // Jumps over the inside columns; the loop's ++i then lands on end.
        if (i == c->begin && c->begin < c->end) {
            i = std::max(c->end, c->begin + 1) - 1;  // the inside columns need none
            continue;
        }
        AddressIndex(c->x[i], s.width, s.address_u, &c->left[i]);
        AddressIndex(c->x[i] + 1, s.width, s.address_u, &c->right[i]);
    }
}

// One texel row filtered horizontally.
void BuildLinearRow(const Sampler& s, const LinearColumns& c, int n, int y, std::uint32_t* buf) {
    int iy = 0;
    // AddressIndex gives false when row y falls on the border. Every column of such a row then
    // goes through Fetch, since begin and end are both n.
    const bool border = !AddressIndex(y, s.height, s.address_v, &iy);
    const std::uint32_t* row = s.texels + static_cast<std::size_t>(iy) * s.width;
    const int* xs = c.x.data();
    const int* ws = c.w.data();
    const int begin = border ? n : c.begin;
    const int end = border ? n : c.end;
    // Uses the column indices addressed once in PrepareColumns, ORing alpha 255 in for an opaque
    // texture as Fetch's reads are treated.
    if (c.addressed && !border) {
        // As Fetch, with the columns addressed once for the whole rectangle.
        const std::uint32_t opaque = s.opaque ? 0xFF000000u : 0u;
        const int* left = c.left.data();
        const int* right = c.right.data();
        for (int i = 0; i < begin; ++i) {
            buf[i] = Lerp4(row[left[i]] | opaque, row[right[i]] | opaque, ws[i]);
        }
        for (int i = end; i < n; ++i) {
            buf[i] = Lerp4(row[left[i]] | opaque, row[right[i]] | opaque, ws[i]);
        }
    } else {
        for (int i = 0; i < begin; ++i) {
            buf[i] = Lerp4(Fetch(s, xs[i], y), Fetch(s, xs[i] + 1, y), ws[i]);
        }
        for (int i = end; i < n; ++i) {
            buf[i] = Lerp4(Fetch(s, xs[i], y), Fetch(s, xs[i] + 1, y), ws[i]);
        }
    }
    // Inside columns read the row directly: eight at a time with AVX2, then four with SSE2, then
    // one at a time.
    int i = begin;
#if defined(__x86_64__) && defined(__GNUC__)
    if (HasAvx2()) {
        i = LerpColumnsAvx2(row, s.width, xs, c.w4.data(), begin, end, buf);
    }
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i k256 = _mm_set1_epi16(256);
    const __m128i half = _mm_set1_epi16(128);
    // The four columns' left and right texels are loaded one by one, since their indices need not
    // be consecutive.
    for (; i + 4 <= end; i += 4) {
        const __m128i left =
            _mm_set_epi32(static_cast<int>(row[xs[i + 3]]), static_cast<int>(row[xs[i + 2]]),
                          static_cast<int>(row[xs[i + 1]]), static_cast<int>(row[xs[i]]));
        const __m128i right = _mm_set_epi32(
            static_cast<int>(row[xs[i + 3] + 1]), static_cast<int>(row[xs[i + 2] + 1]),
            static_cast<int>(row[xs[i + 1] + 1]), static_cast<int>(row[xs[i] + 1]));
        // Weights of pixels 0,1 in the low half and 2,3 in the high half, per channel lane.
        const __m128i w01 = _mm_set_epi16(
            static_cast<short>(ws[i + 1]), static_cast<short>(ws[i + 1]),
            static_cast<short>(ws[i + 1]), static_cast<short>(ws[i + 1]), static_cast<short>(ws[i]),
            static_cast<short>(ws[i]), static_cast<short>(ws[i]), static_cast<short>(ws[i]));
        const __m128i w23 =
            _mm_set_epi16(static_cast<short>(ws[i + 3]), static_cast<short>(ws[i + 3]),
                          static_cast<short>(ws[i + 3]), static_cast<short>(ws[i + 3]),
                          static_cast<short>(ws[i + 2]), static_cast<short>(ws[i + 2]),
                          static_cast<short>(ws[i + 2]), static_cast<short>(ws[i + 2]));
        auto mix = [&](__m128i a16, __m128i b16, __m128i w) {
            const __m128i v =
                _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a16, _mm_sub_epi16(k256, w)),
                                            _mm_mullo_epi16(b16, w)),
                              half);
            return _mm_srli_epi16(v, 8);
        };
        const __m128i lo = mix(_mm_unpacklo_epi8(left, zero), _mm_unpacklo_epi8(right, zero), w01);
        const __m128i hi = mix(_mm_unpackhi_epi8(left, zero), _mm_unpackhi_epi8(right, zero), w23);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(buf + i), _mm_packus_epi16(lo, hi));
    }
#endif
    // This covers whatever the vector loops left before end.
    for (; i < end; ++i) {
        buf[i] = Lerp4(row[xs[i]], row[xs[i] + 1], ws[i]);
    }
}

// Builds n source colours into buf for pixels stepping from (uf, vf) by (duf, dvf) in 32.32 fixed
// point. The texture is sampled, alpha is made 255 for opaque textures, and the result is mixed
// with the diffuse colour when NeedsMixing says so.
__attribute__((aligned(64))) void BuildSource(const FastSpanSetup& f, int n, std::int64_t uf,
                                              std::int64_t duf, std::int64_t vf, std::int64_t dvf,
                                              std::uint32_t* buf) {
    const Sampler& s = *f.sampler;
    // Bilinear filtering takes the same opaque and mix steps as point sampling below.
    if (f.linear) {
        BuildLinear(s, n, uf, duf, vf, dvf, buf);
        if (s.opaque) {
            for (int i = 0; i < n; ++i) {
                buf[i] |= 0xFF000000u;
            }
        }
        if (NeedsMixing(f)) {
            MixWithDiffuse(buf, n, f.color_mix, f.alpha_mix, f.constant);
        }
        return;
    }
    // The positions move linearly, so the first and last texels bound every texel between them.
    // For example, uf = 2.5 texels, one texel per pixel and n = 4 reach texel 5.
    const std::int64_t u_last = uf + duf * (n - 1), v_last = vf + dvf * (n - 1);
    const std::int64_t tu0 = uf >> 32, tu1 = u_last >> 32;
    const std::int64_t tv0 = vf >> 32, tv1 = v_last >> 32;
    const bool inside = tu0 >= 0 && tu1 >= 0 && tu0 < s.width && tu1 < s.width && tv0 >= 0 &&
                        tv1 >= 0 && tv0 < s.height && tv1 < s.height;
    // With v constant, the whole span reads one texel row.
    if (inside && dvf == 0) {
        const std::uint32_t* row = s.texels + static_cast<std::size_t>(tv0) * s.width;
        // With exactly one texel per pixel, the span is a straight copy of n texels.
        if (duf == (std::int64_t{1} << 32)) {
            std::memcpy(buf, row + tu0, static_cast<std::size_t>(n) * 4);
        } else {
            std::int64_t u = uf;
            for (int i = 0; i < n; ++i, u += duf) {
                buf[i] = row[u >> 32];
            }
        }
    } else if (inside) {
        std::int64_t u = uf, v = vf;
        for (int i = 0; i < n; ++i, u += duf, v += dvf) {
            buf[i] = s.texels[static_cast<std::size_t>(v >> 32) * s.width + (u >> 32)];
        }
    } else {
        std::int64_t u = uf, v = vf;
        for (int i = 0; i < n; ++i, u += duf, v += dvf) {
            // Positions outside the texture go through Fetch, texel by texel.
            buf[i] = Fetch(s, static_cast<int>(u >> 32), static_cast<int>(v >> 32));
        }
    }
    if (s.opaque) {
        for (int i = 0; i < n; ++i) {
            buf[i] |= 0xFF000000u;
        }
    }
    // Multiplying by white changes nothing.
    if (NeedsMixing(f)) {
        MixWithDiffuse(buf, n, f.color_mix, f.alpha_mix, f.constant);
    }
}

}  // namespace

// Fills pixels x0 to x1, inclusive, of row y in chunks of up to 128 through a stack buffer. A
// constant source fills the buffer once and writes it chunk after chunk.
void FastSpan(const Target& t, const FastSpanSetup& f, int y, int x0, int x1, double u0, double du,
              double v0, double dv) {
    std::uint32_t* dst = t.color + static_cast<std::size_t>(y) * t.pitch;
    constexpr int kChunk = 128;
    alignas(16) std::uint32_t buf[kChunk];
    if (f.source == FastSpanSetup::Source::Constant) {
        for (int i = 0; i < kChunk; ++i) {
            buf[i] = f.constant;
        }
        for (int x = x0; x <= x1; x += kChunk) {
            const int n = x1 - x + 1 < kChunk ? x1 - x + 1 : kChunk;
            WriteSpan(dst + x, buf, n, f.write, f.force_opaque);
        }
        return;
    }
    const Sampler& s = *f.sampler;
    // Linear filtering starts from LinearFixed and point sampling from FixedStart; both scale the
    // normalised coordinate to texels first.
    std::int64_t uf = f.linear ? LinearFixed(u0 * s.width) : FixedStart(u0 * s.width);
    std::int64_t vf = f.linear ? LinearFixed(v0 * s.height) : FixedStart(v0 * s.height);
    const std::int64_t duf = FixedStep(du * s.width), dvf = FixedStep(dv * s.height);
    for (int x = x0; x <= x1; x += kChunk) {
        const int n = x1 - x + 1 < kChunk ? x1 - x + 1 : kChunk;
        BuildSource(f, n, uf, duf, vf, dvf, buf);
        WriteSpan(dst + x, buf, n, f.write, f.force_opaque);
        // Each chunk starts exactly where the previous one stopped, so a span read in chunks
        // samples the same texels as one long walk.
        uf += duf * n;
        vf += dvf * n;
    }
}

namespace {

// True when each of `count` linear samples from `start` by `step` (fixed point, see
// LinearFixed) takes one texel whole and the texels advance by one: every weight is 0 (this
// texel) or 256 (the next, for a position a rounding error short of its centre, as a sprite's
// at most places is). The step may miss a whole texel by a rounding error as long as no weight
// leaves 0 or 256. Point sampling from *first (the first sample's texel) then reads the same
// texels.
bool WholeTexelSteps(std::int64_t start, std::int64_t step, int count, std::int64_t* first) {
    // A weight step is 2^32 / 256 = 2^24, one unit of the 0–256 weights, and half of it is 2^23.
    constexpr std::int64_t kOne = std::int64_t{1} << 32;
    constexpr std::int64_t kHalfUnit = std::int64_t{1} << 23;  // half a weight step
    constexpr std::int64_t kUnit = std::int64_t{1} << 24;      // one weight step
    const std::int64_t drift = step - kOne;
    // A drift of a whole weight step or more per sample would push later weights off 0 or 256.
    if (drift <= -kUnit || drift >= kUnit) {
        return false;
    }
    // Weight 0 or 256 exactly when the position plus half a weight step lies within one weight
    // step after a texel boundary; the drift moves that linearly over the samples.
    const std::int64_t shifted = start + kHalfUnit;
    const std::int64_t into = shifted & (kOne - 1);
    // into moves by the drift with each sample, so checking the first and last samples covers all
    // of them. For example, drift 1000 over 100 samples adds 99000.
    const std::int64_t last = into + drift * (count - 1);
    // For example, start = 5·2^32 − 1000 with step 2^32 gives into = 2^23 − 1000, which is below
    // 2^24, so the walk starts at texel 5.
    if (into >= kUnit || last < 0 || last >= kUnit) {
        return false;
    }
    *first = shifted >> 32;
    return true;
}

// The texels a rectangle of columns × rows pixels reads by point sampling, in fixed point:
// start and step along u and v.
struct PointWalk {
    // 32.32 fixed-point positions, with the texel index in the upper 32 bits.
    std::int64_t uf, duf, vf, dvf;
};

// The rectangle's own walk under a point sampler; under a linear one the walk of the single
// texels its samples take whole, or false when some sample mixes two texels.
bool PointWalkOf(const FastSpanSetup& f, int columns, int rows, double u0, double du, double v0,
                 double dv, PointWalk* walk) {
    const Sampler& s = *f.sampler;
    // Under a point sampler, the walk is the rectangle's own scaled coordinates, accepted as they
    // are.
    if (!f.linear) {
        *walk = {FixedStart(u0 * s.width), FixedStep(du * s.width), FixedStart(v0 * s.height),
                 FixedStep(dv * s.height)};
        return true;
    }
    constexpr std::int64_t kOne = std::int64_t{1} << 32;
    std::int64_t first_u = 0, first_v = 0;
    // Under a linear sampler, both axes must take whole texels.
    if (!WholeTexelSteps(LinearFixed(u0 * s.width), FixedStep(du * s.width), columns, &first_u) ||
        !WholeTexelSteps(LinearFixed(v0 * s.height), FixedStep(dv * s.height), rows, &first_v)) {
        return false;
    }
    *walk = {first_u * kOne, kOne, first_v * kOne, kOne};
    return true;
}

// Writes rows of n pixels from x0 at one depth, tested and/or written per pixel.
template <Write kWrite>
struct RowWriter {
    // A RowWriter holds references to the target and the setup, so both must outlive it.
    const Target& t;
    const FastSpanSetup& f;
    int x0, n;
    float z;
    // The writer chosen for the processor (VEX-encoded where AVX2 is present).
    WriteFn wide = WriterFor(kWrite);

    // Writes n pixels from x0 of row y, comparing against the single depth z. A row where every
    // pixel passes goes through the wide writer in one call; otherwise the row is written pixel by
    // pixel.
    void operator()(int y, const std::uint32_t* src) const {
        const std::size_t row = static_cast<std::size_t>(y) * t.pitch + x0;
        std::uint32_t* dst = t.color + row;
        if (!f.depth_test && !f.depth_write) {
            wide(dst, src, n, f.force_opaque);
            return;
        }
        float* depth = t.depth + row;
        bool all_pass = true;
        // Without a depth test, all_pass stays true and the whole row is written, with its depth
        // filled when depth writes are on.
        for (int i = 0; f.depth_test && i < n; ++i) {
            if (!Compare(f.depth_func, z, depth[i])) {
                all_pass = false;
                break;
            }
        }
        if (all_pass) {
            wide(dst, src, n, f.force_opaque);
            if (f.depth_write) {
                std::fill(depth, depth + n, z);
            }
            return;
        }
        // At least one pixel fails, so each passing pixel is written alone, and its depth updated.
        for (int i = 0; i < n; ++i) {
            if (Compare(f.depth_func, z, depth[i])) {
                WriteSpanOf<kWrite>(dst + i, src + i, 1, f.force_opaque);
                if (f.depth_write) {
                    depth[i] = z;
                }
            }
        }
    }
};

// A row buffer of `n` pixels; a constant source instead fills it, writes rows y0..y1 and gives
// null (nothing left to do).
template <Write kWrite>
std::uint32_t* RowBufferUnlessConstant(const RowWriter<kWrite>& write, const FastSpanSetup& f,
                                       int n, int y0, int y1) {
    // The buffer belongs to this thread, grows to the widest rectangle and never shrinks. The
    // pointer returned stays valid until a later call on the same thread has to grow it.
    thread_local std::vector<std::uint32_t> row_buffer;
    if (row_buffer.size() < static_cast<std::size_t>(n)) {
        row_buffer.resize(static_cast<std::size_t>(n));
    }
    std::uint32_t* buf = row_buffer.data();
    if (f.source != FastSpanSetup::Source::Constant) {
        return buf;
    }
    // Every row of a constant source is the same, so the buffer is filled once and written to each
    // row.
    std::fill(buf, buf + n, f.constant);
    for (int y = y0; y <= y1; ++y) {
        write(y, buf);
    }
    return nullptr;
}

// This is declared here because FastRectOf calls it before its definition.
template <Write kWrite>
void FastRectPoint(const Target& t, const FastSpanSetup& f, const RowWriter<kWrite>& write,
                   std::uint32_t* buf, int x0, int x1, int y0, int y1, PointWalk walk);

template <Write kWrite>
void FastRectOf(const Target& t, const FastSpanSetup& f, int x0, int x1, int y0, int y1, double u0,
                double du, double v0, double dv, float z) {
    // x0..x1 and y0..y1 are inclusive bounds.
    const int n = x1 - x0 + 1;
    const RowWriter<kWrite> write{t, f, x0, n, z};
    std::uint32_t* buf = RowBufferUnlessConstant(write, f, n, y0, y1);
    if (buf == nullptr) {
        return;
    }
    const Sampler& s = *f.sampler;
    // This branch is taken for a point sampler, or for a linear one whose every sample falls on a
    // whole texel.
    if (PointWalk walk; PointWalkOf(f, n, y1 - y0 + 1, u0, du, v0, dv, &walk)) {
        if (!f.linear) {
            FastRectPoint<kWrite>(t, f, write, buf, x0, x1, y0, y1, walk);
            return;
        }
        // Every sample takes a single texel: bilinear filtering reads what point sampling
        // does (1:1 draws of sprites and tiles).
        FastSpanSetup point = f;
        point.linear = false;
        FastRectPoint<kWrite>(t, point, write, buf, x0, x1, y0, y1, walk);
        return;
    }
    // Separable: texel rows filtered across once, then each pixel row mixes two of them.
    thread_local std::vector<std::uint32_t> rows_buffer;
    if (rows_buffer.size() < 2 * static_cast<std::size_t>(n)) {
        rows_buffer.resize(2 * static_cast<std::size_t>(n));
    }
    std::uint32_t* upper = rows_buffer.data();
    std::uint32_t* lower = upper + n;
    const std::int64_t uf = LinearFixed(u0 * s.width), duf = FixedStep(du * s.width);
    std::int64_t vf = LinearFixed(v0 * s.height);
    const std::int64_t dvf = FixedStep(dv * s.height);
    thread_local LinearColumns columns;
    PrepareColumns(s, n, uf, duf, &columns);
    // INT64_MIN marks a slot holding no row, since no texel row index equals it.
    std::int64_t upper_row = INT64_MIN, lower_row = INT64_MIN;
    // Additive rows without depth: filter, mix and add in one pass.
    const bool multiply = NeedsMixing(f);
#if defined(__x86_64__) && defined(__GNUC__)
    // The fused kernel multiplies all four channels or none, so mixing is allowed only when both
    // colour and alpha multiply.
    const bool fused_add =
        kWrite == Write::Additive && !f.depth_test && !f.depth_write && HasAvx2() &&
        (!multiply || (f.color_mix == Mix::Multiply && f.alpha_mix == Mix::Multiply));
#endif
    for (int y = y0; y <= y1; ++y, vf += dvf) {
        const int ty = LinearIndex(vf), wv = LinearWeight(vf);
        // Moving down one texel row turns the old lower row into the new upper one. For example,
        // going from ty = 3 to 4 swaps the slots and filters only row 5. A magnified picture keeps
        // both rows across several pixel rows.
        if (upper_row != ty) {
            if (lower_row == ty) {
                std::swap(upper, lower);
                std::swap(upper_row, lower_row);
            } else {
                BuildLinearRow(s, columns, n, ty, upper);
                upper_row = ty;
            }
        }
        if (lower_row != ty + 1) {
            BuildLinearRow(s, columns, n, ty + 1, lower);
            lower_row = ty + 1;
        }
#if defined(__x86_64__) && defined(__GNUC__)
        if (fused_add) {
            std::uint32_t* dst = t.color + static_cast<std::size_t>(y) * t.pitch + x0;
            // The kernel stops at a multiple of eight pixels. The remaining zero to seven go
            // through LerpRows, the opaque and mix steps, and the scalar additive write.
            const int done = LerpMixAddAvx2(dst, upper, lower, wv, n, s.opaque, multiply,
                                            f.constant, f.force_opaque);
            if (done < n) {
                const int rest = n - done;
                LerpRows(upper + done, lower + done, wv, rest, buf);
                if (s.opaque) {
                    for (int i = 0; i < rest; ++i) {
                        buf[i] |= 0xFF000000u;
                    }
                }
                if (multiply) {
                    MixWithDiffuse(buf, rest, f.color_mix, f.alpha_mix, f.constant);
                }
                WriteSpanOf<Write::Additive>(dst + done, buf, rest, f.force_opaque);
            }
            continue;
        }
#endif
        // Other writes, and any setup without AVX2, build the whole row into buf and pass it to
        // the row writer.
        LerpRows(upper, lower, wv, n, buf);
        if (s.opaque) {
            for (int i = 0; i < n; ++i) {
                buf[i] |= 0xFF000000u;
            }
        }
        if (NeedsMixing(f)) {
            MixWithDiffuse(buf, n, f.color_mix, f.alpha_mix, f.constant);
        }
        write(y, buf);
    }
}

template <Write kWrite>
void FastRectPoint(const Target& t, const FastSpanSetup& f, const RowWriter<kWrite>& write,
                   std::uint32_t* buf, int x0, int x1, int y0, int y1, PointWalk walk) {
    // The walk comes from PointWalkOf, so u is the same for every row; only vf moves between rows.
    const std::int64_t uf = walk.uf, duf = walk.duf, dvf = walk.dvf;
    std::int64_t vf = walk.vf;
    const Sampler& s = *f.sampler;
    const int n = x1 - x0 + 1;
    // A 1:1 copy of texels that need no mixing reads straight from the texture.
    const std::int64_t tu0 = uf >> 32;
    // direct holds when one texel maps to each pixel, the row's texels lie inside horizontally,
    // and no mixing is needed. The texture row itself can then serve as the source.
    const bool direct =
        duf == (std::int64_t{1} << 32) && tu0 >= 0 && tu0 + n <= s.width && !NeedsMixing(f);
    if constexpr (kWrite == Write::Replace) {
        // Opaque texels copied with their alpha made 255.
        if (direct && s.opaque && !f.depth_test && !f.depth_write) {
            const std::int64_t last_row = (vf + dvf * (y1 - y0)) >> 32;
            // v moves linearly, so checking the first and last texel rows covers all of them.
            if (vf >= 0 && (vf >> 32) < s.height && last_row >= 0 && last_row < s.height) {
                std::uint32_t* dst = t.color + static_cast<std::size_t>(y0) * t.pitch + x0;
                for (int y = y0; y <= y1; ++y, vf += dvf, dst += t.pitch) {
                    const std::uint32_t* src =
                        s.texels + static_cast<std::size_t>(vf >> 32) * s.width + tu0;
                    for (int i = 0; i < n; ++i) {
                        dst[i] = src[i] | 0xFF000000u;
                    }
                }
                return;
            }
        }
    }
    std::int64_t built_row = INT64_MIN;
    for (int y = y0; y <= y1; ++y, vf += dvf) {
        const std::int64_t texel_row = vf >> 32;
        // Non-opaque texels are passed to the writer straight from the texture. Opaque ones, and
        // rows outside the texture, go through BuildSource, which forces alpha and addresses.
        if (direct && !s.opaque && texel_row >= 0 && texel_row < s.height) {
            write(y, s.texels + static_cast<std::size_t>(texel_row) * s.width + tu0);
            continue;
        }
        // Rows reading the same texel row (a magnified picture) reuse the built source.
        if (texel_row != built_row) {
            // With a v step of 0, the whole pixel row reads the texel row vf >> 32.
            BuildSource(f, n, uf, duf, vf, 0, buf);
            built_row = texel_row;
        }
        write(y, buf);
    }
}

// Each row reads one texel column (u fixed) down the texture (v stepping along x).
template <Write kWrite>
void FastTurnedRectOf(const Target& t, const FastSpanSetup& f, int x0, int x1, int y0, int y1,
                      double u0, double du, double v0, double dv, float z) {
    // The texture is turned by a quarter: each pixel row keeps u fixed and steps v along x, and u
    // advances by one step per row.
    const int n = x1 - x0 + 1;
    const RowWriter<kWrite> write{t, f, x0, n, z};
    std::uint32_t* buf = RowBufferUnlessConstant(write, f, n, y0, y1);
    if (buf == nullptr) {
        return;
    }
    const Sampler& s = *f.sampler;
    auto start = [&f](double texel) { return f.linear ? LinearFixed(texel) : FixedStart(texel); };
    std::int64_t uf = start(u0 * s.width);
    const std::int64_t duf = FixedStep(du * s.width);
    const std::int64_t vf = start(v0 * s.height), dvf = FixedStep(dv * s.height);
    // Rows on the same texel column (and weight) repeat the one before.
    std::int64_t built = INT64_MIN;
    for (int y = y0; y <= y1; ++y, uf += duf) {
        // Under linear filtering, two rows match only when both their column and their weight
        // agree. Multiplying the column by 512 keeps the keys of different (column, weight) pairs
        // apart for weights below 512.
        const std::int64_t column = f.linear ? (uf >> 32) * 512 + LinearWeight(uf) : uf >> 32;
        if (column != built) {
            // A u step of 0 keeps the whole row on this row's texel column.
            BuildSource(f, n, uf, 0, vf, dvf, buf);
            built = column;
        }
        write(y, buf);
    }
}

}  // namespace

namespace {

// Calls fn with the write as a compile-time constant.
template <typename Fn>
void WithWrite(Write write, Fn&& fn) {
    // Turns the run-time write into a compile-time template argument. A value outside the four
    // enumerators calls nothing.
    switch (write) {
        case Write::Replace:
            fn(std::integral_constant<Write, Write::Replace>{});
            return;
        case Write::Alpha:
            fn(std::integral_constant<Write, Write::Alpha>{});
            return;
        case Write::Additive:
            fn(std::integral_constant<Write, Write::Additive>{});
            return;
        case Write::Premultiplied:
            fn(std::integral_constant<Write, Write::Premultiplied>{});
            return;
    }
}

}  // namespace

void FastRect(const Target& t, const FastSpanSetup& f, int x0, int x1, int y0, int y1, double u0,
              double du, double v0, double dv, float z) {
    // The lambda's parameter is an integral_constant, so its value selects the FastRectOf
    // instantiation.
    WithWrite(f.write, [&](auto write) {
        FastRectOf<decltype(write)::value>(t, f, x0, x1, y0, y1, u0, du, v0, dv, z);
    });
}

// The sprite kernels blend texels straight from the texture with no mixing and no depth, and need
// AVX2. Only a textured alpha or premultiplied write qualifies.
bool SpriteBlendApplies(const FastSpanSetup& f) {
    return f.source == FastSpanSetup::Source::Texture &&
           (f.write == Write::Alpha || f.write == Write::Premultiplied) && !NeedsMixing(f) &&
           !f.depth_test && !f.depth_write && HasAvx2();
}

bool PlanSpriteBlend(const FastSpanSetup& f, int cols, int rows, double u0, double du, double v0,
                     double dv, SpriteBlendJob* job) {
#if defined(__x86_64__) && defined(__GNUC__)
    const Sampler& s = *f.sampler;
    PointWalk w{};
    // The short kernels are built for fewer than 32 columns. An opaque texture's alpha is not
    // forced to 255 by them, so it is refused, as is any linear walk that would mix texels.
    if (cols >= 32 || s.opaque || !PointWalkOf(f, cols, rows, u0, du, v0, dv, &w)) {
        return false;
    }
    const std::int64_t tu0 = w.uf >> 32;
    const std::int64_t last_row = (w.vf + w.dvf * (rows - 1)) >> 32;
    // The kernels read texels without addressing. The walk must therefore be one texel per pixel
    // across, with every row and column inside the texture.
    if (w.duf != std::int64_t{1} << 32 || tu0 < 0 || tu0 + cols > s.width || w.vf < 0 ||
        (w.vf >> 32) >= s.height || last_row < 0 || last_row >= s.height) {
        return false;
    }
    const bool alpha = f.write == Write::Alpha;
    // The AVX-512 kernel finishes each row's last n % 8 pixels with masks, while the AVX2 kernel
    // uses groups of four and single pixels.
    job->kernel = HasAvx512() ? (alpha ? BlendRowsShortAvx512<true> : BlendRowsShortAvx512<false>)
                              : (alpha ? BlendRowsShortAvx2<true> : BlendRowsShortAvx2<false>);
    // texels points at the first column. The kernel adds only (vf >> 32)·width per row, and the
    // caller supplies the destination and its pitch.
    job->texels = s.texels + tu0;
    job->width = s.width;
    job->vf = w.vf;
    job->dvf = w.dvf;
    job->cols = cols;
    job->rows = rows;
    job->force_opaque = f.force_opaque;
    return true;
#else
    (void)f, (void)cols, (void)rows, (void)u0, (void)du, (void)v0, (void)dv, (void)job;
    return false;
#endif
}

void FastTurnedRect(const Target& t, const FastSpanSetup& f, int x0, int x1, int y0, int y1,
                    double u0, double du, double v0, double dv, float z) {
    // Each write type picks its own instantiation, as FastRect does.
    WithWrite(f.write, [&](auto write) {
        FastTurnedRectOf<decltype(write)::value>(t, f, x0, x1, y0, y1, u0, du, v0, dv, z);
    });
}

}  // namespace platform::gfx::raster
