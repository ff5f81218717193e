// Damaged and oversized sound files give the same result on both back ends (silent, and
// SDL2_mixer on SDL's dummy driver): sizes that lie are refused, lengths over ten minutes are
// refused (a WAVE file before its samples are converted; OGG and MP3, converted as they are
// decoded, as soon as their decoded frames pass the limit, whatever their headers declare), an
// empty data chunk is an empty sound, every coding of a WAVE file decodes to the same samples
// either way, and OGG and MP3 files load with their length on both, decoded once into an output
// reserved once for the length they declare.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>

#include "audio/compressed_decode.h"
#include "audio/decode_watch.h"
#include "audio/ogg_writer.h"
#include "audio/vorbis_encode.h"
#include "audio/vorbis_writer.h"
#include "platform/audio/output.h"
#include "platform/audio/riff.h"
#include "platform/audio/sound.h"
#include "platform/headless_host.h"

// The replaced operator new and delete below pair malloc with free, which GCC's check cannot see
// through once they are inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {

// The largest single allocation made through operator new while counting is on.
std::atomic<bool> g_counting{false};
std::atomic<std::size_t> g_largest{0};

}  // namespace

void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) {
        std::size_t seen = g_largest.load();
        while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
        }
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace platform;
using namespace platform::audio;

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void PutId(std::vector<std::uint8_t>& out, const char* id) {
    out.insert(out.end(), id, id + 4);
}

