#pragma once
// OGG Vorbis (libvorbisfile) and MP3 (libmpg123) decoded by our own code on every back end, in
// pieces: the stream is decoded once to count its frames, refused the moment it passes the
// ten-minute limit whatever its header declares, and only then decoded again into a sound
// reserved once for its length.
#include <cstdint>
#include <span>

#include "platform/audio/sound.h"

namespace platform::audio {

// An Ogg page at the start.
bool IsOgg(std::span<const std::uint8_t> file);
// An ID3v2 tag, or an MPEG-1, 2 or 2.5 layer III frame header (valid bitrate and rate), at
// the start.
bool IsMp3(std::span<const std::uint8_t> file);

// kUndecodable when no frame decodes or the stream starts outside 1..8 channels and
// 1000..192000 Hz; kTooLarge as soon as the decoded frames pass ten minutes at the output rate.
// A stream that is damaged, or changes its channels or rate, after its first frames ends there.
LoadStatus DecodeOggVorbis(std::span<const std::uint8_t> file, SoundPtr* out);
LoadStatus DecodeMp3(std::span<const std::uint8_t> file, SoundPtr* out);

// Frames (at the stream's own rate) the two decoders have produced in this process: shows
// tests where a decode stopped.
std::uint64_t CompressedFramesDecoded();

}  // namespace platform::audio
