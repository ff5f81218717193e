#pragma once
// The sample codings a WAVE file carries, and their 16-bit values.
#include <cstddef>
#include <cstdint>
#include <span>

namespace platform::audio {

enum class SampleCoding { kU8, kS16, kS24, kS32, kF32, kALaw, kMuLaw };

std::size_t BytesPerSample(SampleCoding coding);

// 8-bit unsigned and 16-bit signed samples go to the channel conversion as they are; every other
// coding is made 16-bit first.
bool NeedsSixteenBits(SampleCoding coding);

// `out.size()` samples of `coding` (little-endian) from `in`, as 16-bit: 24 and 32 bits keep
// their top 16, float is scaled by 32767 and clipped (NaN is silence), A-law and mu-law expand.
void ToSixteenBits(SampleCoding coding, const std::uint8_t* in, std::span<std::int16_t> out);

}  // namespace platform::audio
