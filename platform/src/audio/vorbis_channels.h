#pragma once
// Vorbis orders 3, 5, 6, 7 and 8 channels front left, centre, front right, then the sides and
// backs, with the LFE last; a WAVE file orders them front left, front right, centre, LFE, then
// the backs and sides, and that is the order the converter to the device's layout takes.
#include <cstddef>
#include <cstdint>
#include <span>

namespace platform::audio {

// Puts interleaved 16-bit frames of `channels` Vorbis channels into WAVE order, in place.
void VorbisToWaveOrder(int channels, std::span<std::uint8_t> frames);

}  // namespace platform::audio