// A WAVE file of any format tag: "fmt " (with the extra bytes for tags other than PCM), then
// "data" holding `data` (declared as `data_size` when given).
std::vector<std::uint8_t> Wave(std::uint16_t tag, int channels, int rate, int bits,
                               const std::vector<std::uint8_t>& data,
                               const std::vector<std::uint8_t>& extra = {}) {
    std::vector<std::uint8_t> fmt;
    Put16(fmt, tag);
    Put16(fmt, static_cast<std::uint32_t>(channels));
    Put32(fmt, static_cast<std::uint32_t>(rate));
    Put32(fmt, static_cast<std::uint32_t>(rate * channels * bits / 8));
    Put16(fmt, static_cast<std::uint32_t>(channels * bits / 8));
    Put16(fmt, static_cast<std::uint32_t>(bits));
    if (tag != kWaveFormatPcm) {
        Put16(fmt, static_cast<std::uint32_t>(extra.size()));
        fmt.insert(fmt.end(), extra.begin(), extra.end());
    }
    std::vector<std::uint8_t> out;
    PutId(out, "RIFF");
    Put32(out, static_cast<std::uint32_t>(4 + 8 + fmt.size() + 8 + data.size()));
    PutId(out, "WAVE");
    PutId(out, "fmt ");
    Put32(out, static_cast<std::uint32_t>(fmt.size()));
    out.insert(out.end(), fmt.begin(), fmt.end());
    PutId(out, "data");
    Put32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kALaw = 6;
constexpr std::uint16_t kMuLaw = 7;
constexpr std::uint16_t kExtensible = 0xFFFE;

// The shapes found in the field.
std::vector<std::uint8_t> LyingDataSize() {  // 113 bytes, data size 0xFFFF0008
    std::vector<std::uint8_t> wave =
        Wave(kWaveFormatPcm, 1, 22050, 16, std::vector<std::uint8_t>(69, 0));
    wave[40] = 0x08;
    wave[41] = 0x00;
    wave[42] = 0xFF;
    wave[43] = 0xFF;
    return wave;
}

std::vector<std::uint8_t> WaveInsteadOfRiff() {
    std::vector<std::uint8_t> wave =
        Wave(kWaveFormatPcm, 1, 22050, 16, std::vector<std::uint8_t>(2000, 0));
    std::memcpy(wave.data(), "WAVE", 4);
    return wave;
}

// Layer III frames whose side information and main data are all zero: silence.
std::vector<std::uint8_t> SilentFrames(std::vector<std::uint8_t> header, std::size_t frame_bytes,
                                       int frames) {
    std::vector<std::uint8_t> out;
    for (int i = 0; i < frames; ++i) {
        out.insert(out.end(), header.begin(), header.end());
        out.resize(out.size() + frame_bytes - header.size(), 0);
    }
    return out;
}

std::vector<std::uint8_t> Fixture(const std::string& name) {
    std::ifstream in(std::string(SOUND_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Shape {
    const char* name;
    std::vector<std::uint8_t> bytes;
    LoadStatus expected;
};

class DecodeOnBothBackEnds : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        SetCurrentHost(&host_);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SelectBackend(GetParam());
        ASSERT_EQ(ActiveBackend(), GetParam());
    }
    void TearDown() override {
        CloseOutput();
        SetCurrentHost(nullptr);
    }

    // Decodes with the largest single allocation recorded; compressed files through their
    // decoder, watched.
    LoadStatus Decode(const std::vector<std::uint8_t>& bytes, SoundPtr* sound,
                      DecodeWatch* watch = nullptr) {
        g_largest = 0;
        g_counting = true;
        const LoadStatus status = watch == nullptr ? DecodeSound(bytes, sound)
                                  : IsOgg(bytes)   ? DecodeOggVorbis(bytes, sound, watch).status
                                                   : DecodeMp3(bytes, sound, watch).status;
        g_counting = false;
        return status;
    }

    HeadlessHost host_;
};

TEST_P(DecodeOnBothBackEnds, DamagedAndOverlongFilesAreRefusedBeforeTheirSamplesAreConverted) {
    const std::vector<Shape> shapes = {
        {"data size 0xFFFF0008 in 113 bytes", LyingDataSize(), LoadStatus::kUndecodable},
        {"WAVE where RIFF belongs", WaveInsteadOfRiff(), LoadStatus::kUndecodable},
        // 35 minutes at 1000 Hz in 2 MB
        {"A-law", Wave(kALaw, 1, 1000, 8, std::vector<std::uint8_t>(2u << 20, 0xD5)),
         LoadStatus::kTooLarge},
        // 23 minutes at 1000 Hz in 4 MB
        {"24-bit", Wave(kWaveFormatPcm, 1, 1000, 24, std::vector<std::uint8_t>(4u << 20, 0)),
         LoadStatus::kTooLarge},
        // one frame past ten minutes
        {"16-bit", Wave(kWaveFormatPcm, 1, 1000, 16, std::vector<std::uint8_t>(1200002, 0)),
         LoadStatus::kTooLarge},
        {"ADPCM",
         Wave(2, 1, 22050, 4, std::vector<std::uint8_t>(512, 0), std::vector<std::uint8_t>(32, 0)),
         LoadStatus::kUndecodable},
        {"64-bit float", Wave(kFloat, 1, 22050, 64, std::vector<std::uint8_t>(512, 0)),
         LoadStatus::kUndecodable},
        {"RIFF of another form",
         [] {
             auto w = Wave(kWaveFormatPcm, 1, 22050, 16, std::vector<std::uint8_t>(64, 0));
             std::memcpy(w.data() + 8, "AVI ", 4);
             return w;
         }(),
         LoadStatus::kUndecodable},
        {"MP3 tag and nothing else",
         {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0},
         LoadStatus::kUndecodable},
        // FLAC is not ours to decode, valid (SDL2_mixer would read this one) or damaged
        {"valid FLAC", Fixture("saw_8khz.flac"), LoadStatus::kUndecodable},
        {"damaged FLAC",
         [] {
             std::vector<std::uint8_t> f(64, 0);
             std::memcpy(f.data(), "fLaC", 4);
             return f;
         }(),
         LoadStatus::kUndecodable},
        {"Ogg page holding no Vorbis stream",
         [] {
             std::vector<std::uint8_t> f(64, 0);
             std::memcpy(f.data(), "OggS", 4);
             return f;
         }(),
         LoadStatus::kUndecodable},
        // layer II, a reserved MPEG version, a free-format bitrate, a reserved rate
        {"MPEG-1 layer II", SilentFrames({0xFF, 0xFD, 0x90, 0xC0}, 417, 8),
         LoadStatus::kUndecodable},
        {"reserved version", SilentFrames({0xFF, 0xEB, 0x90, 0xC0}, 417, 8),
         LoadStatus::kUndecodable},
        {"free format", SilentFrames({0xFF, 0xFB, 0x00, 0xC0}, 417, 8), LoadStatus::kUndecodable},
        {"reserved rate", SilentFrames({0xFF, 0xFB, 0x9C, 0xC0}, 417, 8), LoadStatus::kUndecodable},
    };
    for (const Shape& shape : shapes) {
        SoundPtr sound;
        EXPECT_EQ(Decode(shape.bytes, &sound), shape.expected) << shape.name;
        EXPECT_EQ(sound, nullptr) << shape.name;
        EXPECT_LT(g_largest.load(), std::size_t{1} << 20) << shape.name;
    }
}

TEST_P(DecodeOnBothBackEnds, EmptyDataChunkIsAnEmptySound) {
    for (const int bits : {8, 16, 24, 32}) {
        SoundPtr sound;
        ASSERT_EQ(Decode(Wave(kWaveFormatPcm, 2, 22050, bits, {}), &sound), LoadStatus::kOk)
            << bits;
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->FrameCount(), 0u) << bits;
    }
}

TEST_P(DecodeOnBothBackEnds, LongSoundLoadsWithOneOutputAllocation) {
    SoundPtr sound;
    const std::vector<std::uint8_t> pcm(std::size_t{kOutputRate} * 60, 0x80);
    ASSERT_EQ(Decode(Wave(kWaveFormatPcm, 1, kOutputRate, 8, pcm), &sound), LoadStatus::kOk);
    EXPECT_EQ(sound->FrameCount(), std::size_t{kOutputRate} * 60);
    // the samples themselves, and nothing as large beside them
    EXPECT_EQ(g_largest.load(), sound->Samples().size_bytes());
}

struct Coding {
    const char* name;
    std::uint16_t tag;
    int bits;
    std::vector<std::uint8_t> sample;  // one mono sample, repeated
    int expected;                      // as a 16-bit sample
    std::vector<std::uint8_t> extra = {};
};

std::vector<std::uint8_t> ExtensibleExtra(std::uint16_t sub_tag) {
    std::vector<std::uint8_t> extra = {16, 0, 4, 0, 0, 0};
    Put16(extra, sub_tag);
    const std::uint8_t tail[] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    extra.insert(extra.end(), std::begin(tail), std::end(tail));
    return extra;
}

TEST_P(DecodeOnBothBackEnds, EveryCodingGivesItsSixteenBitValue) {
    const std::vector<Coding> codings = {
        {"unsigned 8-bit", kWaveFormatPcm, 8, {0xC0}, 16384},
        {"16-bit", kWaveFormatPcm, 16, {0xE8, 0x03}, 1000},
        {"24-bit", kWaveFormatPcm, 24, {0x7F, 0xE8, 0x03}, 1000},
        {"32-bit", kWaveFormatPcm, 32, {0x00, 0x00, 0x18, 0xFC}, -1000},
        {"float", kFloat, 32, {0x00, 0x00, 0x00, 0x3F}, 16384},                  // 0.5
        {"float over full scale", kFloat, 32, {0x00, 0x00, 0x00, 0x40}, 32767},  // 2.0
        {"float NaN", kFloat, 32, {0x00, 0x00, 0xC0, 0x7F}, 0},
        {"A-law smallest", kALaw, 8, {0xD5}, 8},
        {"A-law largest negative", kALaw, 8, {0x2A}, -32256},
        {"mu-law largest", kMuLaw, 8, {0x80}, 32124},
        {"mu-law zero", kMuLaw, 8, {0xFF}, 0},
        {"extensible 16-bit", kExtensible, 16, {0xE8, 0x03}, 1000, ExtensibleExtra(1)},
        {"extensible A-law", kExtensible, 8, {0xD5}, 8, ExtensibleExtra(kALaw)},
    };
    for (const Coding& c : codings) {
        std::vector<std::uint8_t> data;
        for (int i = 0; i < 4410; ++i) {
            data.insert(data.end(), c.sample.begin(), c.sample.end());
        }
        SoundPtr sound;
        ASSERT_EQ(Decode(Wave(c.tag, 1, kOutputRate, c.bits, data, c.extra), &sound),
                  LoadStatus::kOk)
            << c.name;
        ASSERT_EQ(sound->FrameCount(), 4410u) << c.name;
        const auto s = sound->Samples();
        EXPECT_NEAR(s[2000], c.expected, 2) << c.name;  // left
        EXPECT_NEAR(s[2001], c.expected, 2) << c.name;  // right
    }
}

TEST_P(DecodeOnBothBackEnds, ExtensibleRecordWithAForeignSubFormatIsRefused) {
    std::vector<std::uint8_t> extra = ExtensibleExtra(1);
    extra.back() ^= 1;
    SoundPtr sound;
    EXPECT_EQ(
        Decode(Wave(kExtensible, 1, 22050, 16, std::vector<std::uint8_t>(64, 0), extra), &sound),
        LoadStatus::kUndecodable);
}

TEST_P(DecodeOnBothBackEnds, CompressedFilesLoadWithTheirLength) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::vector<std::uint8_t> starts_with;
        double seconds;
        bool tone;  // a 440 Hz sine at about a quarter of full scale
    };
    // lame's files carry the encoder delay and padding, which only the MPEG-1 one announces in
    // a header that is large enough for it.
    const std::vector<Case> cases = {
        {"MPEG-1 layer III", Fixture("tone_1s_mpeg1.mp3"), {0xFF, 0xFB}, 1.0, true},
        {"MPEG-2 without a tag", Fixture("tone_1s_mpeg2.mp3"), {0xFF, 0xF3}, 1.07, true},
        {"MPEG-2 with a tag", Fixture("tone_1s_mpeg2_id3.mp3"), {'I', 'D', '3'}, 1.07, true},
        {"MPEG-2.5 without a tag", Fixture("tone_1s_mpeg25.mp3"), {0xFF, 0xE3}, 1.2, true},
        {"MPEG-1 frames of silence",
         SilentFrames({0xFF, 0xFB, 0x90, 0xC0}, 417, 40),
         {0xFF, 0xFB},
         40 * 1152 / 44100.0,
         false},
        {"OGG Vorbis", Fixture("silence_120s_8khz.ogg"), {'O', 'g', 'g', 'S'}, 120.0, false},
        {"OGG Vorbis from libvorbisenc, 48 kHz stereo",
         audio_test::EncodeVorbisTone(2, 48000, 1.0, 0.4f),
         {'O', 'g', 'g', 'S'},
         1.0,
         true},
        {"OGG Vorbis from libvorbisenc, 11.025 kHz mono",
         audio_test::EncodeVorbisTone(1, 11025, 1.5, 0.0f),
         {'O', 'g', 'g', 'S'},
         1.5,
         true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(std::equal(c.starts_with.begin(), c.starts_with.end(), c.bytes.begin()))
            << c.name;
        SoundPtr sound;
        ASSERT_EQ(Decode(c.bytes, &sound), LoadStatus::kOk) << c.name;
        EXPECT_NEAR(sound->Seconds(), c.seconds, 0.05) << c.name;
        const auto samples = sound->Samples();
        const int peak =
            samples.empty() ? 0 : std::abs(*std::max_element(samples.begin(), samples.end()));
        if (c.tone) {
            EXPECT_NEAR(peak, 8000, 1500) << c.name;
        } else {
            EXPECT_EQ(peak, 0) << c.name;
        }
    }
}

