#pragma once
// The C-runtime services the games rely on bit for bit.
#include <cstdint>

namespace platform::crt {

inline constexpr int kRandMax = 32767;

// The classic generator: state = state * 214013 + 2531011, result (state >> 16) & 0x7FFF.
// Seeded with 1 until srand is called. One state per program, as the games expect.
void srand(std::uint32_t seed);
int rand();

}  // namespace platform::crt
