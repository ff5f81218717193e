// PCM taken to the output's 44.1 kHz stereo: every coding, rate and channel count gives
// round(frames × 44,100 / rate) frames at its level; the position is kept across pieces of any
// size, so the output stays in phase with an ideal conversion from the first frame to the last,
// and the source's last frame is heard in the output's last frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "audio/pcm_stream.h"
#include "platform/audio/output.h"

namespace {

using namespace platform::audio;

constexpr double kPi = 3.141592653589793;

// A chord of forty tones between 100 Hz and 3 kHz with random phases: within every rate's band,
// and unlike a single tone it matches itself at one lag only.
class Chord {
  public:
    Chord() {
        std::mt19937 random(11);
        std::uniform_real_distribution<double> hz(100, 3000);
        std::uniform_real_distribution<double> phase(0, 2 * kPi);
        for (int i = 0; i < 40; ++i) {
            tones_.push_back({hz(random), phase(random)});
        }
    }
    // The value at `seconds`: the tones' sum over twenty, about 0.2 of full scale on average.
    double At(double seconds) const {
        double v = 0;
        for (const Tone& t : tones_) {
            v += std::sin(2 * kPi * t.hz * seconds + t.phase);
        }
        return v / 20;
    }

  private:
    struct Tone {
        double hz;
        double phase;
    };
    std::vector<Tone> tones_;
};

// 16-bit mono PCM of `frames` frames at `rate`.
std::vector<std::uint8_t> ChordPcm(const Chord& chord, std::size_t frames, int rate) {
    std::vector<std::uint8_t> pcm(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const double v = std::clamp(chord.At(static_cast<double>(i) / rate), -1.0, 1.0);
        const auto s = static_cast<std::int16_t>(std::lround(v * 32767));
        pcm[2 * i] = static_cast<std::uint8_t>(s & 0xFF);
        pcm[2 * i + 1] = static_cast<std::uint8_t>((s >> 8) & 0xFF);
    }
    return pcm;
}

// Converts `bytes` handed over in pieces of the given sizes, in turn.
SoundPtr Convert(const PcmLayout& layout, std::span<const std::uint8_t> bytes,
                 const std::vector<std::size_t>& piece_frames) {
    const std::size_t frame_bytes =
        static_cast<std::size_t>(layout.channels) * BytesPerSample(layout.coding);
    PcmResampler resampler(layout, bytes.size() / frame_bytes);
    for (std::size_t at = 0, i = 0; at < bytes.size(); ++i) {
        const std::size_t n =
            std::min(piece_frames[i % piece_frames.size()] * frame_bytes, bytes.size() - at);
        resampler.Put(bytes.subspan(at, n));
        at += n;
    }
    SoundPtr sound;
    EXPECT_TRUE(resampler.Finish(&sound).ok());
    return sound;
}

// Odd piece sizes, each leaving a fraction of an output frame at most rates.
const std::vector<std::size_t> kOddPieces = {1, 7, 331, 4097, 9973, 2, 1500};

// The lag (in output frames) at which the left channel of `out` best matches `ideal` over
// `length` frames from `from`, searched within ±`reach`.
int LagAgainst(std::span<const std::int16_t> out, const std::vector<double>& ideal,
               std::size_t from, std::size_t length, int reach) {
    int best_lag = 0;
    double best = -1e300;
    for (int lag = -reach; lag <= reach; ++lag) {
        double sum = 0;
        for (std::size_t i = from; i < from + length; ++i) {
            const auto j = static_cast<std::ptrdiff_t>(i) + lag;
            if (j >= 0 && static_cast<std::size_t>(j) * 2 < out.size()) {
                sum += out[static_cast<std::size_t>(j) * 2] * ideal[i];
            }
        }
        if (sum > best) {
            best = sum;
            best_lag = lag;
        }
    }
    return best_lag;
}

class RateConversion : public ::testing::TestWithParam<int> {};

TEST_P(RateConversion, ChordInPiecesStaysInPhaseToTheLastFrame) {
    const int rate = GetParam();
    const Chord chord;
    const std::size_t frames = static_cast<std::size_t>(rate) * 5 + 17;
    const SoundPtr sound =
        Convert({SampleCoding::kS16, 1, rate}, ChordPcm(chord, frames, rate), kOddPieces);
    ASSERT_NE(sound, nullptr);
    const auto expected =
        static_cast<std::size_t>(std::llround(static_cast<double>(frames) * kOutputRate / rate));
    ASSERT_EQ(sound->FrameCount(), expected);
    // The chord as an ideal conversion would give it at 44.1 kHz.
    std::vector<double> ideal(expected);
    for (std::size_t i = 0; i < expected; ++i) {
        ideal[i] = chord.At(static_cast<double>(i) / kOutputRate);
    }
    constexpr std::size_t kWindow = 4096;
    EXPECT_EQ(LagAgainst(sound->Samples(), ideal, 2000, kWindow, 400), 0) << "at the start";
    EXPECT_EQ(LagAgainst(sound->Samples(), ideal, expected - kWindow - 200, kWindow, 400), 0)
        << "at the end";
    // The content is there to the end: the last window follows the ideal closely.
    double error = 0;
    double power = 0;
    for (std::size_t i = expected - kWindow - 200; i < expected - 200; ++i) {
        const double d = sound->Samples()[2 * i] / 32767.0 - ideal[i];
        error += d * d;
        power += ideal[i] * ideal[i];
    }
    EXPECT_LT(error, power * 0.001);
}

TEST_P(RateConversion, PiecesOfAnySizeGiveTheSameSamples) {
    const int rate = GetParam();
    const std::vector<std::uint8_t> pcm =
        ChordPcm(Chord(), static_cast<std::size_t>(rate) + 5, rate);
    const PcmLayout layout{SampleCoding::kS16, 1, rate};
    const SoundPtr whole = Convert(layout, pcm, {pcm.size() / 2});
    const SoundPtr pieces = Convert(layout, pcm, kOddPieces);
    ASSERT_EQ(whole->FrameCount(), pieces->FrameCount());
    EXPECT_TRUE(
        std::equal(whole->Samples().begin(), whole->Samples().end(), pieces->Samples().begin()));
}

TEST_P(RateConversion, ClickAtTheLastSourceFrameIsInTheLastOutputFrames) {
    const int rate = GetParam();
    const std::size_t frames = static_cast<std::size_t>(rate) * 2 + 3;
    std::vector<std::uint8_t> pcm(frames * 2, 0);
    pcm[pcm.size() - 1] = 0x70;  // 28,672
    const SoundPtr sound = Convert({SampleCoding::kS16, 1, rate}, pcm, kOddPieces);
    ASSERT_NE(sound, nullptr);
    const auto samples = sound->Samples();
    ASSERT_GT(samples.size(), 64u);
    const auto loudest = [&](std::size_t from, std::size_t to) {
        int peak = 0;
        for (std::size_t i = from; i < to; ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        }
        return peak;
    };
    // In the last 16 frames; and silence long before them.
    EXPECT_GT(loudest(samples.size() - 32, samples.size()), 1000);
    EXPECT_EQ(loudest(0, samples.size() / 2), 0);
}

INSTANTIATE_TEST_SUITE_P(Rates, RateConversion,
                         ::testing::Values(8000, 11025, 22050, 44100, 48000, 96000, 192000),
                         [](const auto& rate) { return std::to_string(rate.param) + "Hz"; });

// One sample of each coding, its 16-bit value, and its bytes.
struct CodedLevel {
    const char* name;
    SampleCoding coding;
    std::vector<std::uint8_t> bytes;
    int level;
};

TEST(PcmConversion, EveryCodingRateAndChannelCountGivesItsLengthAndLevel) {
    const std::vector<CodedLevel> codings = {
        {"u8", SampleCoding::kU8, {0xC0}, 16384},
        {"s16", SampleCoding::kS16, {0xE8, 0x03}, 1000},
        {"s24", SampleCoding::kS24, {0x00, 0xE8, 0x03}, 1000},
        {"s32", SampleCoding::kS32, {0x00, 0x00, 0x18, 0xFC}, -1000},
        {"f32", SampleCoding::kF32, {0x00, 0x00, 0x00, 0x3F}, 16384},
        {"A-law", SampleCoding::kALaw, {0x2A}, -32256},
        {"mu-law", SampleCoding::kMuLaw, {0x80}, 32124},
    };
    for (const CodedLevel& c : codings) {
        for (const int rate : {1000, 8000, 11025, 32000, 44100, 48000, 88200, 176400, 192000}) {
            for (int channels = 1; channels <= 8; ++channels) {
                // a third of a second and a few frames, every sample at the level
                const std::size_t frames = static_cast<std::size_t>(rate) / 3 + 7;
                std::vector<std::uint8_t> pcm;
                for (std::size_t i = 0; i < frames * static_cast<std::size_t>(channels); ++i) {
                    pcm.insert(pcm.end(), c.bytes.begin(), c.bytes.end());
                }
                const std::string name = std::string(c.name) + " at " + std::to_string(rate) +
                                         " Hz, " + std::to_string(channels) + " channels";
                const SoundPtr sound = Convert({c.coding, channels, rate}, pcm, kOddPieces);
                ASSERT_NE(sound, nullptr) << name;
                ASSERT_EQ(sound->FrameCount(),
                          static_cast<std::size_t>(
                              std::llround(static_cast<double>(frames) * kOutputRate / rate)))
                    << name;
                // every channel at one level mixes to that level (SDL's mixes sum to one), and
                // the middle is clear of the edges' ringing
                const std::size_t middle = sound->FrameCount() / 2 * 2;
                EXPECT_NEAR(sound->Samples()[middle], c.level, std::abs(c.level) / 100 + 2) << name;
                EXPECT_NEAR(sound->Samples()[middle + 1], c.level, std::abs(c.level) / 100 + 2)
                    << name;
            }
        }
    }
}

TEST(PcmConversion, NoWholeFrameIsAnEmptySound) {
    SoundPtr sound;
    const std::vector<std::uint8_t> half_frame = {0x01, 0x02, 0x03};  // 16-bit stereo
    ASSERT_TRUE(ResampleToOutput({SampleCoding::kS16, 2, 48000}, half_frame, &sound).ok());
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->FrameCount(), 0u);
}

TEST(PcmConversion, AnOutputThatCannotBeReservedIsRefusedNotEmpty) {
    // room for more frames than any address space holds
    PcmResampler resampler({SampleCoding::kS16, 2, 48000}, std::uint64_t{1} << 60);
    resampler.Put(std::vector<std::uint8_t>(4000, 0));
    SoundPtr sound;
    const Decoded decoded = resampler.Finish(&sound);
    EXPECT_EQ(decoded.status, platform::audio::LoadStatus::kUndecodable);
    EXPECT_EQ(decoded.why, kConversionFailed.why);
    EXPECT_EQ(sound, nullptr);
}

}  // namespace
