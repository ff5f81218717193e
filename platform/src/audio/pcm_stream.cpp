#include "audio/pcm_stream.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform::audio {
namespace {

// Frames handed to the resampler at a time, and the silence fed after the sound: the
// resampler holds back the last few hundred input frames even when flushed.
constexpr std::size_t kPieceFrames = 16384;
constexpr std::size_t kResamplerTail = 2048;

constexpr std::int16_t ALawToLinear(std::uint8_t code) {
    const int a = code ^ 0x55;
    const int segment = (a >> 4) & 0x07;
    int magnitude = ((a & 0x0F) << 4) + 8;
    if (segment > 0) {
        magnitude = (magnitude + 0x100) << (segment - 1);
    }
    return static_cast<std::int16_t>((a & 0x80) != 0 ? magnitude : -magnitude);
}

constexpr std::int16_t MuLawToLinear(std::uint8_t code) {
    const int u = ~code & 0xFF;
    const int magnitude = ((((u & 0x0F) << 3) + 0x84) << ((u >> 4) & 0x07)) - 0x84;
    return static_cast<std::int16_t>((u & 0x80) != 0 ? -magnitude : magnitude);
}

template <std::int16_t (*Expand)(std::uint8_t)>
constexpr std::array<std::int16_t, 256> ExpansionTable() {
    std::array<std::int16_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        table[static_cast<std::size_t>(i)] = Expand(static_cast<std::uint8_t>(i));
    }
    return table;
}

constexpr auto kALaw = ExpansionTable<ALawToLinear>();
constexpr auto kMuLaw = ExpansionTable<MuLawToLinear>();

std::int16_t FloatToS16(const std::uint8_t* p) {
    float v = 0;
    std::memcpy(&v, p, sizeof(v));
    if (!(v > -1.0f)) {  // also NaN, which plays as silence below
        return v <= -1.0f ? std::int16_t{-32768} : std::int16_t{0};
    }
    return static_cast<std::int16_t>(std::lround(std::min(v, 1.0f) * 32767.0f));
}

// One sample of a coding SDL's stream does not take, as 16-bit.
std::int16_t ToS16(SampleCoding coding, const std::uint8_t* p) {
    switch (coding) {
        case SampleCoding::kS24:
            return static_cast<std::int16_t>(p[1] | (p[2] << 8));
        case SampleCoding::kS32:
            return static_cast<std::int16_t>(p[2] | (p[3] << 8));
        case SampleCoding::kF32:
            return FloatToS16(p);
        case SampleCoding::kALaw:
            return kALaw[p[0]];
        case SampleCoding::kMuLaw:
            return kMuLaw[p[0]];
        default:
            return 0;
    }
}

}  // namespace

std::size_t BytesPerSample(SampleCoding coding) {
    switch (coding) {
        case SampleCoding::kU8:
        case SampleCoding::kALaw:
        case SampleCoding::kMuLaw:
            return 1;
        case SampleCoding::kS16:
            return 2;
        case SampleCoding::kS24:
            return 3;
        case SampleCoding::kS32:
        case SampleCoding::kF32:
            return 4;
    }
    return 1;
}

LoadStatus ResampleToOutput(const PcmLayout& layout, std::span<const std::uint8_t> bytes,
                            SoundPtr* out) {
    const std::size_t sample_bytes = BytesPerSample(layout.coding);
    const auto channels = static_cast<std::size_t>(layout.channels);
    const std::size_t frame_bytes = channels * sample_bytes;
    const std::size_t in_frames = bytes.size() / frame_bytes;
    const double out_estimate = static_cast<double>(in_frames) * kOutputRate / layout.sample_rate;
    if (out_estimate > static_cast<double>(kMaxDecodedFrames)) {
        return LoadStatus::kTooLarge;
    }
    const bool eight_bit = layout.coding == SampleCoding::kU8;
    const bool as_is = eight_bit || layout.coding == SampleCoding::kS16;
    SDL_AudioStream* stream =
        SDL_NewAudioStream(eight_bit ? AUDIO_U8 : AUDIO_S16LSB, static_cast<Uint8>(channels),
                           layout.sample_rate, AUDIO_S16SYS, kOutputChannels, kOutputRate);
    if (stream == nullptr) {
        return LoadStatus::kUndecodable;
    }
    const std::size_t wanted =
        static_cast<std::size_t>(std::llround(out_estimate)) * kOutputChannels;
    std::vector<std::int16_t> samples;
    samples.reserve(wanted);
    auto take = [&] {
        std::int16_t block[4096];
        int got = 0;
        while (samples.size() < wanted &&
               (got = SDL_AudioStreamGet(stream, block, sizeof(block))) > 0) {
            const std::size_t n = std::min(static_cast<std::size_t>(got) / sizeof(std::int16_t),
                                           wanted - samples.size());
            samples.insert(samples.end(), block, block + n);
        }
    };
    auto put = [&](const void* data, std::size_t size) {
        return SDL_AudioStreamPut(stream, data, static_cast<int>(size)) == 0;
    };
    std::vector<std::int16_t> converted;
    bool ok = true;
    for (std::size_t at = 0; ok && at < in_frames && samples.size() < wanted; at += kPieceFrames) {
        const std::size_t frames = std::min(kPieceFrames, in_frames - at);
        const std::uint8_t* piece = bytes.data() + at * frame_bytes;
        if (as_is) {
            ok = put(piece, frames * frame_bytes);
        } else {
            converted.resize(frames * channels);
            for (std::size_t i = 0; i < converted.size(); ++i) {
                converted[i] = ToS16(layout.coding, piece + i * sample_bytes);
            }
            ok = put(converted.data(), converted.size() * sizeof(std::int16_t));
        }
        take();
    }
    if (ok && samples.size() < wanted) {
        const std::vector<std::uint8_t> silence(
            kResamplerTail * channels * (eight_bit ? 1 : sizeof(std::int16_t)),
            eight_bit ? 0x80 : 0);
        ok = put(silence.data(), silence.size()) && SDL_AudioStreamFlush(stream) == 0;
        take();
    }
    SDL_FreeAudioStream(stream);
    if (!ok) {
        samples.clear();
    }
    *out = std::make_shared<const Sound>(std::move(samples));
    return LoadStatus::kOk;
}

}  // namespace platform::audio
