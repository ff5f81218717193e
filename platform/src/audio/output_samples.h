#pragma once
// A sound's output samples, written in place into address space reserved at the start for the
// most the sound may hold. Pages are taken only as samples land in them, the unused tail is given
// back at the end, and the samples are never copied or moved: a length that a stream declares
// wrongly, or not at all, costs nothing more than the sound itself.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/audio/sound.h"

namespace platform::audio {

class OutputSamples {
  public:
    // Room for `capacity` samples. Ok() is false when the address space cannot be had.
    explicit OutputSamples(std::size_t capacity);
    ~OutputSamples();
    OutputSamples(const OutputSamples&) = delete;
    OutputSamples& operator=(const OutputSamples&) = delete;

    bool Ok() const { return ok_; }
    // Where the next samples go: the room not yet written.
    std::span<std::int16_t> Room();
    // `count` samples of Room() were written.
    void Wrote(std::size_t count);

    // The sound of the first `count` samples (at most the capacity): samples written past them
    // are dropped, and samples never written are silence. The storage passes to the sound, its
    // unused tail given back.
    SoundPtr Finish(std::size_t count);

  private:
    void Release();

    std::int16_t* samples_ = nullptr;
    std::size_t mapped_bytes_ = 0;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
    bool ok_ = true;
};

}  // namespace platform::audio
