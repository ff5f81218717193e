// Damaged and oversized sound files give the same result on both back ends (silent, and
// SDL2_mixer on SDL's dummy driver), each refusal in the words of its rule: sizes that lie are
// refused, lengths over ten minutes are refused (a WAVE file before its samples are converted;
// OGG and MP3, converted as they are decoded, as soon as their decoded frames pass the limit,
// whatever their headers declare), an empty data chunk is an empty sound and headers with no
// audio are not a sound, every coding of a WAVE file decodes to the same samples either way, a
// WAVE file's chunks are walked without being kept, and OGG and MP3 files load with their length
// on both, decoded once and written in place: whatever length a stream declares, memory rises by
// its output and no more.
#include <gtest/gtest.h>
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
#include "audio/mp3_frames.h"
#include "audio/ogg_page_edit.h"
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
using audio_test::SilentMp3Frames;

// A kB field of /proc/self/status ("VmRSS", "VmHWM"), in bytes.
std::size_t StatusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stoul(line.substr(field.size() + 1)) * 1024;
        }
    }
    return 0;
}

// Starts the resident peak (VmHWM) again from the memory resident now.
void ResetResidentPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Address space this process may read or write (/proc/self/maps), leaving out reservations
// that no one may touch yet (an allocator's arena for a new thread).
std::size_t AccessibleBytes() {
    std::ifstream maps("/proc/self/maps");
    std::size_t bytes = 0;
    for (std::string line; std::getline(maps, line);) {
        const std::size_t dash = line.find('-');
        const std::size_t space = line.find(' ');
        if (line.compare(space + 1, 3, "---") != 0) {
            bytes += std::stoull(line.substr(dash + 1, space - dash - 1), nullptr, 16) -
                     std::stoull(line.substr(0, dash), nullptr, 16);
        }
    }
    return bytes;
}

// Resident memory is the process's own, unless ThreadSanitizer shadows every byte written: its
// peak is then no measure of the decoder's.
#if defined(__SANITIZE_THREAD__)
constexpr bool kResidentIsOurs = false;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool kResidentIsOurs = false;
#else
constexpr bool kResidentIsOurs = true;
#endif
#else
constexpr bool kResidentIsOurs = true;
#endif

// What a decode may hold beside its output and the file: the decoder's and converters' working
// set, and the allocator's own.
constexpr std::size_t kWorkingSet = std::size_t{16} << 20;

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

// `wave` with `chunks` more chunks of `body` bytes each ("junk") put before its "fmt ", or after
// its "data" when `after` (the RIFF size grown to hold them).
std::vector<std::uint8_t> WithChunks(std::vector<std::uint8_t> wave, std::size_t chunks,
                                     std::uint32_t body, bool after = false) {
    const std::size_t step = 8 + std::size_t{body};
    std::vector<std::uint8_t> junk(chunks * step, 0);
    for (std::size_t at = 0; at < junk.size(); at += step) {
        std::memcpy(junk.data() + at, "junk", 4);
        std::memcpy(junk.data() + at + 4, &body, 4);  // little-endian, as RIFF sizes are
    }
    wave.insert(after ? wave.end() : wave.begin() + 12, junk.begin(), junk.end());
    const auto riff_size = static_cast<std::uint32_t>(wave.size() - 8);
    std::memcpy(wave.data() + 4, &riff_size, 4);
    return wave;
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
    const std::vector<std::uint8_t> silence = SilentMp3Frames({0xFF, 0xE3, 0x18, 0xC4}, 72, frames);
    mp3.insert(mp3.end(), silence.begin(), silence.end());
    return mp3;
}

