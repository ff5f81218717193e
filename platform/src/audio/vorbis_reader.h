#pragma once
// An OGG Vorbis stream read in pieces through libvorbisfile, once our own reading of its pages
// and headers has passed: libvorbisfile sees only the pages of each link's Vorbis stream that
// VorbisChain hands on, and its frames come out in WAVE channel order.
#include <cstdint>
#include <span>
#include <vector>

#include <vorbis/vorbisfile.h>

#include "audio/compressed_decode.h"
#include "audio/decode_reader.h"
#include "audio/decoded.h"
#include "audio/pcm_stream.h"
#include "audio/vorbis_chain.h"
#include "platform/audio/sound.h"

namespace platform::audio {

class OggVorbisReader {
  public:
    // work_budget: the decoding work (vorbis_work.h) past which the stream is refused.
    OggVorbisReader(std::span<const std::uint8_t> file, DecodeWatch* watch,
                    std::uint64_t work_budget = kMaxDecodeWork);
    ~OggVorbisReader();
    OggVorbisReader(const OggVorbisReader&) = delete;
    OggVorbisReader& operator=(const OggVorbisReader&) = delete;

    // kUndecodable when the stream is not Vorbis, is damaged in its headers or has a layout
    // outside 1..8 channels and 1000..192000 Hz; kTooLarge when its set-up passes a bound.
    Decoded Open(PcmLayout* layout);
    // The decoding work (vorbis_work.h) of the packets handed to the library so far.
    std::uint64_t Work() const { return chain_.Work(); }
    // kRefused when a bound stopped the stream (Refusal() says which).
    Piece Next(std::span<const std::uint8_t>* piece);
    Decoded Refusal() const { return chain_.Stopped(); }

  private:
    static std::size_t Read(void* to, std::size_t size, std::size_t count, void* source);

    DecodeWatch* watch_;
    VorbisChain chain_;
    std::span<const std::uint8_t> page_;  // what is left of the page being served
    OggVorbis_File vf_{};
    bool open_ = false;
    PcmLayout layout_;
    std::vector<std::uint8_t> buffer_;
};

}  // namespace platform::audio
