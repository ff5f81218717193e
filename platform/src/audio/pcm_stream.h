#pragma once
// PCM samples in any of the codings a WAVE file carries, resampled to the output's rate and
// channels piece by piece: the input is never copied whole, and the output is bounded before
// anything is allocated.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "audio/decoded.h"
#include "platform/audio/output.h"
#include "platform/audio/sound.h"

struct _SDL_AudioStream;

namespace platform::audio {

// Decoded sounds longer than this are refused (10 minutes of output).
inline constexpr std::size_t kMaxDecodedFrames = std::size_t{kOutputRate} * 600;

enum class SampleCoding { kU8, kS16, kS24, kS32, kF32, kALaw, kMuLaw };

std::size_t BytesPerSample(SampleCoding coding);

// Interleaved little-endian samples; channels 1..8 and rate 1000..192000 Hz (ValidLayout) are
// the caller's to check.
struct PcmLayout {
    SampleCoding coding = SampleCoding::kS16;
    int channels = 1;
    int sample_rate = 22050;
    bool operator==(const PcmLayout&) const = default;
};

// The layouts a sound may have: channels 1..8 at 1000..192000 Hz.
bool ValidLayout(int channels, long rate);

// True when in_frames at rate last longer than kMaxDecodedFrames at the output rate.
bool OverOutputLimit(std::uint64_t in_frames, int rate);

// PCM handed over in pieces and resampled as it comes. The output is reserved once for the
// number of input frames expected at the start, a hint: past it the output grows by half its
// size at a time, and a reserve left largely unused is trimmed at the end.
class PcmResampler {
  public:
    PcmResampler(const PcmLayout& layout, std::size_t expected_in_frames);
    ~PcmResampler();
    PcmResampler(const PcmResampler&) = delete;
    PcmResampler& operator=(const PcmResampler&) = delete;

    // Whole frames.
    void Put(std::span<const std::uint8_t> bytes);
    // The sound: as many output frames as the input frames last at the output rate (empty when
    // the resampler failed).
    SoundPtr Finish();

  private:
    void PutCoded(const void* data, std::size_t size);
    // Output samples ready, up to `limit` in all.
    void Take(std::size_t limit);

    PcmLayout layout_;
    std::size_t frame_bytes_ = 0;
    std::uint64_t in_frames_ = 0;
    ::_SDL_AudioStream* stream_ = nullptr;
    bool ok_ = true;
    std::vector<std::int16_t> samples_;
    std::vector<std::int16_t> converted_;
};

// Too large when the whole frames in bytes last longer than kMaxDecodedFrames at the output
// rate; an empty sound when they make no output frame.
Decoded ResampleToOutput(const PcmLayout& layout, std::span<const std::uint8_t> bytes,
                         SoundPtr* out);

}  // namespace platform::audio
