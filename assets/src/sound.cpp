/*
 * Synthesises short mono sound effects as float samples at kSoundRate and packs them as 16-bit WAV
 * data. Tone and Noise each mix one shaped segment into a SoundBuffer through AddShaped, which
 * applies the level and an attack/decay envelope. Echo adds delayed copies of whatever the buffer
 * holds at the moment it is called. FinishWave comes last: it normalises the peak, fades both ends
 * and passes the PCM to EncodeWaveFile.
 */
#include "assets/sound.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/riff.h"
#include "platform/crt.h"

namespace assets {
namespace {

constexpr double kTwoPi = 6.283185307179586;

std::size_t SampleAt(double seconds) {
    // Negative times clamp to sample 0; other times round to the nearest sample.
    return static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * kSoundRate));
}

double Envelope(double t, double attack, double decay) {
    // A linear rise over attack seconds is multiplied by an exponential decay, and a zero attack
    // or decay turns that part off; for example, t = attack = 0.01 with decay = 0.1 gives 1 ×
    // e^-0.1 ≈ 0.905.
    const double rise = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    return rise * (decay > 0 ? std::exp(-t / decay) : 1.0);
}

double Glide(double from, double to, double fraction) {
    // The sweep is geometric: 440 to 880 Hz at fraction 0.5 gives 440 × √2 ≈ 622 Hz.
    return from * std::pow(to / from, fraction);
}

}  // namespace

SoundBuffer::SoundBuffer(double seconds) : samples_(SampleAt(seconds), 0.0f) {}

template <typename Source>
void SoundBuffer::AddShaped(double start, double seconds, double level, double attack, double decay,
                            Source source) {
    const std::size_t first = SampleAt(start);
    // A segment that runs past the end is cut off. t restarts at 0 at the segment's start, and the
    // source receives t / seconds.
    const std::size_t last = std::min(Size(), SampleAt(start + seconds));
    for (std::size_t i = first; i < last; ++i) {
        const double t = static_cast<double>(i - first) / kSoundRate;
        samples_[i] += static_cast<float>(level * Envelope(t, attack, decay) * source(t / seconds));
    }
}

void SoundBuffer::Tone(double start, double seconds, double from_hz, double to_hz, double level,
                       double attack, double decay, int harmonics) {
    double phase = 0;
    AddShaped(start, seconds, level, attack, decay, [&](double fraction) {
        // Phase is accumulated once per sample, so a glide stays continuous; this relies on
        // AddShaped calling the source once per sample, in order.
        phase += kTwoPi * Glide(from_hz, to_hz, fraction) / kSoundRate;
        double v = 0;
        // Only odd harmonics are summed, each at 1/n; harmonics = 5 adds n = 1, 3 and 5.
        for (int n = 1; n <= harmonics; n += 2) {
            v += std::sin(phase * n) / n;
        }
        return v;
    });
}

void SoundBuffer::Noise(double start, double seconds, double from_hz, double to_hz, double level,
                        double attack, double decay, bool high_pass) {
    double low = 0;
    AddShaped(start, seconds, level, attack, decay, [&](double fraction) {
        const double white = platform::crt::rand() / 16383.5 - 1.0;
        // A one-pole low-pass whose coefficient follows the glided cutoff; the high-pass output is
        // the input minus that low-pass.
        const double k = 1.0 - std::exp(-kTwoPi * Glide(from_hz, to_hz, fraction) / kSoundRate);
        low += k * (white - low);
        return high_pass ? white - low : low;
    });
}

void SoundBuffer::Echo(double delay, double feedback, int repeats) {
    const std::size_t offset = SampleAt(delay);
    // Repeats read from this dry copy, so echoes do not echo each other; feedback 0.5 with 3
    // repeats adds copies at gains 0.5, 0.25 and 0.125.
    const std::vector<float> dry = samples_;
    double gain = 1;
    for (int r = 1; r <= repeats; ++r) {
        gain *= feedback;
        for (std::size_t i = 0; i + offset * r < Size(); ++i) {
            samples_[i + offset * r] += static_cast<float>(gain * dry[i]);
        }
    }
}

std::vector<std::uint8_t> FinishWave(SoundBuffer sound, double fade_out) {
    float peak = 0;
    for (float s : sound.Samples()) {
        peak = std::max(peak, std::abs(s));
    }
    // A silent buffer gets scale 0 and comes out as all zeros.
    const double scale = peak > 0 ? kSoundPeak / peak : 0;
    const std::size_t in = std::min(sound.Size(), SampleAt(0.003));
    const std::size_t out = std::min(sound.Size(), SampleAt(fade_out));
    std::vector<std::uint8_t> pcm;
    pcm.reserve(sound.Size() * 2);
    for (std::size_t i = 0; i < sound.Size(); ++i) {
        double gain = scale;
        if (i < in) {
            // A raised-cosine fade over the first 3 ms: gain 0 at sample 0, rising to full at
            // sample in.
            gain *= 0.5 - 0.5 * std::cos(3.141592653589793 * static_cast<double>(i) / in);
        }
        const std::size_t from_end = sound.Size() - 1 - i;
        if (from_end < out) {
            gain *= 0.5 - 0.5 * std::cos(3.141592653589793 * static_cast<double>(from_end) / out);
        }
        const auto v = static_cast<std::int16_t>(std::lround(sound[i] * gain * 32767.0));
        pcm.push_back(static_cast<std::uint8_t>(v & 0xFF));
        pcm.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    }
    return platform::audio::EncodeWaveFile(1, kSoundRate, 16, pcm);
}

}  // namespace assets
