#pragma once
// An MP3 stream read in pieces through libmpg123, fed from memory.
#include <cstdint>
#include <span>
#include <vector>

#include "audio/decode_reader.h"
#include "audio/decoded.h"
#include "audio/pcm_stream.h"
#include "platform/audio/sound.h"

struct mpg123_handle_struct;

namespace platform::audio {

class Mp3Reader {
  public:
    Mp3Reader(std::span<const std::uint8_t> file, DecodeWatch* watch);
    ~Mp3Reader();
    Mp3Reader(const Mp3Reader&) = delete;
    Mp3Reader& operator=(const Mp3Reader&) = delete;

    // kUndecodable when no frame decodes or the first one is outside 1..8 channels and
    // 1000..192000 Hz.
    Decoded Open(PcmLayout* layout);
    // The decoding work so far, in the units of the Vorbis reader's (vorbis_work.h): the
    // samples decoded (a frame's channels each) and the bits handed to the decoder.
    std::uint64_t Work() const;
    Piece Next(std::span<const std::uint8_t>* piece);
    // Nothing but the common limits stops an MP3 stream.
    Decoded Refusal() const { return kLoaded; }

  private:
    bool Feed();
    bool CurrentLayout(PcmLayout* layout);

    std::span<const std::uint8_t> file_;
    DecodeWatch* watch_;
    std::size_t fed_ = 0;
    mpg123_handle_struct* handle_ = nullptr;
    PcmLayout layout_;
    std::uint64_t frames_ = 0;
    std::vector<std::uint8_t> buffer_;
};

}  // namespace platform::audio
