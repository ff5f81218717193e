#pragma once
// OGG Vorbis (libvorbisfile) and MP3 (libmpg123) decoded by our own code on every back end, in
// one pass of pieces, each converted to the output format as it comes. A decode is refused the
// moment its output passes ten minutes, or its decoding work (vorbis_work.h: each Vorbis packet
// counted before the library sees it, by what its mode makes the decoder do and by its bits;
// MP3 by its samples and bits) passes the budget, whatever the stream's headers declare.
#include <cstdint>
#include <span>

#include "audio/decode_reader.h"
#include "audio/decoded.h"
#include "audio/vorbis_work.h"
#include "platform/audio/sound.h"

namespace platform::audio {

// The units a decoded sample (a frame's channel) of an honest encoder's stream counts for at
// most, its bits aside (bench/vorbis_unit_cost: libvorbisenc's streams count 6.7 to 10.6).
inline constexpr std::uint64_t kHonestSampleWork = 11;
// The work one decode may take, in units of about a nanosecond of decoding on the machine
// measured (vorbis_work.h): the most an honest stream of ten minutes of 8 channels at 48 kHz (or
// of stereo at 192 kHz) within 16 MiB counts, its samples and its bits.
inline constexpr std::uint64_t kMaxDecodeWork =
    std::uint64_t{600} * 8 * 48000 * kHonestSampleWork +
    static_cast<std::uint64_t>((std::uint64_t{16} << 20) * 8 * kBitWork);

// An Ogg page at the start.
bool IsOgg(std::span<const std::uint8_t> file);
// An ID3v2 tag, or an MPEG-1, 2 or 2.5 layer III frame header (valid bitrate and rate), at
// the start.
bool IsMp3(std::span<const std::uint8_t> file);

// kUndecodable when no frame decodes (headers and no audio, or damage before the first frame),
// the stream starts outside 1..8 channels and 1000..192000 Hz, or its conversion to the output
// fails; kTooLarge when a Vorbis set-up asks for tables beyond their bounds
// (vorbis_setup.h), before the library is opened, when a chain passes its bounds
// (vorbis_chain.h), and as soon as the decoded frames pass ten minutes at the output rate or the
// work passes the budget. Every link of a chained Vorbis file plays while its layout is the
// first's. A stream that is damaged, or changes its channels or rate, after its first frames
// ends there.
Decoded DecodeOggVorbis(std::span<const std::uint8_t> file, SoundPtr* out,
                        DecodeWatch* watch = nullptr);
Decoded DecodeMp3(std::span<const std::uint8_t> file, SoundPtr* out, DecodeWatch* watch = nullptr);

}  // namespace platform::audio
