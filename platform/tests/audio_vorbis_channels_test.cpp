// Vorbis orders 3, 5, 6, 7 and 8 channels front left, centre, front right, ..., LFE last; our
// reader hands its frames on in WAVE order, so that an OGG plays as the same WAV does: each
// channel of a stream with a tone of its own comes out at the WAVE position of its name, and the
// stereo made of a multichannel OGG holds each tone at the levels the same WAV's stereo does.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "audio/silent_output.h"
#include "audio/vorbis_encode.h"
#include "audio/vorbis_reader.h"
#include "platform/audio/output.h"
#include "platform/audio/riff.h"
#include "platform/audio/sound.h"
#include "platform/headless_host.h"

namespace {

using namespace platform;
using namespace platform::audio;

// The output rate: the stereo made of each file is the channels' mix alone.
constexpr int kRate = kOutputRate;
constexpr double kSeconds = 1.0;

// Each channel count's channels, in Vorbis's order and in WAVE's (the default channel masks).
const std::vector<std::vector<std::string_view>> kVorbisNames = {
    {},
    {"M"},
    {"L", "R"},
    {"L", "C", "R"},
    {"L", "R", "BL", "BR"},
    {"L", "C", "R", "BL", "BR"},
    {"L", "C", "R", "BL", "BR", "LFE"},
    {"L", "C", "R", "SL", "SR", "BC", "LFE"},
    {"L", "C", "R", "SL", "SR", "BL", "BR", "LFE"},
};
const std::vector<std::vector<std::string_view>> kWaveNames = {
    {},
    {"M"},
    {"L", "R"},
    {"L", "R", "C"},
    {"L", "R", "BL", "BR"},
    {"L", "R", "C", "BL", "BR"},
    {"L", "R", "C", "LFE", "BL", "BR"},
    {"L", "R", "C", "LFE", "BC", "SL", "SR"},
    {"L", "R", "C", "LFE", "BL", "BR", "SL", "SR"},
};

// The tone of the channel named `name`: the LFE's low, the others apart from each other.
double ToneOf(std::string_view name) {
    const std::vector<std::string_view> names = {"M",  "L",  "R",  "C",  "BL",
                                                 "BR", "SL", "SR", "BC", "LFE"};
    const auto at =
        static_cast<double>(std::find(names.begin(), names.end(), name) - names.begin());
    return name == "LFE" ? 70 : 300 + 150 * at;
}

// The amplitude of `hz` in one channel of interleaved 16-bit samples (Goertzel).
double Level(const std::vector<std::int16_t>& samples, int channels, int channel, double hz,
             int rate) {
    const double w = 2 * M_PI * hz / rate;
    double s1 = 0;
    double s2 = 0;
    std::size_t n = 0;
    for (std::size_t i = static_cast<std::size_t>(channel); i < samples.size();
         i += static_cast<std::size_t>(channels), ++n) {
        const double s = samples[i] / 32768.0 + 2 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return 2 * std::sqrt(s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2) / static_cast<double>(n);
}

// The sample of a channel named `name` at `frame`.
float Sample(std::string_view name, long frame) {
    return 0.2f * static_cast<float>(std::sin(2 * M_PI * ToneOf(name) * frame / kRate));
}

std::vector<std::uint8_t> VorbisTones(int channels) {
    const auto& names = kVorbisNames[static_cast<std::size_t>(channels)];
    return audio_test::EncodeVorbis(
        channels, kRate, static_cast<long>(kSeconds * kRate), 0.6f,
        [&](long frame, int c) { return Sample(names[static_cast<std::size_t>(c)], frame); });
}

std::vector<std::uint8_t> WaveTones(int channels) {
    const auto& names = kWaveNames[static_cast<std::size_t>(channels)];
    std::vector<std::uint8_t> pcm;
    for (long frame = 0; frame < static_cast<long>(kSeconds * kRate); ++frame) {
        for (const std::string_view name : names) {
            const auto s = static_cast<std::int16_t>(std::lround(Sample(name, frame) * 32767));
            pcm.push_back(static_cast<std::uint8_t>(s & 0xFF));
            pcm.push_back(static_cast<std::uint8_t>((s >> 8) & 0xFF));
        }
    }
    return EncodeWaveFile(channels, kRate, 16, pcm);
}

TEST(VorbisChannels, EachChannelComesOutAtItsWavePosition) {
    for (int channels = 1; channels <= 8; ++channels) {
        const std::vector<std::uint8_t> file = VorbisTones(channels);
        OggVorbisReader reader(file, nullptr);
        PcmLayout layout;
        ASSERT_TRUE(reader.Open(&layout).ok()) << channels;
        std::vector<std::int16_t> samples;
        std::span<const std::uint8_t> piece;
        while (reader.Next(&piece) == Piece::kData) {
            for (std::size_t i = 0; i + 1 < piece.size(); i += 2) {
                samples.push_back(static_cast<std::int16_t>(piece[i] | piece[i + 1] << 8));
            }
        }
        const auto& wave = kWaveNames[static_cast<std::size_t>(channels)];
        for (int position = 0; position < channels; ++position) {
            const std::string_view name = wave[static_cast<std::size_t>(position)];
            const std::string where = std::to_string(channels) + " channels, " + std::string(name);
            // its own tone at its level (the encoder codes an LFE coarsely), and no other
            // channel's
            EXPECT_NEAR(Level(samples, channels, position, ToneOf(name), kRate), 0.2, 0.06)
                << where << " at " << ToneOf(name) << " Hz";
            for (const std::string_view other : wave) {
                if (other != name) {
                    EXPECT_LT(Level(samples, channels, position, ToneOf(other), kRate), 0.02)
                        << where << " holds " << other;
                }
            }
        }
    }
}

class VorbisChannelsDecode : public audio_test::SilentOutput {};

std::vector<std::int16_t> Stereo(const std::vector<std::uint8_t>& file) {
    SoundPtr sound;
    EXPECT_EQ(DecodeSound(file, &sound), LoadStatus::kOk);
    if (sound == nullptr) {
        return {};
    }
    const auto samples = sound->Samples();
    return {samples.begin(), samples.end()};
}

TEST_F(VorbisChannelsDecode, AnOggPlaysAsTheSameWavDoes) {
    for (int channels = 3; channels <= 8; ++channels) {
        const std::vector<std::int16_t> ogg = Stereo(VorbisTones(channels));
        const std::vector<std::int16_t> wav = Stereo(WaveTones(channels));
        for (const std::string_view name : kWaveNames[static_cast<std::size_t>(channels)]) {
            for (int side = 0; side < 2; ++side) {
                const double hz = ToneOf(name);
                const double from_wav = Level(wav, 2, side, hz, kOutputRate);
                EXPECT_NEAR(Level(ogg, 2, side, hz, kOutputRate), from_wav, 0.1 * from_wav + 0.003)
                    << channels << " channels, " << name << (side == 0 ? " left" : " right");
            }
        }
    }
}

}  // namespace