std::vector<std::uint8_t> Fixture(const std::string& name) {
    std::ifstream in(std::string(SOUND_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Shape {
    const char* name;
    std::vector<std::uint8_t> bytes;
    Decoded expected;  // the status and the words of the failure line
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

    // Decodes with the largest single allocation and the rise of resident memory at its peak
    // recorded; compressed files through their decoder, watched.
    LoadStatus Decode(const std::vector<std::uint8_t>& bytes, SoundPtr* sound,
                      DecodeWatch* watch = nullptr) {
        ResetResidentPeak();
        const std::size_t resident = StatusBytes("VmRSS");
        const std::size_t mapped = AccessibleBytes();
        g_largest = 0;
        g_counting = true;
        const Decoded decoded = watch == nullptr ? Decoded{DecodeSound(bytes, sound, &why_), {}}
                                : IsOgg(bytes)   ? DecodeOggVorbis(bytes, sound, watch)
                                                 : DecodeMp3(bytes, sound, watch);
        g_counting = false;
        peak_rise_ = StatusBytes("VmHWM") - resident;
        mapped_rise_ = AccessibleBytes() - mapped;
        if (watch != nullptr) {
            why_ = decoded.why;
        }
        return decoded.status;
    }

    // Resident memory rose by `bytes` and a working set at most in the last decode.
    void ExpectPeakWithin(std::size_t bytes, const std::string& name) const {
        if (kResidentIsOurs) {
            EXPECT_LE(peak_rise_, bytes + kWorkingSet) << name;
        }
    }

    // The last decode wrote its output in place: no allocation near the output's size beside
    // it (never copied), resident memory rose by the output and a working set at most, and the
    // room reserved past the sound's length was given back.
    void ExpectWrittenInPlace(const Sound& sound, const std::string& name) const {
        EXPECT_LT(g_largest.load(), std::size_t{1} << 20) << name;
        ExpectPeakWithin(sound.Samples().size_bytes(), name);
        EXPECT_LE(mapped_rise_, sound.Samples().size_bytes() + kWorkingSet) << name;
    }

    HeadlessHost host_;
    std::string_view why_;
    std::size_t peak_rise_ = 0;
    std::size_t mapped_rise_ = 0;  // address space held after the decode, beside what was before
};

TEST_P(DecodeOnBothBackEnds, DamagedAndOverlongFilesAreRefusedBeforeTheirSamplesAreConverted) {
    const std::vector<Shape> shapes = {
        {"data size 0xFFFF0008 in 113 bytes", LyingDataSize(), kNotDecodable},
        {"WAVE where RIFF belongs", WaveInsteadOfRiff(), kNotDecodable},
        // a chunk after "data" whose size runs 8 bytes past the end of the file
        {"a lying size after the data",
         [] {
             auto w = WithChunks(Wave(kWaveFormatPcm, 1, 22050, 16, std::vector<std::uint8_t>(64)),
                                 1, 16, true);
             const std::uint32_t past_the_end = 24;
             std::memcpy(w.data() + w.size() - 20, &past_the_end, 4);
             return w;
         }(),
         kNotDecodable},
        // 35 minutes at 1000 Hz in 2 MB
        {"A-law", Wave(kALaw, 1, 1000, 8, std::vector<std::uint8_t>(2u << 20, 0xD5)),
         kLongerThanLimit},
        // 23 minutes at 1000 Hz in 4 MB
        {"24-bit", Wave(kWaveFormatPcm, 1, 1000, 24, std::vector<std::uint8_t>(4u << 20, 0)),
         kLongerThanLimit},
        // one frame past ten minutes
        {"16-bit", Wave(kWaveFormatPcm, 1, 1000, 16, std::vector<std::uint8_t>(1200002, 0)),
         kLongerThanLimit},
        {"ADPCM",
         Wave(2, 1, 22050, 4, std::vector<std::uint8_t>(512, 0), std::vector<std::uint8_t>(32, 0)),
         kUnreadCoding},
        {"64-bit float", Wave(kFloat, 1, 22050, 64, std::vector<std::uint8_t>(512, 0)),
         kUnreadCoding},
        {"9 channels", Wave(kWaveFormatPcm, 9, 22050, 16, std::vector<std::uint8_t>(72, 0)),
         kOutsideLayouts},
        {"999 Hz", Wave(kWaveFormatPcm, 1, 999, 16, std::vector<std::uint8_t>(64, 0)),
         kOutsideLayouts},
        {"over the file bound",
         Wave(kWaveFormatPcm, 1, 22050, 16, std::vector<std::uint8_t>(kMaxSoundFileBytes, 0)),
         kOverFileBound},
        {"OGG over the compressed file bound",
         [] {
             std::vector<std::uint8_t> f(kMaxCompressedFileBytes + 1, 0);
             std::memcpy(f.data(), "OggS", 4);
             return f;
         }(),
         kOverCompressedFileBound},
        {"Vorbis headers and no audio", audio_test::VorbisStream(audio_test::VorbisSetupShape{}, 0),
         kNoAudio},
        {"MP3 of an info frame and no audio frame", Mp3WithXing(0, 0), kNotDecodable},
        {"RIFF of another form",
         [] {
             auto w = Wave(kWaveFormatPcm, 1, 22050, 16, std::vector<std::uint8_t>(64, 0));
             std::memcpy(w.data() + 8, "AVI ", 4);
             return w;
         }(),
         kNotDecodable},
        {"MP3 tag and nothing else", {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0}, kNotDecodable},
        // FLAC is not ours to decode, valid (SDL2_mixer would read this one) or damaged
        {"valid FLAC", Fixture("saw_8khz.flac"), kNotDecodable},
        {"damaged FLAC",
         [] {
             std::vector<std::uint8_t> f(64, 0);
             std::memcpy(f.data(), "fLaC", 4);
             return f;
         }(),
         kNotDecodable},
        {"Ogg page holding no Vorbis stream",
         [] {
             std::vector<std::uint8_t> f(64, 0);
             std::memcpy(f.data(), "OggS", 4);
             return f;
         }(),
         kNotDecodable},
        // layer II, a reserved MPEG version, a free-format bitrate, a reserved rate
        {"MPEG-1 layer II", SilentMp3Frames({0xFF, 0xFD, 0x90, 0xC0}, 417, 8), kNotDecodable},
        {"reserved version", SilentMp3Frames({0xFF, 0xEB, 0x90, 0xC0}, 417, 8), kNotDecodable},
        {"free format", SilentMp3Frames({0xFF, 0xFB, 0x00, 0xC0}, 417, 8), kNotDecodable},
        {"reserved rate", SilentMp3Frames({0xFF, 0xFB, 0x9C, 0xC0}, 417, 8), kNotDecodable},
    };
    for (const Shape& shape : shapes) {
        SoundPtr sound;
        EXPECT_EQ(Decode(shape.bytes, &sound), shape.expected.status) << shape.name;
        EXPECT_EQ(why_, shape.expected.why) << shape.name;
        EXPECT_EQ(sound, nullptr) << shape.name;
        EXPECT_LT(g_largest.load(), std::size_t{1} << 20) << shape.name;
    }
}

TEST_P(DecodeOnBothBackEnds, WaveKeepsNoChunkButItsFormatAndData) {
    // two million empty chunks (16 MB) before "fmt ", and a hundred large ones after "data"
    const std::vector<std::uint8_t> tone(44100, 0x40);
    const std::vector<std::uint8_t> wave = WithChunks(
        WithChunks(Wave(kWaveFormatPcm, 1, 22050, 16, tone), 2'000'000, 0), 100, 65536, true);
    SoundPtr sound;
    ASSERT_EQ(Decode(wave, &sound), LoadStatus::kOk);
    EXPECT_EQ(sound->FrameCount(), 44100u);
    EXPECT_EQ(sound->Samples()[1000], 0x4040);
    // nothing kept for the chunks walked past
    EXPECT_LT(g_largest.load(), std::size_t{1} << 20);
    ExpectPeakWithin(sound->Samples().size_bytes(), "a WAVE file of two million chunks");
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

TEST_P(DecodeOnBothBackEnds, LongSoundIsWrittenInPlace) {
    for (const int rate : {kOutputRate, 48000}) {
        SoundPtr sound;
        const std::vector<std::uint8_t> pcm(static_cast<std::size_t>(rate) * 60, 0x80);
        ASSERT_EQ(Decode(Wave(kWaveFormatPcm, 1, rate, 8, pcm), &sound), LoadStatus::kOk);
        EXPECT_EQ(sound->FrameCount(), std::size_t{kOutputRate} * 60);
        ExpectWrittenInPlace(*sound, std::to_string(rate) + " Hz");
    }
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
         SilentMp3Frames({0xFF, 0xFB, 0x90, 0xC0}, 417, 40),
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
    audio_test::ChangePages(ogg, [](std::uint8_t* page, std::size_t index, std::uint8_t* body) {
        if (const std::int64_t g = audio_test::PageGranule(page); g >= 0) {
            audio_test::SetPageGranule(page, std::min<std::int64_t>(g, 1000));
        }
        if (index == 0) {
            const std::uint32_t rate = 1000;  // the identification header's rate
            std::memcpy(body + 12, &rate, 4);
        }
    });
    return ogg;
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
        ExpectPeakWithin(kTenMinutesBytes, c.name);
    }
}

TEST_P(DecodeOnBothBackEnds, CompressedSoundAtTheLimitLoads) {
    // 8333 frames of 576 samples at 8 kHz: 599.98 s, less the decoder's delay of 529 samples
    SoundPtr sound;
    ASSERT_EQ(Decode(Mp3WithXing(8333, 8333), &sound), LoadStatus::kOk);
    EXPECT_NEAR(sound->Seconds(), (8333 * 576 - 529) / 8000.0, 0.01);
    ExpectWrittenInPlace(*sound, "MP3 of 599.98 s");
}

TEST_P(DecodeOnBothBackEnds, HonestCompressedSoundIsDecodedOnceInPlace) {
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
        ExpectWrittenInPlace(*sound, c.name);
    }
}

// 599 s of 44.1 kHz stereo silence in long blocks of 8192 frames, 13.7 KB.
std::vector<std::uint8_t> SilentOgg599s() {
    audio_test::VorbisSetupShape shape;
    shape.channels = 2;
    shape.rate = 44100;
    shape.long_bits = 13;
    return audio_test::VorbisStream(shape, 599 * 44100 / 4096 + 1);
}

TEST_P(DecodeOnBothBackEnds, CompressedSoundOfAnyDeclaredLengthIsWrittenInPlace) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        double seconds;
    };
    // 400 blocks of 1024 frames at 8 kHz, 51 s, whose last page declares a day
    std::vector<std::uint8_t> declaring_a_day =
        audio_test::VorbisStream(audio_test::VorbisSetupShape{}, 400);
    audio_test::ChangePages(declaring_a_day, [](std::uint8_t* page, std::size_t, std::uint8_t*) {
        if ((page[5] & 4) != 0) {  // the last page
            audio_test::SetPageGranule(page, 86400LL * 8000);
        }
    });
    const std::vector<Case> cases = {
        {"MP3 declaring 10 frames, holding 6 minutes", LyingMp3(5000), (5000 * 576 - 529) / 8000.0},
        // 44.1 kHz stereo at 128 kbit/s, its length only estimated
        {"MP3 without an info frame", SilentMp3Frames({0xFF, 0xFB, 0x90, 0xC0}, 417, 9000),
         9000 * 1152 / 44100.0},
        {"OGG of 599 s declaring no length", audio_test::WithoutGranules(SilentOgg599s()),
         (599 * 44100 / 4096) * 4096 / 44100.0},
        {"OGG of 51 s declaring a day", declaring_a_day, 399 * 1024 / 8000.0},
    };
    for (const Case& c : cases) {
        SoundPtr sound;
        ASSERT_EQ(Decode(c.bytes, &sound), LoadStatus::kOk) << c.name;
        EXPECT_NEAR(sound->Seconds(), c.seconds, 0.001) << c.name;
        ExpectWrittenInPlace(*sound, c.name);
    }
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
