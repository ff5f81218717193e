/*
 * Plays 16-bit stereo at a changed speed by declaring the input to SDL at kOutputRate × rate and
 * converting it back to kOutputRate; when the stream could not be made, every call does nothing or
 * returns 0.
 */
#include "audio/rate_stream.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/output.h"

namespace platform::audio {
namespace {
constexpr int kFrameBytes = 2 * static_cast<int>(sizeof(std::int16_t));
}

RateStream::RateStream(double rate) {
    // Input rates SDL converts reliably; rates beyond them play at the nearest one.
    const double source = std::clamp(kOutputRate * rate, 1000.0, kOutputRate * 16.0);
    stream_ = SDL_NewAudioStream(AUDIO_S16SYS, 2, static_cast<int>(std::lround(source)),
                                 AUDIO_S16SYS, 2, kOutputRate);
}

RateStream::~RateStream() {
    if (stream_ != nullptr) {
        SDL_FreeAudioStream(stream_);
    }
}

void RateStream::Put(const std::int16_t* frames, std::size_t count) {
    if (stream_ != nullptr && count > 0) {
        SDL_AudioStreamPut(stream_, frames, static_cast<int>(count) * kFrameBytes);
    }
}

void RateStream::Flush() {
    if (stream_ != nullptr) {
        SDL_AudioStreamFlush(stream_);
    }
}

std::size_t RateStream::Available() const {
    return stream_ == nullptr
               ? 0
               : static_cast<std::size_t>(SDL_AudioStreamAvailable(stream_)) / kFrameBytes;
}

std::size_t RateStream::Get(std::int16_t* frames, std::size_t count) {
    if (stream_ == nullptr) {
        return 0;
    }
    const int got = SDL_AudioStreamGet(stream_, frames, static_cast<int>(count) * kFrameBytes);
    // A negative result from SDL counts as no frames, and the division drops any partial frame.
    return got <= 0 ? 0 : static_cast<std::size_t>(got) / kFrameBytes;
}

void RateStream::Clear() {
    if (stream_ != nullptr) {
        SDL_AudioStreamClear(stream_);
    }
}

}  // namespace platform::audio
