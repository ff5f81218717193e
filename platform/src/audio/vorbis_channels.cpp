#include "audio/vorbis_channels.h"

#include <array>
#include <cstring>

namespace platform::audio {
namespace {

// For each channel count, the Vorbis channel each WAVE position takes:
// 3: L C R; 5: FL C FR RL RR; 6: FL C FR RL RR LFE; 7: FL C FR SL SR RC LFE;
// 8: FL C FR SL SR RL RR LFE (1, 2 and 4 channels are the same in both).
constexpr std::array<std::array<int, 8>, 9> kVorbisChannelAt = {{
    {},
    {0},
    {0, 1},
    {0, 2, 1},
    {0, 1, 2, 3},
    {0, 2, 1, 3, 4},
    {0, 2, 1, 5, 3, 4},
    {0, 2, 1, 6, 5, 3, 4},
    {0, 2, 1, 7, 5, 6, 3, 4},
}};

}  // namespace

void VorbisToWaveOrder(int channels, std::span<std::uint8_t> frames) {
    if (channels < 3 || channels == 4 || channels > 8) {
        return;
    }
    const auto& from = kVorbisChannelAt[static_cast<std::size_t>(channels)];
    const std::size_t frame_bytes = static_cast<std::size_t>(channels) * 2;
    std::array<std::uint8_t, 16> vorbis{};
    for (std::size_t at = 0; at + frame_bytes <= frames.size(); at += frame_bytes) {
        std::uint8_t* frame = frames.data() + at;
        std::memcpy(vorbis.data(), frame, frame_bytes);
        for (int c = 0; c < channels; ++c) {
            std::memcpy(frame + 2 * c, vorbis.data() + 2 * from[static_cast<std::size_t>(c)], 2);
        }
    }
}

}  // namespace platform::audio
