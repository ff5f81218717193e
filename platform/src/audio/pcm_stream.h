#pragma once
// PCM samples in any of the codings a WAVE file carries, converted to the output's rate and
// channels piece by piece: the input is never copied whole, and the output is written in place
// into room reserved for the most it may hold (output_samples.h).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "audio/decoded.h"
#include "audio/output_samples.h"
#include "audio/sample_coding.h"
#include "platform/audio/output.h"
#include "platform/audio/sound.h"

struct _SDL_AudioStream;

namespace platform::audio {

class StereoRateConverter;

// Decoded sounds longer than this are refused (10 minutes of output).
inline constexpr std::size_t kMaxDecodedFrames = std::size_t{kOutputRate} * 600;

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

// The most frames at rate that OverOutputLimit lets through.
std::uint64_t MaxInputFrames(int rate);

// Output frames for in_frames at rate: round(in_frames × 44,100 / rate).
std::uint64_t OutputFrames(std::uint64_t in_frames, int rate);

// PCM handed over in pieces and converted as it comes: SDL's stream makes each piece float stereo
// at its own rate (the channels mixed as SDL mixes them), and libsoxr takes it to the output
// rate, keeping its position across pieces (rate_converter.h). The same sound cut into other
// pieces gives the same samples.
class PcmResampler {
  public:
    // Room is reserved for the output of max_in_frames input frames, as address space only.
    PcmResampler(const PcmLayout& layout, std::uint64_t max_in_frames);
    ~PcmResampler();
    PcmResampler(const PcmResampler&) = delete;
    PcmResampler& operator=(const PcmResampler&) = delete;

    // Whole frames, max_in_frames at most in all.
    void Put(std::span<const std::uint8_t> bytes);
    // The sound: OutputFrames(input frames) frames, the source's content to its last frame;
    // kConversionFailed (and no sound) when the room could not be reserved or a converter failed.
    Decoded Finish(SoundPtr* out);

  private:
    void PutPiece(const std::uint8_t* piece, std::size_t frames);

    PcmLayout layout_;
    std::size_t frame_bytes_ = 0;
    std::uint64_t in_frames_ = 0;
    ::_SDL_AudioStream* channels_ = nullptr;
    std::unique_ptr<StereoRateConverter> rate_;  // none at the output rate
    OutputSamples output_;
    bool ok_ = true;
    std::vector<std::int16_t> sixteen_bits_;  // a piece of a coding SDL does not take
    std::vector<float> stereo_;               // a piece as float stereo at the source rate
};

// Too large when the whole frames in bytes last longer than kMaxDecodedFrames at the output
// rate; an empty sound when there is no whole frame.
Decoded ResampleToOutput(const PcmLayout& layout, std::span<const std::uint8_t> bytes,
                         SoundPtr* out);

}  // namespace platform::audio
