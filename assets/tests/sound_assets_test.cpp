// Telvo's sound files and the music tests' loop: valid PCM WAV files of the right lengths,
// unclipped, with ends that meet silence so that restarts and loops do not click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/registry.h"
#include "assets/sound.h"
#include "platform/audio/riff.h"

namespace assets {
namespace {

struct Expected {
    const char* path;
    double seconds;
};

std::vector<std::int16_t> Samples(const platform::audio::WaveFile& wave) {
    std::vector<std::int16_t> out(wave.data.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<std::int16_t>(wave.data[2 * i] | (wave.data[2 * i + 1] << 8));
    }
    return out;
}

const AssetEntry* Find(const std::string& game, const std::string& path) {
    for (const AssetEntry& e : RegisteredAssets()) {
        if (e.game == game && e.path == path) {
            return &e;
        }
    }
    return nullptr;
}

class SoundFile : public ::testing::TestWithParam<Expected> {};

TEST_P(SoundFile, IsAnUnclippedFadedWaveOfItsLength) {
    const AssetEntry* entry =
        Find(GetParam().path[0] == 'l' ? "audio-test" : "telvo", GetParam().path);
    ASSERT_NE(entry, nullptr);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(BuildAssetBytes(*entry, &bytes));
    std::vector<std::uint8_t> again;
    ASSERT_TRUE(BuildAssetBytes(*entry, &again));
    EXPECT_EQ(bytes, again);  // the same file on every run

    const auto wave = platform::audio::ReadWaveFile(bytes);
    ASSERT_TRUE(wave.has_value());
    EXPECT_EQ(wave->format.format_tag, platform::audio::kWaveFormatPcm);
    EXPECT_EQ(wave->format.channels, 1);
    EXPECT_EQ(wave->format.samples_per_second, 22050u);
    EXPECT_EQ(wave->format.bits_per_sample, 16);
    EXPECT_EQ(wave->format.block_align, 2);

    const std::vector<std::int16_t> s = Samples(*wave);
    EXPECT_EQ(s.size(), static_cast<std::size_t>(std::lround(GetParam().seconds * 22050)));
    int peak = 0;
    for (std::int16_t v : s) {
        peak = std::max(peak, std::abs(int{v}));
    }
    EXPECT_LE(20 * std::log10(peak / 32768.0), -3.0);
    EXPECT_GE(peak, 16000);  // loud enough to be heard, far from silence
    EXPECT_EQ(s.front(), 0);
    EXPECT_EQ(s.back(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Telvo, SoundFile,
    ::testing::Values(Expected{"menu03.wav", 0.06}, Expected{"start.wav", 0.7},
                      Expected{"WAV_Boss.wav", 2.0}, Expected{"WAV_Bullet00.wav", 0.08},
                      Expected{"WAV_Laser01.wav", 0.25}, Expected{"WAV_Halberd.wav", 0.3},
                      Expected{"WAV_Hit.wav", 0.3}, Expected{"WAV_Katana.wav", 0.25},
                      Expected{"WAV_Machine00.wav", 1.0}, Expected{"WAV_Machine01.wav", 1.5},
                      Expected{"WAV_Spear.wav", 0.2}, Expected{"loop120.wav", 4.0}),
    [](const auto& param_info) {
        std::string name = param_info.param.path;
        std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
        return name;
    });

TEST(SoundFiles, TelvoHasExactlyItsElevenSounds) {
    int sounds = 0;
    for (const AssetEntry& e : AssetsOfGame("telvo")) {
        sounds += e.path.ends_with(".wav") ? 1 : 0;
    }
    EXPECT_EQ(sounds, 11);
}

TEST(SoundFiles, LoopSeamIsNoSteeperThanThePiece) {
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(BuildAssetBytes(*Find("audio-test", "loop120.wav"), &bytes));
    const std::vector<std::int16_t> s = Samples(*platform::audio::ReadWaveFile(bytes));
    ASSERT_EQ(s.size() % (22050 * 2), 0u);  // whole bars of two seconds
    int steepest = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        steepest = std::max(steepest, std::abs(s[i] - s[i - 1]));
    }
    // Played as a loop the last sample meets the first: across that seam and within a
    // millisecond either side, the steps stay far below the piece's steepest one.
    std::vector<std::int16_t> seam(s.end() - 22, s.end());
    seam.insert(seam.end(), s.begin(), s.begin() + 22);
    for (std::size_t i = 1; i < seam.size(); ++i) {
        EXPECT_LE(std::abs(seam[i] - seam[i - 1]), steepest / 8) << "at seam sample " << i;
    }
}

}  // namespace
}  // namespace assets
