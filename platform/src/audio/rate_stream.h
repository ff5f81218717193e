#pragma once
// Stereo 16-bit frames played at `rate` times their speed: a resampler from 44.1 kHz × rate to
// 44.1 kHz (SDL_AudioStream underneath).
#include <cstddef>
#include <cstdint>

struct _SDL_AudioStream;

namespace platform::audio {

class RateStream {
  public:
    explicit RateStream(double rate);
    ~RateStream();
    RateStream(const RateStream&) = delete;
    RateStream& operator=(const RateStream&) = delete;

    bool Ok() const { return stream_ != nullptr; }
    void Put(const std::int16_t* frames, std::size_t count);
    void Flush();                   // the last input is wanted out now (the source ended)
    std::size_t Available() const;  // output frames ready
    std::size_t Get(std::int16_t* frames, std::size_t count);
    void Clear();

  private:
    _SDL_AudioStream* stream_ = nullptr;
};

}  // namespace platform::audio
