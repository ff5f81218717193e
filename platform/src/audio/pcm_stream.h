#pragma once
// PCM samples in any of the codings a WAVE file carries, resampled to the output's rate and
// channels piece by piece: the input is never copied whole, and the output is bounded before
// anything is allocated.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/audio/output.h"
#include "platform/audio/sound.h"

namespace platform::audio {

// Decoded sounds longer than this are refused (10 minutes of output).
inline constexpr std::size_t kMaxDecodedFrames = std::size_t{kOutputRate} * 600;

enum class SampleCoding { kU8, kS16, kS24, kS32, kF32, kALaw, kMuLaw };

std::size_t BytesPerSample(SampleCoding coding);

// Interleaved little-endian samples; channels 1..8 and rate 1000..192000 Hz are the caller's
// to check.
struct PcmLayout {
    SampleCoding coding = SampleCoding::kS16;
    int channels = 1;
    int sample_rate = 22050;
};

// kTooLarge when the whole frames in bytes last longer than kMaxDecodedFrames at the output
// rate; an empty sound when they make no output frame.
LoadStatus ResampleToOutput(const PcmLayout& layout, std::span<const std::uint8_t> bytes,
                            SoundPtr* out);

}  // namespace platform::audio
