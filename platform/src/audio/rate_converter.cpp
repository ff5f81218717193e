#include "audio/rate_converter.h"

#include <soxr.h>

#include "platform/audio/output.h"

namespace platform::audio {

StereoRateConverter::StereoRateConverter(int source_rate) {
    // Undithered, so that the same input always gives the same samples and silence stays silent.
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_INT16_I);
    soxr_io_spec_t undithered = io;
    undithered.flags |= SOXR_NO_DITHER;
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    soxr_error_t error = nullptr;
    soxr_ = soxr_create(source_rate, kOutputRate, kOutputChannels, &error, &undithered, &quality,
                        &runtime);
    if (error != nullptr && soxr_ != nullptr) {
        soxr_delete(soxr_);
        soxr_ = nullptr;
    }
}

StereoRateConverter::~StereoRateConverter() {
    if (soxr_ != nullptr) {
        soxr_delete(soxr_);
    }
}

bool StereoRateConverter::Convert(const float* stereo, std::size_t frames, OutputSamples& out) {
    return frames == 0 || Process(stereo, frames, out);
}

bool StereoRateConverter::Flush(OutputSamples& out) {
    return Process(nullptr, 0, out);
}

bool StereoRateConverter::Process(const float* stereo, std::size_t frames, OutputSamples& out) {
    if (soxr_ == nullptr) {
        return false;
    }
    for (;;) {
        const auto room = out.Room();
        std::size_t used = 0;
        std::size_t made = 0;
        // A null input ends the stream: the converter gives out what it holds, no more than the
        // source's length at the output rate.
        if (soxr_process(soxr_, stereo, frames, stereo != nullptr ? &used : nullptr, room.data(),
                         room.size() / kOutputChannels, &made) != nullptr) {
            return false;
        }
        out.Wrote(made * kOutputChannels);
        if (stereo == nullptr) {
            if (made == 0) {
                return true;
            }
            continue;
        }
        stereo += used * kOutputChannels;
        frames -= used;
        if (frames == 0) {
            return true;
        }
        if (used == 0 && made == 0) {
            return false;  // no room left for what the input makes
        }
    }
}

}  // namespace platform::audio
