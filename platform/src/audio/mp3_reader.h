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
    // The work a decoded frame counts for: its channels.
    std::uint64_t WorkPerFrame() const { return static_cast<std::uint64_t>(layout_.channels); }
    Piece Next(std::span<const std::uint8_t>* piece);

  private:
    bool Feed();
    bool CurrentLayout(PcmLayout* layout);

    std::span<const std::uint8_t> file_;
    DecodeWatch* watch_;
    std::size_t fed_ = 0;
    mpg123_handle_struct* handle_ = nullptr;
    PcmLayout layout_;
    std::vector<std::uint8_t> buffer_;
};

}  // namespace platform::audio
