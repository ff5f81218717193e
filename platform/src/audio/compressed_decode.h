#pragma once
// OGG Vorbis (libvorbisfile) and MP3 (libmpg123) decoded by our own code on every back end, in
// one pass of pieces, each converted to the output format as it comes. A decode is refused the
// moment its output passes ten minutes, or its work (frames times channels decoded; more for a
// Vorbis floor 0 of high order, see WorkPerFrame) passes what ten minutes of 48 kHz stereo cost,
// whatever the stream's headers declare.
#include <cstdint>
#include <span>

#include "audio/decode_reader.h"
#include "audio/decoded.h"
#include "platform/audio/sound.h"

namespace platform::audio {

// The work one decode may take: ten minutes of 48 kHz stereo, as frames times channels.
inline constexpr std::uint64_t kMaxDecodeWork = std::uint64_t{600} * 48000 * 2;

// An Ogg page at the start.
bool IsOgg(std::span<const std::uint8_t> file);
// An ID3v2 tag, or an MPEG-1, 2 or 2.5 layer III frame header (valid bitrate and rate), at
// the start.
bool IsMp3(std::span<const std::uint8_t> file);

// kUndecodable when no frame decodes (headers and no audio, or damage before the first frame),
// the stream starts outside 1..8 channels and 1000..192000 Hz, or its conversion to the output
// fails; kTooLarge when a Vorbis set-up asks for tables beyond their bounds
// (vorbis_setup.h), before the library is opened, and as soon as the decoded frames pass ten
// minutes at the output rate or the work budget. Only the first Vorbis logical stream of a file
// is read. A stream that is damaged, or changes its channels or rate, after its first frames
// ends there.
Decoded DecodeOggVorbis(std::span<const std::uint8_t> file, SoundPtr* out,
                        DecodeWatch* watch = nullptr);
Decoded DecodeMp3(std::span<const std::uint8_t> file, SoundPtr* out, DecodeWatch* watch = nullptr);

}  // namespace platform::audio