// The ten-minute limit in frames at a stream's own rate.
std::uint64_t LimitAt(int rate) {
    return std::uint64_t{600} * static_cast<std::uint64_t>(rate);
}

// The 120 s OGG made to lie: its rate set to 1000 Hz (16 minutes once decoded) and every granule
// position capped at 1000, so that it declares one second.
std::vector<std::uint8_t> LyingOgg() {
    std::vector<std::uint8_t> ogg = Fixture("silence_120s_8khz.ogg");
    for (std::size_t at = 0; at + 27 <= ogg.size();) {
        std::uint8_t* page = ogg.data() + at;
        const std::size_t segments = page[26];
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) {
            body += page[27 + i];
        }
        std::uint8_t* granule = page + 6;
        if (granule[7] < 0x80) {  // -1: no packet ends on the page
            std::uint64_t g = 0;
            for (int i = 7; i >= 0; --i) {
                g = (g << 8) | granule[i];
            }
            g = std::min<std::uint64_t>(g, 1000);
            for (int i = 0; i < 8; ++i) {
                granule[i] = static_cast<std::uint8_t>(g >> (8 * i));
            }
        }
        if (at == 0) {
            const std::uint32_t rate = 1000;  // the identification header's rate
            std::memcpy(page + 27 + segments + 12, &rate, 4);
        }
        audio_test::SetOggChecksum(page, 27 + segments + body);
        at += 27 + segments + body;
    }
    return ogg;
}

