#pragma once
// Float stereo at a source rate to 16-bit stereo at the output rate (libsoxr, linear phase). Its
// position is kept across pieces, so nothing drifts at their boundaries, and once flushed the
// output holds round(frames × 44,100 / rate) frames, aligned with the source from its first frame
// to its last.
#include <cstddef>

#include "audio/output_samples.h"

struct soxr;

namespace platform::audio {

class StereoRateConverter {
  public:
    explicit StereoRateConverter(int source_rate);
    ~StereoRateConverter();
    StereoRateConverter(const StereoRateConverter&) = delete;
    StereoRateConverter& operator=(const StereoRateConverter&) = delete;

    bool Ok() const { return soxr_ != nullptr; }
    // Interleaved stereo frames in, into out's room; false when the converter fails or the room
    // runs out.
    bool Convert(const float* stereo, std::size_t frames, OutputSamples& out);
    // The frames the converter still holds, out: call once, after the last input.
    bool Flush(OutputSamples& out);

  private:
    bool Process(const float* stereo, std::size_t frames, OutputSamples& out);

    soxr* soxr_ = nullptr;
};

}  // namespace platform::audio
