#pragma once
// A watch on a compressed decode: whether the library was opened, and the frames and the work
// (frames times channels) it decoded.
#include <cstdint>

#include "audio/decode_reader.h"

namespace audio_test {

class DecodeRecord : public platform::audio::DecodeWatch {
  public:
    void LibraryOpened() override { opened = true; }
    void Decoded(std::size_t n, int channels) override {
        frames += n;
        work += n * static_cast<std::uint64_t>(channels);
    }

    bool opened = false;
    std::uint64_t frames = 0;
    std::uint64_t work = 0;
};

}  // namespace audio_test