// MPEG-2.5 layer III at 8 kHz mono: a 64 kbit/s frame holding a Xing header that declares
// `declared` frames, then `frames` silent 8 kbit/s frames of 576 samples each.
std::vector<std::uint8_t> Mp3WithXing(int frames, std::uint32_t declared) {
    std::vector<std::uint8_t> mp3(576, 0);
    const std::uint8_t header[] = {0xFF, 0xE3, 0x88, 0xC4};
    std::copy(std::begin(header), std::end(header), mp3.begin());
    const std::uint8_t xing[] = {'X',
                                 'i',
                                 'n',
                                 'g',
                                 0,
                                 0,
                                 0,
                                 1,
                                 static_cast<std::uint8_t>(declared >> 24),
                                 static_cast<std::uint8_t>(declared >> 16),
                                 static_cast<std::uint8_t>(declared >> 8),
                                 static_cast<std::uint8_t>(declared)};
    std::copy(std::begin(xing), std::end(xing), mp3.begin() + 4 + 9);  // after the side info
    const std::vector<std::uint8_t> silence = SilentFrames({0xFF, 0xE3, 0x18, 0xC4}, 72, frames);
    mp3.insert(mp3.end(), silence.begin(), silence.end());
    return mp3;
}

std::vector<std::uint8_t> LyingMp3(int frames) {
    return Mp3WithXing(frames, 10);
}

