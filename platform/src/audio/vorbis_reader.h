#pragma once
// An OGG Vorbis stream read in pieces through libvorbisfile, once our own reading of its pages
// and headers has passed: libvorbisfile sees only the pages of the one logical stream chosen.
#include <cstdint>
#include <span>
#include <vector>

#include <vorbis/vorbisfile.h>

#include "audio/decode_reader.h"
#include "audio/decoded.h"
#include "audio/ogg_pages.h"
#include "audio/pcm_stream.h"
#include "platform/audio/sound.h"

namespace platform::audio {

class OggVorbisReader {
  public:
    OggVorbisReader(std::span<const std::uint8_t> file, DecodeWatch* watch);
    ~OggVorbisReader();
    OggVorbisReader(const OggVorbisReader&) = delete;
    OggVorbisReader& operator=(const OggVorbisReader&) = delete;

    // kUndecodable when the stream is not Vorbis, is damaged in its headers or has a layout
    // outside 1..8 channels and 1000..192000 Hz; kTooLarge when its set-up passes a bound.
    Decoded Open(PcmLayout* layout);
    // The frames the stream declares (its last granule position), 0 when it declares none.
    std::uint64_t DeclaredFrames() const;
    // The work a decoded frame counts for (vorbis_setup.h).
    std::uint64_t WorkPerFrame() const { return work_per_frame_; }
    Piece Next(std::span<const std::uint8_t>* piece);

  private:
    static std::size_t Read(void* to, std::size_t size, std::size_t count, void* source);

    std::span<const std::uint8_t> file_;
    DecodeWatch* watch_;
    VorbisPages stream_;
    StreamPages pages_;                   // the pages not yet served
    std::span<const std::uint8_t> page_;  // what is left of the page being served
    OggVorbis_File vf_{};
    bool open_ = false;
    PcmLayout layout_;
    std::uint64_t work_per_frame_ = 0;
    std::vector<std::uint8_t> buffer_;
};

}  // namespace platform::audio
