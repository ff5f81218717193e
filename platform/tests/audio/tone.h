/*
 * Generates sine tones for the audio tests, as raw 16-bit mono PCM, as a Sound built from that
 * PCM, or as a WAV file in the temporary folder. Tone and WriteToneWav both draw their samples
 * from TonePcm at 22050 Hz and 440 Hz.
 */
#pragma once
// Test sounds: sine tones as PCM bytes and WAV files.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/riff.h"
#include "platform/audio/sound.h"

namespace audio_test {

// 16-bit mono sine, amplitude as a fraction of full scale.
inline std::vector<std::uint8_t> TonePcm(double seconds, int rate = 22050, double hz = 440,
                                         double amplitude = 0.5) {
    // The frame count is truncated: 0.5 s at 22050 Hz gives 11025 frames, or 22050 bytes.
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<std::uint8_t> pcm;
    for (std::size_t i = 0; i < frames; ++i) {
        const auto s = static_cast<std::int16_t>(
            std::lround(amplitude * 32767 * std::sin(2 * 3.141592653589793 * hz * i / rate)));
        // Samples are stored little-endian, low byte first, as WAV PCM expects.
        pcm.push_back(static_cast<std::uint8_t>(s & 0xFF));
        pcm.push_back(static_cast<std::uint8_t>((s >> 8) & 0xFF));
    }
    return pcm;
}

inline platform::audio::SoundPtr Tone(double seconds, double amplitude = 0.5) {
    platform::audio::SoundPtr sound;
    // Uses the same mono, 22050 Hz, 16-bit layout that TonePcm produces.
    platform::audio::SoundFromPcm({1, 22050, 16}, TonePcm(seconds, 22050, 440, amplitude), &sound);
    return sound;
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

inline std::string WriteToneWav(const std::string& name, double seconds) {
    // The process id in the name keeps concurrent test processes from sharing the same file.
    const auto path =
        std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()) + ".wav");
    WriteFile(path, platform::audio::EncodeWaveFile(1, 22050, 16, TonePcm(seconds)));
    return path.string();
}

}  // namespace audio_test
