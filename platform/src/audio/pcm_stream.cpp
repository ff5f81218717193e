#include "audio/pcm_stream.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "audio/rate_converter.h"

namespace platform::audio {
namespace {

// Frames handed to the channel conversion at a time.
constexpr std::size_t kPieceFrames = 16384;

// A float sample as the output's 16 bits: the scale of SDL's conversion to float, rounded to
// nearest and clipped. (SDL's own conversion back rounds one way or the other depending on where
// a sample falls in its buffer, so the same sound cut into other pieces would differ.)
std::int16_t FloatToOutput(float v) {
    return static_cast<std::int16_t>(std::clamp(std::lrintf(v * 32768.0f), -32768L, 32767L));
}

}  // namespace

bool ValidLayout(int channels, long rate) {
    return channels >= 1 && channels <= 8 && rate >= 1000 && rate <= 192000;
}

bool OverOutputLimit(std::uint64_t in_frames, int rate) {
    return static_cast<double>(in_frames) * kOutputRate / rate >
           static_cast<double>(kMaxDecodedFrames);
}

std::uint64_t MaxInputFrames(int rate) {
    return std::uint64_t{kMaxDecodedFrames} * static_cast<std::uint64_t>(rate) / kOutputRate;
}

std::uint64_t OutputFrames(std::uint64_t in_frames, int rate) {
    return static_cast<std::uint64_t>(
        std::llround(static_cast<double>(in_frames) * kOutputRate / rate));
}

PcmResampler::PcmResampler(const PcmLayout& layout, std::uint64_t max_in_frames)
    : layout_(layout),
      frame_bytes_(static_cast<std::size_t>(layout.channels) * BytesPerSample(layout.coding)),
      output_(static_cast<std::size_t>(OutputFrames(max_in_frames, layout.sample_rate)) *
              kOutputChannels) {
    // The same rate in and out: the stream converts the coding and the channels to float
    // stereo, never the rate, so each piece comes out whole.
    const bool eight_bit = layout.coding == SampleCoding::kU8;
    channels_ =
        SDL_NewAudioStream(eight_bit ? AUDIO_U8 : AUDIO_S16LSB, static_cast<Uint8>(layout.channels),
                           layout.sample_rate, AUDIO_F32SYS, kOutputChannels, layout.sample_rate);
    if (layout.sample_rate != kOutputRate) {
        rate_ = std::make_unique<StereoRateConverter>(layout.sample_rate);
    }
    ok_ = channels_ != nullptr && output_.Ok() && (rate_ == nullptr || rate_->Ok());
}

PcmResampler::~PcmResampler() {
    if (channels_ != nullptr) {
        SDL_FreeAudioStream(channels_);
    }
}

void PcmResampler::Put(std::span<const std::uint8_t> bytes) {
    std::size_t frames = bytes.size() / frame_bytes_;
    in_frames_ += frames;
    for (const std::uint8_t* at = bytes.data(); ok_ && frames > 0;) {
        const std::size_t n = std::min(kPieceFrames, frames);
        PutPiece(at, n);
        at += n * frame_bytes_;
        frames -= n;
    }
}

void PcmResampler::PutPiece(const std::uint8_t* piece, std::size_t frames) {
    const void* data = piece;
    std::size_t size = frames * frame_bytes_;
    if (NeedsSixteenBits(layout_.coding)) {
        sixteen_bits_.resize(frames * static_cast<std::size_t>(layout_.channels));
        ToSixteenBits(layout_.coding, piece, sixteen_bits_);
        data = sixteen_bits_.data();
        size = sixteen_bits_.size() * sizeof(std::int16_t);
    }
    stereo_.resize(frames * kOutputChannels);
    const int wanted = static_cast<int>(stereo_.size() * sizeof(float));
    ok_ = SDL_AudioStreamPut(channels_, data, static_cast<int>(size)) == 0 &&
          SDL_AudioStreamGet(channels_, stereo_.data(), wanted) == wanted;
    if (!ok_) {
        return;
    }
    if (rate_ != nullptr) {
        ok_ = rate_->Convert(stereo_.data(), frames, output_);
        return;
    }
    const auto room = output_.Room();
    const std::size_t n = std::min(room.size(), stereo_.size());
    std::transform(stereo_.begin(), stereo_.begin() + static_cast<std::ptrdiff_t>(n), room.begin(),
                   FloatToOutput);
    output_.Wrote(n);
}

Decoded PcmResampler::Finish(SoundPtr* out) {
    if (ok_ && rate_ != nullptr) {
        ok_ = rate_->Flush(output_);
    }
    if (!ok_) {
        return kConversionFailed;
    }
    *out = output_.Finish(static_cast<std::size_t>(OutputFrames(in_frames_, layout_.sample_rate)) *
                          kOutputChannels);
    return kLoaded;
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
    return resampler.Finish(out);
}

}  // namespace platform::audio
