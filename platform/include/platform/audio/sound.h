#pragma once
// Decoded sounds: samples at the output's rate and channels, shared by every voice that plays
// them (duplicates included).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace platform::audio {

enum class LoadStatus {
    kOk,
    kMissing,      // no such file
    kUnreadable,   // there, but not readable: a folder, no permission or a read error
    kUndecodable,  // read, but not a sound this layer decodes
    kTooLarge,     // beyond the size limit
};

// Interleaved 16-bit stereo frames at 44.1 kHz.
class Sound {
  public:
    explicit Sound(std::vector<std::int16_t> samples)
        : owned_(std::move(samples)), samples_(owned_) {}
    // Samples that live in `storage` (a decoder's output, written in place), released with the
    // sound.
    Sound(std::span<const std::int16_t> samples, std::shared_ptr<const void> storage)
        : storage_(std::move(storage)), samples_(samples) {}
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    std::span<const std::int16_t> Samples() const { return samples_; }
    std::size_t FrameCount() const { return samples_.size() / 2; }
    double Seconds() const;

  private:
    std::vector<std::int16_t> owned_;
    std::shared_ptr<const void> storage_;
    std::span<const std::int16_t> samples_;
};
using SoundPtr = std::shared_ptr<const Sound>;

// PCM bytes: 8-bit unsigned or 16-bit signed little-endian, interleaved, any channel count
// (1..8) and rate (1000..192000 Hz).
struct PcmFormat {
    int channels = 1;
    int sample_rate = 22050;
    int bits_per_sample = 16;
};

// Larger files are refused (kTooLarge) before they are read; a compressed file (OGG, MP3) beyond
// the second bound is refused once it is read, before it is decoded.
inline constexpr std::size_t kMaxSoundFileBytes = 64u << 20;
inline constexpr std::size_t kMaxCompressedFileBytes = 16u << 20;

// A RIFF/WAVE file (PCM of 8 to 32 bits, float, A-law, mu-law), an OGG Vorbis file or an MP3
// (MPEG-1, 2 or 2.5 layer III, with or without a tag), decoded by our own code on every back
// end; any other format is kUndecodable. A sound longer than ten minutes is refused (kTooLarge)
// as soon as that is known, whatever its header declares. A WAVE file whose data chunk is empty
// is an empty sound; an OGG or MP3 stream with headers and no audio is kUndecodable, and so is a
// sound whose conversion to the output fails. The output is round(frames × 44,100 / rate)
// frames of the source, to its last. path is a game path ("sound\\a.wav"). A failure is said on
// stderr (ReportNotLoaded, fs.h).
LoadStatus LoadSoundFile(std::string_view path, SoundPtr* out);
// The same from bytes already in memory; *why, when given, says a refusal in the words the
// failure line shows ("too large: longer than 10 minutes").
LoadStatus DecodeSound(std::span<const std::uint8_t> file, SoundPtr* out,
                       std::string_view* why = nullptr);
LoadStatus SoundFromPcm(const PcmFormat& format, std::span<const std::uint8_t> bytes,
                        SoundPtr* out);

}  // namespace platform::audio
