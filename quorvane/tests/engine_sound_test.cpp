// Sound effects on the sound layer's silent back end, driven by the virtual clock.
#include <gtest/gtest.h>

#include <cstring>

#include "engine_harness.h"
#include "platform/audio/output.h"
#include "platform/audio/riff.h"
#include "platform/message_box.h"
#include "platform/text/encoding.h"

namespace quorvane::testing {
namespace {

namespace audio = platform::audio;

// A mono 16-bit tone of the given length at 22050 Hz.
std::string ToneWave(double seconds) {
    // Two bytes per sample; for example, 0.5 s gives 11025 samples, which is 22050 bytes.
    std::vector<std::uint8_t> pcm(static_cast<std::size_t>(seconds * 22050) * 2, 0);
    for (std::size_t i = 0; i < pcm.size(); i += 2) {
        // Only the high byte of each little-endian sample is set. The value flips every 100 bytes
        // (50 samples), giving a square wave between 0x2000 and 0xE000.
        pcm[i + 1] = (i / 100) % 2 == 0 ? 0x20 : 0xE0;
    }
    // The samples are wrapped in a WAVE file, and its bytes are turned into a string for
    // WriteFile.
    const auto file = audio::EncodeWaveFile(1, 22050, 16, pcm);
    return {file.begin(), file.end()};
}

// Writes the low `bytes` bytes of v, least significant first; for example, Le(40, 2) gives the
// bytes 0x28 0x00.
std::string Le(std::uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) {
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    return s;
}

// The declared size can differ from the body so that malformed files can be built. An odd body
// gets a pad byte that the declared size does not count, so the next chunk starts on an even
// offset.
std::string Chunk(const char* id, const std::string& body, std::uint32_t declared) {
    std::string c = std::string(id, 4) + Le(declared, 4) + body;
    if (body.size() % 2 == 1) {
        c += '\0';
    }
    return c;
}
std::string Chunk(const char* id, const std::string& body) {
    return Chunk(id, body, static_cast<std::uint32_t>(body.size()));
}
// The RIFF size counts the four-byte WAVE tag as well as the chunks, hence the +4.
std::string Riff(const std::string& chunks) {
    return "RIFF" + Le(static_cast<std::uint32_t>(chunks.size() + 4), 4) + "WAVE" + chunks;
}
// A mono 22050 Hz fmt body: tag, 1 channel, rate, byte rate, block align, bits, then any tail. For
// 16 bits the byte rate is 44100 and the block align is 2, making a 16-byte body.
std::string Fmt(std::uint16_t tag, std::uint16_t bits, const std::string& tail = "") {
    return Le(tag, 2) + Le(1, 2) + Le(22050, 4) + Le(22050 * bits / 8, 4) + Le(bits / 8, 2) +
           Le(bits, 2) + tail;
}

// Only graphics are set up here; each test starts sound itself, so settings or injected faults are
// in place before InitDirectSound.
class EngineSound : public EngineHarness {
  protected:
    void SetUp() override {
        EngineHarness::SetUp();
        audio::SelectBackend(audio::Backend::kSilent);
        Init();
    }
    void TearDown() override {
        EngineHarness::TearDown();
        audio::CloseOutput();
    }
    void Start(LaunchSettings settings = {}) {
        engine->SetSettings(settings);
        ASSERT_EQ(engine->InitDirectSound(window), 0);
    }
    bool Playing(int sound) { return engine->Sound().IsPlaying(sound); }
};

// 2D and 3D loads share one index list: 0 is the 2D load, the failed 3D load holds 1, and the next
// 3D load gets 2. Each attempt logs a start line, and each failure also logs a failure line.
TEST_F(EngineSound, LoadsLogAndKeepIndexesAcrossFailures) {
    Start();
    WriteFile("a.wav", ToneWave(0.5));
    EXPECT_EQ(engine->LoadWave2D("a.wav"), 0);
    EXPECT_EQ(engine->LoadWave3D("missing.wav"), -1);
    EXPECT_EQ(engine->LoadWave3D("a.wav"), 2);  // the failed entry keeps its place
    CloseLog();
    const std::string log = ReadFile("Log.txt");
    const auto cp932 = [](const char* utf8) { return platform::text::Utf8ToCp932(utf8); };
    EXPECT_NE(log.find(cp932("a.wavを2DWavとして読み込みます")), std::string::npos);
    EXPECT_NE(log.find(cp932("missing.wavを3DWavとして読み込みます")), std::string::npos);
    EXPECT_NE(log.find(cp932("missing.wavの読み込みに失敗しました")), std::string::npos);
    EXPECT_NE(log.find(cp932("a.wavを3DWavとして読み込みます")), std::string::npos);
}

TEST_F(EngineSound, ReadSoundOffMakesLoadsFailAndPlaysDoNothing) {
    Start();
    WriteFile("a.wav", ToneWave(0.5));
    ASSERT_EQ(engine->LoadWave2D("a.wav"), 0);
    LaunchSettings off;
    off.READ_SOUND = 1;
    // With loading off, even the already loaded index 0 refuses both kinds of play. Restoring the
    // settings then shows it never started.
    engine->SetSettings(off);
    EXPECT_EQ(engine->LoadWave2D("a.wav"), -1);
    EXPECT_EQ(engine->LoadWave3D("a.wav"), -1);
    EXPECT_EQ(engine->PlayWave(0, 0, 0, 0, 0), -1);
    EXPECT_EQ(engine->PlayWaveCopy(0, 0, 0, 0, 0), -1);
    engine->SetSettings({});
    EXPECT_FALSE(Playing(0));
}

// The setting is read at load time: with USE_3DSOUND = 1 a 3D load comes out plain, and after the
// default settings are restored the next one is positional.
TEST_F(EngineSound, PlainThreeDSettingMakesPositionalLoadsPlain) {
    LaunchSettings plain;
    plain.USE_3DSOUND = 1;
    Start(plain);
    WriteFile("a.wav", ToneWave(0.5));
    ASSERT_EQ(engine->LoadWave3D("a.wav"), 0);
    EXPECT_FALSE(engine->Sound().IsPositional(0));
    engine->SetSettings({});
    ASSERT_EQ(engine->LoadWave3D("a.wav"), 1);
    EXPECT_TRUE(engine->Sound().IsPositional(1));
}

// The 0.5 s sound is traced through the mode codes: 0 plays once, 1 stops and keeps the position,
// 2 rewinds without playing, and 3 loops.
TEST_F(EngineSound, FourModes) {
    Start();
    WriteFile("a.wav", ToneWave(0.5));
    ASSERT_EQ(engine->LoadWave3D("a.wav"), 0);
    engine->PlayWave(0, 3.0f, -2.0f, -500, 0);  // once
    host.AdvanceTime(300);
    EXPECT_TRUE(Playing(0));
    engine->PlayWave(0, 0, 0, 0, 1);  // stop keeps the position
    host.AdvanceTime(300);
    EXPECT_FALSE(Playing(0));
    // It was stopped at 0.3 s, so resuming leaves 0.2 s, which is used up within the next 300 ms.
    engine->PlayWave(0, 0, 0, 0, 0);  // goes on: 0.2 s left
    host.AdvanceTime(300);
    EXPECT_FALSE(Playing(0));
    engine->PlayWave(0, 0, 0, 0, 3);  // looping
    host.AdvanceTime(1200);
    EXPECT_TRUE(Playing(0));
    engine->PlayWave(0, 0, 0, 0, 1);
    engine->PlayWave(0, 0, 0, 0, 2);  // rewind, not playing
    EXPECT_FALSE(Playing(0));
    engine->PlayWave(0, 0, 0, 0, 0);
    // Mode 2 put it back to the start, so 450 ms is still short of the 0.5 s length.
    host.AdvanceTime(450);
    EXPECT_TRUE(Playing(0));  // a whole 0.5 s from the start
    EXPECT_EQ(engine->PlayWave(1, 0, 0, 0, 0), -1);
    EXPECT_EQ(engine->PlayWave(-1, 0, 0, 0, 0), -1);
}

// There are 10000 copies of a 0.05 s sound, with 10 ms added after every 100 plays (1000 ms in
// all). The copies from the last 50 ms are still live; 100 ms more ends them all and each one is
// released. The original at index 0 stays silent because it is never played directly.
TEST_F(EngineSound, CopiesOverlapAndAreReleasedWhenFinished) {
    Start();
    WriteFile("a.wav", ToneWave(0.05));
    ASSERT_EQ(engine->LoadWave2D("a.wav"), 0);
    for (int i = 0; i < 10000; ++i) {
        ASSERT_EQ(engine->PlayWaveCopy(0, 0, 0, 0, 0), 0);
        if (i % 100 == 99) {
            host.AdvanceTime(10);
        }
    }
    EXPECT_GT(engine->Sound().LiveCopies(), 0u);
    host.AdvanceTime(100);
    EXPECT_EQ(engine->Sound().LiveCopies(), 0u);
    EXPECT_FALSE(Playing(0));  // the original never played
}

// Pairs one injected device step with the exact message box text its failure shows.
struct InitFailure {
    audio::DeviceStep step;
    const char* text;
};

class EngineSoundInit : public EngineSound, public ::testing::WithParamInterface<InitFailure> {};

// InitDirectSound is called directly after the injection. The log line is the box text without its
// final ideographic full stop; strlen counts that mark's UTF-8 bytes, so resize trims exactly that
// mark, and the result is converted to CP932 to match the log.
TEST_P(EngineSoundInit, EachStepFailsWithItsBox) {
    audio::InjectDeviceFailure(GetParam().step);
    EXPECT_EQ(engine->InitDirectSound(window), -1);
    const auto boxes = host.MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, GetParam().text);
    EXPECT_EQ(boxes[0].caption, "error");
    EXPECT_EQ(boxes[0].type, platform::kMbOk | platform::kMbIconError);
    CloseLog();
    std::string line = GetParam().text;
    line.resize(line.size() - std::strlen("。"));
    EXPECT_NE(ReadFile("Log.txt").find(platform::text::Utf8ToCp932(line)), std::string::npos);
}

// Test instances are named by the numeric value of the failing step.
INSTANTIATE_TEST_SUITE_P(
    Steps, EngineSoundInit,
    ::testing::Values(InitFailure{audio::DeviceStep::kCreate,
                                  "DirectSound オブジェクトの作成に失敗しました。"},
                      InitFailure{audio::DeviceStep::kCooperativeLevel,
                                  "DirectSound の協調レベルの設定に失敗しました。"},
                      InitFailure{audio::DeviceStep::kPrimaryBuffer,
                                  "プライマリサウンドバッファの作成に失敗しました。"},
                      InitFailure{audio::DeviceStep::kListener, "リスナーの作成に失敗しました。"}),
    [](const auto& param_info) { return std::to_string(static_cast<int>(param_info.param.step)); });

struct BadWave {
    const char* name;
    std::string file;
};

class EngineBadWave : public EngineSound, public ::testing::WithParamInterface<BadWave> {};

TEST_P(EngineBadWave, FailsItsLoad) {
    Start();
    WriteFile("bad.wav", GetParam().file);
    EXPECT_EQ(engine->LoadWave2D("bad.wav"), -1);
    CloseLog();
    EXPECT_NE(
        ReadFile("Log.txt").find(platform::text::Utf8ToCp932("bad.wavの読み込みに失敗しました")),
        std::string::npos);
}

// 64 bytes of sample data for the cases that reach a data chunk.
const std::string kData = std::string(64, '\x10');

// The files are: an fmt body cut to 14 bytes; a tag-2 fmt whose extra-size field claims 40 bytes
// past its chunk; no data chunk at all; 32-bit tag-3 samples; a header id of RIFX with the size
// and WAVE tag kept; and an empty file.
INSTANTIATE_TEST_SUITE_P(
    Files, EngineBadWave,
    ::testing::Values(
        BadWave{"ShortFmt", Riff(Chunk("fmt ", Fmt(1, 16).substr(0, 14)) + Chunk("data", kData))},
        BadWave{"ExtraPastChunk", Riff(Chunk("fmt ", Fmt(2, 4, Le(40, 2))) + Chunk("data", kData))},
        BadWave{"NoDataChunk", Riff(Chunk("fmt ", Fmt(1, 16)) + Chunk("LIST", "abc"))},
        BadWave{"FloatSamples", Riff(Chunk("fmt ", Fmt(3, 32, Le(0, 2))) + Chunk("data", kData))},
        BadWave{"NotRiff", "RIFX" + Riff("").substr(4)}, BadWave{"Empty", ""}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The data chunk declares 1000 bytes but holds 10, so only those 10 are returned. The 3-byte junk
// body is followed by a pad byte, which the reader has to step over to find the data chunk.
TEST(EngineWaveReader, CutsDataToTheFileAndSkipsPaddedChunks) {
    const std::string file = Riff(Chunk("fmt ", Fmt(1, 16)) + Chunk("junk", "odd") +
                                  Chunk("data", std::string(10, 'x'), 1000));
    const std::vector<std::uint8_t> bytes(file.begin(), file.end());
    const auto wave = ReadEngineWave(bytes);
    ASSERT_TRUE(wave.has_value());
    EXPECT_EQ(wave->data.size(), 10u);
    EXPECT_EQ(wave->format.sample_rate, 22050);
    EXPECT_EQ(wave->format.bits_per_sample, 16);
}

}  // namespace
}  // namespace quorvane::testing
