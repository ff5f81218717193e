#pragma once
// Processor features the spans choose their code by. NOAVX in the environment turns the AVX2
// and AVX-512 paths off, NOAVX512 the AVX-512 ones (tests run the fallbacks that way).
#include <cstdlib>

namespace platform::gfx::raster {

inline bool HasAvx2() {
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool has = __builtin_cpu_supports("avx2") && std::getenv("NOAVX") == nullptr;
    return has;
#else
    return false;
#endif
}

// AVX-512 with byte/word operations and 128/256-bit masked forms.
inline bool HasAvx512() {
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool has =
        HasAvx2() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vl") && std::getenv("NOAVX512") == nullptr;
    return has;
#else
    return false;
#endif
}

}  // namespace platform::gfx::raster
