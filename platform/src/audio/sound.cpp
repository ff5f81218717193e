#include "platform/audio/sound.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/engine.h"
#include "platform/audio/output.h"
#include "platform/audio/riff.h"
#include "platform/image/image.h"

namespace platform::audio {
namespace {

// Decoded sounds longer than this are refused (10 minutes of output).
constexpr std::size_t kMaxDecodedFrames = std::size_t{kOutputRate} * 600;
constexpr std::size_t kResamplerTail = 2048;

bool ValidPcm(const PcmFormat& f) {
    return f.channels >= 1 && f.channels <= 8 && f.sample_rate >= 1000 && f.sample_rate <= 192000 &&
           (f.bits_per_sample == 8 || f.bits_per_sample == 16);
}

}  // namespace

double Sound::Seconds() const {
    return static_cast<double>(FrameCount()) / kOutputRate;
}

LoadStatus SoundFromPcm(const PcmFormat& format, std::span<const std::uint8_t> bytes,
                        SoundPtr* out) {
    if (!ValidPcm(format)) {
        return LoadStatus::kUndecodable;
    }
    const std::size_t frame_bytes = static_cast<std::size_t>(format.channels) *
                                    static_cast<std::size_t>(format.bits_per_sample / 8);
    const std::size_t in_frames = bytes.size() / frame_bytes;
    const double out_estimate = static_cast<double>(in_frames) * kOutputRate / format.sample_rate;
    if (out_estimate > static_cast<double>(kMaxDecodedFrames)) {
        return LoadStatus::kTooLarge;
    }
    SDL_AudioStream* stream = SDL_NewAudioStream(
        format.bits_per_sample == 8 ? AUDIO_U8 : AUDIO_S16LSB, static_cast<Uint8>(format.channels),
        format.sample_rate, AUDIO_S16SYS, kOutputChannels, kOutputRate);
    if (stream == nullptr) {
        return LoadStatus::kUndecodable;
    }
    // The resampler holds back the last few hundred input frames even when flushed: feed
    // silence after the sound and cut the output to its exact length.
    const std::size_t out_frames = static_cast<std::size_t>(std::llround(out_estimate));
    std::vector<std::uint8_t> padded(bytes.begin(), bytes.begin() + in_frames * frame_bytes);
    padded.resize(padded.size() + kResamplerTail * frame_bytes,
                  format.bits_per_sample == 8 ? 0x80 : 0);
    std::vector<std::int16_t> samples;
    if (SDL_AudioStreamPut(stream, padded.data(), static_cast<int>(padded.size())) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        std::int16_t block[4096];
        int got = 0;
        while ((got = SDL_AudioStreamGet(stream, block, sizeof(block))) > 0) {
            samples.insert(samples.end(), block,
                           block + static_cast<std::size_t>(got) / sizeof(std::int16_t));
        }
        samples.resize(std::min(samples.size() / 2, out_frames) * 2);
    }
    SDL_FreeAudioStream(stream);
    *out = std::make_shared<const Sound>(std::move(samples));
    return LoadStatus::kOk;
}

LoadStatus DecodeSound(std::span<const std::uint8_t> file, SoundPtr* out) {
    if (file.size() > kMaxSoundFileBytes) {
        return LoadStatus::kTooLarge;
    }
    // 8/16-bit PCM here; wider PCM and other tags go to SDL2_mixer's decoders below.
    if (const auto wave = ReadWaveFile(file);
        wave && wave->format.format_tag == kWaveFormatPcm &&
        (wave->format.bits_per_sample == 8 || wave->format.bits_per_sample == 16)) {
        const PcmFormat format{wave->format.channels,
                               static_cast<int>(wave->format.samples_per_second),
                               wave->format.bits_per_sample};
        if (wave->format.samples_per_second > 192000) {
            return LoadStatus::kUndecodable;
        }
        return SoundFromPcm(format, wave->data, out);
    }
    if (file.size() > kMaxCompressedFileBytes) {
        return LoadStatus::kTooLarge;
    }
    if (Engine::Acquire()->backend() == Backend::kSdl) {
        return sdl::DecodeWithMixer(file, out);
    }
    return LoadStatus::kUndecodable;
}

LoadStatus LoadSoundFile(std::string_view path, SoundPtr* out) {
    std::vector<std::uint8_t> bytes;
    image::LoadFailure failure = image::LoadFailure::None;
    if (!image::ReadFileBytes(std::string(path), &bytes, &failure)) {
        return failure == image::LoadFailure::Missing    ? LoadStatus::kMissing
               : failure == image::LoadFailure::TooLarge ? LoadStatus::kTooLarge
                                                         : LoadStatus::kUnreadable;
    }
    return DecodeSound(bytes, out);
}

const char* Describe(LoadStatus status) {
    switch (status) {
        case LoadStatus::kOk:
            return "loaded";
        case LoadStatus::kMissing:
            return "no such file";
        case LoadStatus::kUnreadable:
            return "the file cannot be read";
        case LoadStatus::kUndecodable:
            return "not a sound it can decode";
        case LoadStatus::kTooLarge:
            return "too large";
    }
    return "unknown failure";
}

}  // namespace platform::audio
