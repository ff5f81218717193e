#pragma once
// Sounds for the games, synthesised in code: mono float samples at 22,050 Hz, written as 16-bit
// PCM WAV files with a peak of -3 dBFS and faded ends, so that a sound started again over
// itself never clicks.
#include <cstdint>
#include <vector>

namespace assets {

inline constexpr int kSoundRate = 22050;
inline constexpr double kSoundPeak = 0.7;  // -3.1 dBFS

class SoundBuffer {
  public:
    explicit SoundBuffer(double seconds);
    std::size_t Size() const { return samples_.size(); }
    double Seconds() const { return static_cast<double>(Size()) / kSoundRate; }
    float& operator[](std::size_t i) { return samples_[i]; }
    float operator[](std::size_t i) const { return samples_[i]; }
    const std::vector<float>& Samples() const { return samples_; }

    // A tone whose frequency glides from `from_hz` to `to_hz` (exponentially) between start and
    // start + seconds, shaped by an attack and an exponential decay (time constant in seconds).
    // harmonics > 1 adds odd overtones at 1/n for a hollow, square-like tone.
    void Tone(double start, double seconds, double from_hz, double to_hz, double level,
              double attack, double decay, int harmonics = 1);
    // Noise through a one-pole low-pass whose cut-off glides, with the same envelope.
    // high_pass subtracts the low-passed part instead, keeping the hiss.
    void Noise(double start, double seconds, double from_hz, double to_hz, double level,
               double attack, double decay, bool high_pass = false);
    // Copies of the sound so far, each `delay` later and `feedback` times as loud.
    void Echo(double delay, double feedback, int repeats);

  private:
    // Adds level × envelope × source(fraction of the span) over the span.
    template <typename Source>
    void AddShaped(double start, double seconds, double level, double attack, double decay,
                   Source source);

    std::vector<float> samples_;
};

// Scales the peak to kSoundPeak, fades the first 3 ms in and the last `fade_out` seconds out,
// and encodes a mono 16-bit WAV file.
std::vector<std::uint8_t> FinishWave(SoundBuffer sound, double fade_out = 0.02);

}  // namespace assets
