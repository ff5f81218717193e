#pragma once
// A watch on a compressed decode: whether the library was opened, and the frames it decoded and
// the work they counted for.
#include <cstdint>

#include "audio/decode_reader.h"

namespace audio_test {

class DecodeRecord : public platform::audio::DecodeWatch {
  public:
    void LibraryOpened() override { opened = true; }
    void Decoded(std::size_t n, std::uint64_t piece_work) override {
        frames += n;
        work += piece_work;
    }

    bool opened = false;
    std::uint64_t frames = 0;
    std::uint64_t work = 0;
};

}  // namespace audio_test
