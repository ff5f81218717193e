// The silent back end under the headless host: voices and music advance by the virtual clock.
#include <gtest/gtest.h>

#include <unistd.h>

#include "audio/silent_output.h"
#include "audio/tone.h"
#include "platform/audio/music.h"
#include "platform/audio/output.h"
#include "platform/audio/voice.h"
#include "platform/headless_host.h"
#include "platform/message.h"

namespace {

using namespace platform;
using namespace platform::audio;

class SilentAudio : public audio_test::SilentOutput {
  protected:
    void SetUp() override {
        SilentOutput::SetUp();
        // The assertion stops any test whose back end is not the silent one, since every timing
        // check below counts on host_'s virtual clock to move voices and music, not a device.
        ASSERT_EQ(ActiveBackend(), Backend::kSilent);
    }
};

TEST_F(SilentAudio, HeadlessHostGetsTheSilentOutputByDefault) {
    // Under the headless host, letting the back end be chosen automatically must still land on the
    // silent output.
    SelectBackend(Backend::kAuto);
    EXPECT_EQ(ActiveBackend(), Backend::kSilent);
}

TEST_F(SilentAudio, HalfSecondSoundPlaysForHalfASecond) {
    Voice voice(audio_test::Tone(0.5));
    voice.Play(false);
    // 400 ms into a 500 ms tone it still plays; 200 ms more puts it 100 ms past its end.
    host_.AdvanceTime(400);
    EXPECT_TRUE(voice.Playing());
    host_.AdvanceTime(200);
    EXPECT_FALSE(voice.Playing());
}

TEST_F(SilentAudio, ReplayRestartsAndVoicesOverlap) {
    Voice voice(audio_test::Tone(0.5));
    Voice other = voice.Duplicate();
    voice.Play(false);
    host_.AdvanceTime(400);
    // Traced: the restart is at 400 ms, so after 400 more its position reads 0.4, not 0.8, and
    // after 200 more both it and the duplicate begun at the same instant have ended.
    voice.Play(false);  // restarts: ends 500 ms from here, not from the first start
    other.Play(false);
    host_.AdvanceTime(400);
    EXPECT_TRUE(voice.Playing());
    EXPECT_TRUE(other.Playing());
    EXPECT_NEAR(voice.PositionSeconds(), 0.4, 0.001);
    host_.AdvanceTime(200);
    EXPECT_FALSE(voice.Playing());
    EXPECT_FALSE(other.Playing());
}

TEST_F(SilentAudio, StopKeepsPositionAndRewindWorksPlayingOrNot) {
    Voice voice(audio_test::Tone(0.5));
    voice.Play(false);
    host_.AdvanceTime(300);
    // The rewind happens at 300 ms, so 400 ms later the position is 0.4, below the 0.5 s length.
    voice.Rewind();  // while playing: starts over, so it still plays 400 ms later
    host_.AdvanceTime(400);
    EXPECT_TRUE(voice.Playing());
    voice.Stop();
    host_.AdvanceTime(1000);
    // Time passing while stopped does not move the position.
    EXPECT_NEAR(voice.PositionSeconds(), 0.4, 0.001);
    voice.Play(false);  // a stopped voice goes on: 100 ms left
    host_.AdvanceTime(150);
    EXPECT_FALSE(voice.Playing());
    voice.Stop();
    voice.Rewind();
    // Rewinding a stopped voice sets the position to exactly zero, not just near it.
    EXPECT_EQ(voice.PositionSeconds(), 0.0);
}

TEST_F(SilentAudio, LoopingVoicePlaysUntilStopped) {
    Voice voice(audio_test::Tone(0.5));
    voice.Play(true);
    // A loop of 0.5 s over 10,250 ms runs twenty whole times and 250 ms more, so the position
    // wraps to 0.25.
    host_.AdvanceTime(10'250);
    EXPECT_TRUE(voice.Playing());
    EXPECT_NEAR(voice.PositionSeconds(), 0.25, 0.001);
    voice.Stop();
    EXPECT_FALSE(voice.Playing());
}

TEST_F(SilentAudio, DuplicatesShareSamplesAndPlayOnTheirOwn) {
    const SoundPtr sound = audio_test::Tone(0.5);
    Voice voice(sound);
    ASSERT_TRUE(voice.SetVolume(-600));
    Voice copy = voice.Duplicate();
    EXPECT_EQ(sound.use_count(), 3);  // ours, the voice's, the duplicate's: one set of samples
    copy.Play(false);
    // Playing the duplicate leaves the original stopped, and stopping the original leaves the
    // duplicate playing.
    EXPECT_FALSE(voice.Playing());
    voice.Play(false);
    voice.Stop();
    EXPECT_TRUE(copy.Playing());
}

TEST_F(SilentAudio, VolumeAndPanOutsideTheirRangesAreRefused) {
    Voice voice(audio_test::Tone(0.1));
    // The bounds themselves are accepted and one step past either is refused; as the disk test
    // shows, -600 halves the amplitude, so the units are hundredths of a decibel.
    EXPECT_TRUE(voice.SetVolume(kVolumeMax));
    EXPECT_TRUE(voice.SetVolume(kVolumeMin));
    EXPECT_FALSE(voice.SetVolume(1));
    EXPECT_FALSE(voice.SetVolume(-10001));
    EXPECT_TRUE(voice.SetPan(kPanLeft));
    EXPECT_FALSE(voice.SetPan(10001));
}

TEST_F(SilentAudio, EmptyVoiceDoesNothing) {
    // A voice with no sound ignores Play, refuses settings, and duplicates to another voice with
    // no sound.
    Voice voice;
    voice.Play(true);
    EXPECT_FALSE(voice.Playing());
    EXPECT_FALSE(voice.SetVolume(0));
    Voice copy = voice.Duplicate();
    EXPECT_FALSE(copy.HasSound());
}

TEST_F(SilentAudio, ManyVoicesAtOnce) {
    const SoundPtr sound = audio_test::Tone(1.0);
    std::vector<Voice> voices;
    // Sixty-four voices share one sound; at 500 ms into its second each is still playing, so none
    // was dropped for lack of room.
    for (int i = 0; i < 64; ++i) {
        voices.emplace_back(sound);
        voices.back().Play(false);
    }
    host_.AdvanceTime(500);
    for (const Voice& v : voices) {
        EXPECT_TRUE(v.Playing());
    }
}

// ---- decoding ----

struct BadWave {
    // The name becomes the test's suffix through the lambda at the instantiation, so it must be a
    // valid test name.
    const char* name;
    std::vector<std::uint8_t> bytes;
    LoadStatus expected;
};

// Bytes of 0x80 are the midpoint of unsigned 8-bit samples; at other widths they are just fixed
// data.
std::vector<std::uint8_t> Wave(int channels, int rate, int bits, std::size_t bytes) {
    return EncodeWaveFile(channels, rate, bits, std::vector<std::uint8_t>(bytes, 0x80));
}

// Rewrites the little-endian data size at bytes 40 to 43, where the header written by
// EncodeWaveFile holds it; 1000 becomes E8 03 00 00 while only 100 bytes follow, so the size runs
// past the end.
std::vector<std::uint8_t> WithDataSize(std::vector<std::uint8_t> wave, std::uint32_t size) {
    wave[40] = static_cast<std::uint8_t>(size);
    wave[41] = static_cast<std::uint8_t>(size >> 8);
    wave[42] = static_cast<std::uint8_t>(size >> 16);
    wave[43] = static_cast<std::uint8_t>(size >> 24);
    return wave;
}

// Deriving from SilentAudio runs each decoding case on the silent back end.
class SilentDecode : public SilentAudio, public ::testing::WithParamInterface<BadWave> {};

TEST_P(SilentDecode, GivesItsResult) {
    SoundPtr sound;
    EXPECT_EQ(DecodeSound(GetParam().bytes, &sound), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Waves, SilentDecode,
    ::testing::Values(BadWave{"Pcm8Stereo", Wave(2, 11025, 8, 4000), LoadStatus::kOk},
                      BadWave{"Pcm16Mono", Wave(1, 48000, 16, 4000), LoadStatus::kOk},
                      BadWave{"NotRiff", std::vector<std::uint8_t>(64, 'x'),
                              LoadStatus::kUndecodable},
                      BadWave{"DataSizePastTheEnd", WithDataSize(Wave(1, 22050, 16, 100), 1000),
                              LoadStatus::kUndecodable},
                      BadWave{"TwentyFourBit", Wave(1, 22050, 24, 300), LoadStatus::kOk},
                      BadWave{"NoChannels", Wave(0, 22050, 16, 100), LoadStatus::kUndecodable},
                      BadWave{"RateZero", Wave(1, 0, 16, 100), LoadStatus::kUndecodable},
                      BadWave{"Empty", {}, LoadStatus::kUndecodable}),
    [](const auto& param_info) { return param_info.param.name; });

TEST_F(SilentAudio, DecodedSoundIsAtTheOutputRateAndLength) {
    SoundPtr sound;
    // 22,050 bytes of 8-bit stereo are 11,025 frames, one second at 11,025 Hz, and the length in
    // seconds must survive conversion to the output rate.
    ASSERT_EQ(DecodeSound(Wave(2, 11025, 8, 11025 * 2), &sound), LoadStatus::kOk);
    EXPECT_NEAR(sound->Seconds(), 1.0, 0.01);
}

TEST_F(SilentAudio, MissingAndUndecodableFilesAreTold) {
    SoundPtr sound;
    // A file that does not exist is reported as missing, distinct from one that exists but cannot
    // be decoded.
    EXPECT_EQ(LoadSoundFile("no\\such\\file.wav", &sound), LoadStatus::kMissing);
    const auto path =
        std::filesystem::temp_directory_path() / ("garbage_" + std::to_string(::getpid()) + ".wav");
    audio_test::WriteFile(path, std::vector<std::uint8_t>(100, 7));
    EXPECT_EQ(LoadSoundFile(path.string(), &sound), LoadStatus::kUndecodable);
    std::filesystem::remove(path);
}

// ---- music ----

class SilentMusic : public SilentAudio {
  protected:
    void SetUp() override {
        SilentAudio::SetUp();
        // Every music test starts from an open two-second track; a failed open or wrong duration
        // stops it here.
        path_ = audio_test::WriteToneWav("music", 2.0);
        ASSERT_TRUE(track_.Open(path_));
        ASSERT_NEAR(track_.Duration(), 2.0, 0.001);
    }
    void TearDown() override {
        // The file is removed before the base fixture is torn down.
        std::filesystem::remove(path_);
        SilentAudio::TearDown();
    }
    std::string path_;
    MusicTrack track_;
};

TEST_F(SilentMusic, RunStopSeekAndPosition) {
    track_.Run();
    host_.AdvanceTime(500);
    EXPECT_NEAR(track_.Position(), 0.5, 0.001);
    track_.Stop();
    host_.AdvanceTime(500);
    EXPECT_NEAR(track_.Position(), 0.5, 0.001);  // stop keeps the position
    track_.Run();
    host_.AdvanceTime(250);
    EXPECT_NEAR(track_.Position(), 0.75, 0.001);
    track_.Seek(1.5);
    EXPECT_NEAR(track_.Position(), 1.5, 0.001);
    // After the seek to 1.5, 400 ms gives 1.9 and still running; 200 more passes 2.0, so it stops
    // and counts as finished.
    host_.AdvanceTime(400);
    EXPECT_TRUE(track_.Running());
    host_.AdvanceTime(200);
    EXPECT_FALSE(track_.Running());
    EXPECT_TRUE(track_.Finished());
    // Seeks are clamped to the track: 99 gives the duration, -1 gives zero.
    track_.Seek(99);
    EXPECT_NEAR(track_.Position(), 2.0, 0.001);
    track_.Seek(-1);
    EXPECT_EQ(track_.Position(), 0.0);
}

TEST_F(SilentMusic, RateBelowOrAtZeroIsRefusedAndKept) {
    // A refused rate leaves the previous one in place; at rate 2, 300 ms of clock moves the
    // position 0.6 s.
    EXPECT_FALSE(track_.SetRate(0.0));
    EXPECT_FALSE(track_.SetRate(-1.0));
    EXPECT_EQ(track_.Rate(), 1.0);
    ASSERT_TRUE(track_.SetRate(2.0));
    EXPECT_FALSE(track_.SetRate(0.0));
    EXPECT_EQ(track_.Rate(), 2.0);
    track_.Run();
    host_.AdvanceTime(300);
    EXPECT_NEAR(track_.Position(), 0.6, 0.001);
}

TEST_F(SilentMusic, LoopGoesOnPastTheEnd) {
    track_.SetLoop(true);
    track_.Run();
    // Looping over 2 s, 5.5 s of clock leaves it 1.5 s into its third pass.
    host_.AdvanceTime(5'500);
    EXPECT_TRUE(track_.Running());
    EXPECT_FALSE(track_.Finished());
    EXPECT_NEAR(track_.Position(), 1.5, 0.001);
}

// The class needs a procedure to register; the window only serves as the target of the end
// message.
LResult NullProc(WindowHandle w, std::uint32_t m, WParam wp, LParam lp) {
    return DefWindowProc(w, m, wp, lp);
}

TEST_F(SilentMusic, EndMessageIsPostedOnTime) {
    WindowClass wc;
    wc.procedure = NullProc;
    wc.class_name = "MusicNotify";
    ASSERT_TRUE(RegisterClassEx(wc));
    const WindowHandle window =
        CreateWindowEx(0, "MusicNotify", "", kWsOverlapped, 0, 0, 100, 100, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    constexpr std::uint32_t kEndMessage = 0x402;
    track_.SetNotifyWindow(window, kEndMessage);
    track_.Run();
    Message msg;
    // At 1,995 ms the track has 5 ms left and nothing is posted; 10 ms more crosses its end.
    host_.AdvanceTime(1'995);
    EXPECT_FALSE(track_.Finished());
    EXPECT_FALSE(PeekMessage(&msg, nullptr, kEndMessage, kEndMessage, kPmRemove));
    host_.AdvanceTime(10);
    EXPECT_TRUE(track_.Finished());
    ASSERT_TRUE(PeekMessage(&msg, nullptr, kEndMessage, kEndMessage, kPmRemove));
    EXPECT_EQ(msg.window, window);
    // The end is posted once, so a second peek finds nothing.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, kEndMessage, kEndMessage, kPmRemove));
    track_.Run();  // after the end: from the start again
    EXPECT_EQ(track_.Position(), 0.0);
    DestroyWindow(window);
}

TEST_F(SilentMusic, FailedOpenLeavesAnEmptyTrackThatDoesNothing) {
    // Run on the open track comes first, so the failed Open must also stop it; afterwards Run and
    // Seek change nothing.
    track_.Run();
    EXPECT_FALSE(track_.Open("missing.ogg"));
    EXPECT_FALSE(track_.IsOpen());
    EXPECT_FALSE(track_.Running());
    track_.Run();
    track_.Seek(1);
    EXPECT_FALSE(track_.Running());
    EXPECT_EQ(track_.Position(), 0.0);
}

}  // namespace
