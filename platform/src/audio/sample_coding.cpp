/*
 * Turns each coding's little-endian bytes into 16-bit samples one at a time. ToSixteenBits steps
 * through the input by BytesPerSample, and ToS16 picks the conversion. The two companded codings
 * are read from 256-entry tables filled at compile time.
 */
#include "audio/sample_coding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace platform::audio {
namespace {

constexpr std::int16_t ALawToLinear(std::uint8_t code) {
    const int a = code ^ 0x55;
    const int segment = (a >> 4) & 0x07;
    int magnitude = ((a & 0x0F) << 4) + 8;
    if (segment > 0) {
        magnitude = (magnitude + 0x100) << (segment - 1);
    }
    return static_cast<std::int16_t>((a & 0x80) != 0 ? magnitude : -magnitude);
}

constexpr std::int16_t MuLawToLinear(std::uint8_t code) {
    const int u = ~code & 0xFF;
    const int magnitude = ((((u & 0x0F) << 3) + 0x84) << ((u >> 4) & 0x07)) - 0x84;
    return static_cast<std::int16_t>((u & 0x80) != 0 ? -magnitude : magnitude);
}

// Runs Expand on every byte value, so at run time a companded sample is a single table lookup.
template <std::int16_t (*Expand)(std::uint8_t)>
constexpr std::array<std::int16_t, 256> ExpansionTable() {
    std::array<std::int16_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        table[static_cast<std::size_t>(i)] = Expand(static_cast<std::uint8_t>(i));
    }
    return table;
}

constexpr auto kALaw = ExpansionTable<ALawToLinear>();
constexpr auto kMuLaw = ExpansionTable<MuLawToLinear>();

std::int16_t FloatToS16(const std::uint8_t* p) {
    float v = 0;
    std::memcpy(&v, p, sizeof(v));
    if (!(v > -1.0f)) {  // also NaN, which plays as silence below
        return v <= -1.0f ? std::int16_t{-32768} : std::int16_t{0};
    }
    // Values at or above 1 clip to 32767; 0.5 gives lround(16383.5) = 16384.
    return static_cast<std::int16_t>(std::lround(std::min(v, 1.0f) * 32767.0f));
}

std::int16_t ToS16(SampleCoding coding, const std::uint8_t* p) {
    switch (coding) {
        case SampleCoding::kU8:
            // Unsigned 8-bit is centred on 128 and shifted up: 0x80 gives 0, 0x00 gives -32768 and
            // 0xFF gives 32512.
            return static_cast<std::int16_t>((p[0] - 128) << 8);
        case SampleCoding::kS16:
            // The narrowing cast moves the high byte into the sign bit: bytes 0x00 0x80 give
            // -32768.
            return static_cast<std::int16_t>(p[0] | (p[1] << 8));
        case SampleCoding::kS24:
            // Byte 0 here, and bytes 0-1 for 32 bits below, are the low bits that are dropped.
            return static_cast<std::int16_t>(p[1] | (p[2] << 8));
        case SampleCoding::kS32:
            return static_cast<std::int16_t>(p[2] | (p[3] << 8));
        case SampleCoding::kF32:
            return FloatToS16(p);
        case SampleCoding::kALaw:
            return kALaw[p[0]];
        case SampleCoding::kMuLaw:
            return kMuLaw[p[0]];
    }
    // Reached only for a value outside the enum.
    return 0;
}

}  // namespace

std::size_t BytesPerSample(SampleCoding coding) {
    switch (coding) {
        case SampleCoding::kU8:
        case SampleCoding::kALaw:
        case SampleCoding::kMuLaw:
            return 1;
        case SampleCoding::kS16:
            return 2;
        case SampleCoding::kS24:
            return 3;
        case SampleCoding::kS32:
        case SampleCoding::kF32:
            return 4;
    }
    // An out-of-range coding steps by one byte.
    return 1;
}

bool NeedsSixteenBits(SampleCoding coding) {
    return coding != SampleCoding::kU8 && coding != SampleCoding::kS16;
}

void ToSixteenBits(SampleCoding coding, const std::uint8_t* in, std::span<std::int16_t> out) {
    const std::size_t step = BytesPerSample(coding);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = ToS16(coding, in + i * step);
    }
}

}  // namespace platform::audio
