#pragma once
// Processor features the spans choose their code by. NOAVX in the environment turns the AVX2
// paths off (tests run the fallbacks that way).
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

}  // namespace platform::gfx::raster
