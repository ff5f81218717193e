#pragma once
// MP3 fixtures: layer III frames whose side information and main data are all zero (silence).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace audio_test {

// `frames` frames of `frame_bytes`, each opening with `header`.
inline std::vector<std::uint8_t> SilentMp3Frames(const std::vector<std::uint8_t>& header,
                                                 std::size_t frame_bytes, std::size_t frames) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < frames; ++i) {
        out.insert(out.end(), header.begin(), header.end());
        out.resize(out.size() + frame_bytes - header.size(), 0);
    }
    return out;
}

}  // namespace audio_test
