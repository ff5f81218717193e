#pragma once
// RIFF/WAVE files decoded by our own reader, on every back end.
#include <cstdint>
#include <span>

#include "audio/decoded.h"
#include "platform/audio/sound.h"

namespace platform::audio {

// PCM of 8, 16, 24 or 32 bits, 32-bit float, A-law and mu-law, plain or in the extensible
// format record; 1..8 channels at 1000..192000 Hz. A file whose sizes lie, of any other coding
// or outside those layouts is kUndecodable; one longer than the decoded limit is kTooLarge before
// any sample is converted.
Decoded DecodeWave(std::span<const std::uint8_t> file, SoundPtr* out);

}  // namespace platform::audio