// Bytes of ten minutes of output.
constexpr std::size_t kTenMinutesBytes = kOutputRate * std::size_t{600} * kOutputChannels * 2;

TEST_P(DecodeOnBothBackEnds, LyingLengthIsRefusedAsSoonAsTheDecodePassesTheLimit) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int rate;
        std::uint64_t real_frames;
    };
    const std::vector<Case> cases = {
        {"OGG declaring 1 s, 16 minutes at 1000 Hz", LyingOgg(), 1000, 960000},
        {"MP3 declaring 10 frames, 17 minutes at 8 kHz", LyingMp3(14000), 8000, 14000 * 576},
    };
    for (const Case& c : cases) {
        ASSERT_GT(c.real_frames, LimitAt(c.rate) * 3 / 2) << c.name;
        SoundPtr sound;
        audio_test::DecodeRecord watch;
        EXPECT_EQ(Decode(c.bytes, &sound, &watch), LoadStatus::kTooLarge) << c.name;
        const std::uint64_t decoded = watch.frames;
        EXPECT_EQ(sound, nullptr) << c.name;
        // the decode went past the limit, and stopped within one percent of it
        EXPECT_GT(decoded, LimitAt(c.rate)) << c.name;
        EXPECT_LT(decoded, LimitAt(c.rate) * 101 / 100) << c.name;
        // converted as it was decoded: never more than ten minutes of output
        EXPECT_LE(g_largest.load(), kTenMinutesBytes) << c.name;
    }
}

TEST_P(DecodeOnBothBackEnds, CompressedSoundAtTheLimitLoads) {
    // 8333 frames of 576 samples at 8 kHz: 599.98 s, less the decoder's delay of 529 samples
    SoundPtr sound;
    ASSERT_EQ(Decode(Mp3WithXing(8333, 8333), &sound), LoadStatus::kOk);
    EXPECT_NEAR(sound->Seconds(), (8333 * 576 - 529) / 8000.0, 0.01);
    // the samples themselves, reserved once for the declared length
    EXPECT_EQ(g_largest.load(), sound->Samples().size_bytes());
}

TEST_P(DecodeOnBothBackEnds, HonestCompressedSoundIsDecodedOnceIntoOneReserve) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int rate;
        double seconds;
    };
    const std::vector<Case> cases = {
        {"OGG, 44.1 kHz stereo", audio_test::EncodeVorbisTone(2, 44100, 30.0, 0.2f), 44100, 30.0},
        {"OGG, 48 kHz stereo", audio_test::EncodeVorbisTone(2, 48000, 30.0, 0.2f), 48000, 30.0},
        {"MP3 declaring its length", Mp3WithXing(3000, 3000), 8000, (3000 * 576 - 529) / 8000.0},
    };
    for (const Case& c : cases) {
        SoundPtr sound;
        audio_test::DecodeRecord watch;
        ASSERT_EQ(Decode(c.bytes, &sound, &watch), LoadStatus::kOk) << c.name;
        EXPECT_NEAR(sound->Seconds(), c.seconds, 0.01) << c.name;
        // decoded once: the frames the stream holds, no more
        EXPECT_NEAR(static_cast<double>(watch.frames) / c.rate, c.seconds, 0.01) << c.name;
        // the samples themselves, reserved once for the declared length
        EXPECT_EQ(g_largest.load(), sound->Samples().size_bytes()) << c.name;
    }
}

TEST_P(DecodeOnBothBackEnds, CompressedSoundLongerThanDeclaredGrowsByHalves) {
    // declares 10 frames, holds 5000: 6 minutes
    SoundPtr sound;
    ASSERT_EQ(Decode(LyingMp3(5000), &sound), LoadStatus::kOk);
    EXPECT_NEAR(sound->Seconds(), (5000 * 576 - 529) / 8000.0, 0.01);
    // the output grew by half at a time and was trimmed: never twice its length
    EXPECT_GE(g_largest.load(), sound->Samples().size_bytes());
    EXPECT_LE(g_largest.load(), sound->Samples().size_bytes() * 3 / 2 + 8192);
}

