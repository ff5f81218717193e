#include "audio/pcm_stream.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform::audio {
namespace {

// Frames handed to the resampler at a time, and the silence fed after the sound (at rates up to
// the output's; more in proportion above it): the resampler holds back the last few hundred
// input frames even when flushed, more the higher the input rate.
constexpr std::size_t kPieceFrames = 16384;
constexpr std::size_t kResamplerTail = 2048;
// Samples of output reserve left unused beyond which the output is trimmed to its length.
constexpr std::size_t kUnusedReserve = 65536;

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

bool ValidLayout(int channels, long rate) {
    return channels >= 1 && channels <= 8 && rate >= 1000 && rate <= 192000;
}

bool OverOutputLimit(std::uint64_t in_frames, int rate) {
    return static_cast<double>(in_frames) * kOutputRate / rate >
           static_cast<double>(kMaxDecodedFrames);
}

namespace {

// Output samples for in_frames at rate.
std::size_t OutputSamples(std::uint64_t in_frames, int rate) {
    const double frames = static_cast<double>(in_frames) * kOutputRate / rate;
    return static_cast<std::size_t>(std::llround(frames)) * kOutputChannels;
}

}  // namespace

PcmResampler::PcmResampler(const PcmLayout& layout, std::size_t expected_in_frames)
    : layout_(layout),
      frame_bytes_(static_cast<std::size_t>(layout.channels) * BytesPerSample(layout.coding)) {
    const bool eight_bit = layout.coding == SampleCoding::kU8;
    stream_ =
        SDL_NewAudioStream(eight_bit ? AUDIO_U8 : AUDIO_S16LSB, static_cast<Uint8>(layout.channels),
                           layout.sample_rate, AUDIO_S16SYS, kOutputChannels, kOutputRate);
    ok_ = stream_ != nullptr;
    if (ok_) {
        samples_.reserve(std::min(OutputSamples(expected_in_frames, layout.sample_rate),
                                  kMaxDecodedFrames * kOutputChannels));
    }
}

PcmResampler::~PcmResampler() {
    if (stream_ != nullptr) {
        SDL_FreeAudioStream(stream_);
    }
}

void PcmResampler::PutCoded(const void* data, std::size_t size) {
    ok_ = ok_ && SDL_AudioStreamPut(stream_, data, static_cast<int>(size)) == 0;
}

void PcmResampler::Take(std::size_t limit) {
    std::int16_t block[4096];
    int got = 0;
    while (ok_ && samples_.size() < limit &&
           (got = SDL_AudioStreamGet(stream_, block, sizeof(block))) > 0) {
        const std::size_t n =
            std::min(static_cast<std::size_t>(got) / sizeof(std::int16_t), limit - samples_.size());
        if (samples_.size() + n > samples_.capacity()) {
            // Past the expected length: half as much again, not double, and never past the
            // limit the caller holds the input to.
            const std::size_t grown = std::min(samples_.capacity() + samples_.capacity() / 2,
                                               kMaxDecodedFrames * kOutputChannels);
            samples_.reserve(std::max(samples_.size() + n, grown));
        }
        samples_.insert(samples_.end(), block, block + n);
    }
}

void PcmResampler::Put(std::span<const std::uint8_t> bytes) {
    const auto channels = static_cast<std::size_t>(layout_.channels);
    const std::size_t sample_bytes = BytesPerSample(layout_.coding);
    std::size_t frames = bytes.size() / frame_bytes_;
    in_frames_ += frames;
    for (std::size_t at = 0; ok_ && frames > 0;) {
        const std::size_t n = std::min(kPieceFrames, frames);
        const std::uint8_t* piece = bytes.data() + at * frame_bytes_;
        if (layout_.coding == SampleCoding::kU8 || layout_.coding == SampleCoding::kS16) {
            PutCoded(piece, n * frame_bytes_);
        } else {
            converted_.resize(n * channels);
            for (std::size_t i = 0; i < converted_.size(); ++i) {
                converted_[i] = ToS16(layout_.coding, piece + i * sample_bytes);
            }
            PutCoded(converted_.data(), converted_.size() * sizeof(std::int16_t));
        }
        Take(SIZE_MAX);
        at += n;
        frames -= n;
    }
}

SoundPtr PcmResampler::Finish() {
    const std::size_t wanted = OutputSamples(in_frames_, layout_.sample_rate);
    if (ok_ && samples_.size() < wanted) {
        const bool eight_bit = layout_.coding == SampleCoding::kU8;
        const std::size_t tail =
            kResamplerTail *
            static_cast<std::size_t>((layout_.sample_rate + kOutputRate - 1) / kOutputRate);
        const std::vector<std::uint8_t> silence(tail * static_cast<std::size_t>(layout_.channels) *
                                                    (eight_bit ? 1 : sizeof(std::int16_t)),
                                                eight_bit ? 0x80 : 0);
        PutCoded(silence.data(), silence.size());
        ok_ = ok_ && SDL_AudioStreamFlush(stream_) == 0;
        Take(wanted);
    }
    if (!ok_) {
        samples_ = {};
    } else if (samples_.size() > wanted) {
        samples_.resize(wanted);
    }
    if (samples_.capacity() - samples_.size() > kUnusedReserve) {
        samples_.shrink_to_fit();
    }
    return std::make_shared<const Sound>(std::move(samples_));
}

Decoded ResampleToOutput(const PcmLayout& layout, std::span<const std::uint8_t> bytes,
                         SoundPtr* out) {
    const std::size_t frame_bytes =
        static_cast<std::size_t>(layout.channels) * BytesPerSample(layout.coding);
    const std::size_t in_frames = bytes.size() / frame_bytes;
    if (OverOutputLimit(in_frames, layout.sample_rate)) {
        return kLongerThanLimit;
    }
    PcmResampler resampler(layout, in_frames);
    resampler.Put(bytes);
    *out = resampler.Finish();
    return kLoaded;
}

}  // namespace platform::audio
