/*
 * Fills n 32-bit pixels with one value. At run time it picks the widest stores the processor
 * reports through HasAvx512 and HasAvx2, falling back to std::fill. The vector paths are compiled
 * only for x86-64 with GCC-style compilers.
 */
#include "gfx/pixel_fill.h"

#include <algorithm>

#include "gfx/cpu_features.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace platform::gfx::raster {
namespace {

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2,avx512f"))) void FillAvx512(std::uint32_t* dst, std::size_t n,
                                                        std::uint32_t value) {
    const __m512i v = _mm512_set1_epi32(static_cast<int>(value));
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        _mm512_storeu_si512(dst + i, v);
    }
    // The last 0–15 pixels go in one masked store, which writes only the lanes set in the mask.
    // For n = 37, two full stores cover 32 pixels and the mask (1 << 5) − 1 covers the other 5;
    // for n = 0 the mask is empty and nothing is written.
    const auto rest = static_cast<__mmask16>((1u << (n - i)) - 1);
    _mm512_mask_storeu_epi32(dst + i, rest, v);
}

__attribute__((target("avx2"))) void FillAvx2(std::uint32_t* dst, std::size_t n,
                                              std::uint32_t value) {
    const __m256i v = _mm256_set1_epi32(static_cast<int>(value));
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), v);
    }
    std::fill(dst + i, dst + n, value);
    // Clears the upper halves of the vector registers, avoiding the known slowdown when SSE code
    // runs after 256-bit AVX code.
    _mm256_zeroupper();
}
#endif

}  // namespace

void FillPixels(std::uint32_t* dst, std::size_t n, std::uint32_t value) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (HasAvx512()) {
        FillAvx512(dst, n, value);
        return;
    }
    if (HasAvx2()) {
        FillAvx2(dst, n, value);
        return;
    }
#endif
    std::fill(dst, dst + n, value);
}

}  // namespace platform::gfx::raster