TEST_P(DecodeOnBothBackEnds, CompressedSoundShorterThanDeclaredIsTrimmed) {
    // 400 blocks of 1024 frames at 8 kHz, 51 s, whose last page declares a day
    std::vector<std::uint8_t> ogg = audio_test::VorbisStream(audio_test::VorbisSetupShape{}, 400);
    std::size_t last = 0;
    for (std::size_t at = 0; at + 4 <= ogg.size(); ++at) {
        if (std::memcmp(ogg.data() + at, "OggS", 4) == 0) {
            last = at;
        }
    }
    const std::uint64_t day = 86400ull * 8000;
    for (int i = 0; i < 8; ++i) {
        ogg[last + 6 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(day >> (8 * i));
    }
    audio_test::SetOggChecksum(ogg.data() + last, ogg.size() - last);
    SoundPtr sound;
    ASSERT_EQ(Decode(ogg, &sound), LoadStatus::kOk);
    EXPECT_NEAR(sound->Seconds(), 399 * 1024 / 8000.0, 0.001);
    // reserved for ten minutes at most, and trimmed to the sound's length
    EXPECT_LE(g_largest.load(), kTenMinutesBytes);
    EXPECT_LT(malloc_usable_size(const_cast<std::int16_t*>(sound->Samples().data())),
              sound->Samples().size_bytes() + 4096);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, DecodeOnBothBackEnds,
                         ::testing::Values(Backend::kSilent, Backend::kSdl),
                         [](const auto& backend) {
                             return backend.param == Backend::kSdl ? "Sdl" : "Silent";
                         });

// LoadSoundFile on files on disk: what is there decides the result, and a file is refused
// before it is read when it is over the size bound or cannot be read at once (a FIFO with no
// writer must not hold the load up).
class SoundFileOnDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        SetCurrentHost(&host_);
        SelectBackend(Backend::kSilent);
        char dir[] = "/tmp/sound_file_testXXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        CloseOutput();
        SetCurrentHost(nullptr);
    }

    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = dir_ + "/" + name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    HeadlessHost host_;
    std::string dir_;
};

TEST_F(SoundFileOnDisk, EachKindOfFileGivesItsResult) {
    struct Case {
        const char* name;
        std::string path;
        LoadStatus expected;
        double seconds = 0;
    };
    const std::string fifo = dir_ + "/fifo.wav";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(dir_ + "/folder.wav");
    // "RIFF" and then a hole up to one byte past the bound: nothing of it is on the disk
    const std::string sparse = Write("sparse.wav", {'R', 'I', 'F', 'F'});
    std::filesystem::resize_file(sparse, kMaxSoundFileBytes + 1);
    const std::vector<Case> cases = {
        {"missing", dir_ + "/none.wav", LoadStatus::kMissing},
        {"a folder", dir_ + "/folder.wav", LoadStatus::kUnreadable},
        {"a FIFO", fifo, LoadStatus::kUnreadable},
        {"a sparse file over the bound", sparse, LoadStatus::kTooLarge},
        {"WAV",
         Write("tone.wav", Wave(kWaveFormatPcm, 1, 22050, 16, std::vector<std::uint8_t>(44100))),
         LoadStatus::kOk, 1.0},
        {"OGG", Write("silence.ogg", Fixture("silence_120s_8khz.ogg")), LoadStatus::kOk, 120.0},
        {"MP3", Write("tone.mp3", Fixture("tone_1s_mpeg2.mp3")), LoadStatus::kOk, 1.07},
    };
    for (const Case& c : cases) {
        SoundPtr sound;
        g_largest = 0;
        g_counting = true;
        const LoadStatus status = LoadSoundFile(c.path, &sound);
        g_counting = false;
        EXPECT_EQ(status, c.expected) << c.name;
        if (c.expected != LoadStatus::kOk) {
            EXPECT_EQ(sound, nullptr) << c.name;
            EXPECT_LT(g_largest.load(), std::size_t{1} << 20) << c.name;  // nothing was read
        } else if (sound != nullptr) {
            EXPECT_NEAR(sound->Seconds(), c.seconds, 0.05) << c.name;
        }
    }
}

}  // namespace
