// The music player's boxes and mends, and the beat clock's arithmetic on the virtual clock.
#include "framework/music_player.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "audio/silent_output.h"
#include "platform/audio/output.h"
#include "platform/audio/riff.h"
#include "platform/headless_host.h"
#include "platform/message_box.h"

namespace framework {
namespace {

// Runs each player on the silent audio output fixture, whose host_ records the message boxes.
class MusicPlayerTest : public audio_test::SilentOutput {
  protected:
    void TearDown() override {
        SilentOutput::TearDown();
        // Only a test that called Wav has a file to remove.
        if (!wav_.empty()) {
            std::filesystem::remove(wav_);
        }
    }
    // One second of silence as a WAV file.
    std::string Wav() {
        // The process id in the name keeps concurrent test runs apart.
        wav_ = (std::filesystem::temp_directory_path() /
                ("player_" + std::to_string(::getpid()) + ".wav"))
                   .string();
        // 44100 zero bytes of 16-bit mono at 22050 Hz make 22050 samples, which is one second.
        const auto bytes =
            platform::audio::EncodeWaveFile(1, 22050, 16, std::vector<std::uint8_t>(44100, 0));
        std::ofstream(wav_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return wav_;
    }
    // Checks only the latest box: its text, the Error caption, and an OK button with the error
    // icon.
    void ExpectLastBox(std::string_view text) {
        const auto boxes = host_.MessageBoxesShown();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().text, text);
        EXPECT_EQ(boxes.back().caption, "Error");
        EXPECT_EQ(boxes.back().type, platform::kMbOk | platform::kMbIconError);
    }

    std::string wav_;
};

TEST_F(MusicPlayerTest, NeverOpenedPlayerIsSafe) {
    MusicPlayer player;
    // A player that was never opened refuses every call with kEFail and shows nothing.
    EXPECT_EQ(player.Play(), platform::kEFail);
    EXPECT_EQ(player.Stop(), platform::kEFail);
    EXPECT_EQ(player.Seek(1.0), platform::kEFail);
    EXPECT_TRUE(host_.MessageBoxesShown().empty());
}

TEST_F(MusicPlayerTest, ComFailureShowsItsBoxAndLeavesThePlayerClosed) {
    // COM set-up fails with out-of-memory, so Open shows the COM box and goes no further.
    platform::InjectComInitFailure(platform::kEOutOfMemory);
    {
        MusicPlayer player;
        player.Open(Wav());
        ExpectLastBox(kComInitFailedText);
        EXPECT_EQ(host_.MessageBoxesShown().size(), 1u);
        EXPECT_EQ(player.Play(), platform::kEFail);
    }
    EXPECT_EQ(platform::ComInitCount(), 0);  // nothing to balance
}

TEST_F(MusicPlayerTest, FilesThatCannotBeReadShowTheLoadBox) {
    // The second name is longer than 260 characters.
    const std::string too_long = "music/" + std::string(260, 'a') + ".wav";
    for (const std::string& name : {std::string("no_such_music.mp3"), too_long}) {
        SCOPED_TRACE(name.substr(0, 20));
        MusicPlayer player;
        player.Open(name);
        ExpectLastBox(kFileLoadFailedText);
        EXPECT_EQ(player.Play(), platform::kEFail);
        EXPECT_EQ(player.Seek(0.5), platform::kEFail);
    }
    // There is one load box for each failed Open.
    EXPECT_EQ(host_.MessageBoxesShown().size(), 2u);
}

TEST_F(MusicPlayerTest, OpenedPlayerPlaysAndASecondOpenReplacesTheFirst) {
    {
        MusicPlayer player;
        player.Open(Wav());
        EXPECT_EQ(platform::ComInitCount(), 1);
        EXPECT_EQ(player.Play(), platform::kSOk);
        EXPECT_EQ(player.Seek(0.5), platform::kSOk);
        player.Open("no_such_music.mp3");  // the old track goes; the new one has no source
        EXPECT_EQ(player.Play(), platform::kEFail);
        // Reopening a readable file makes Play work again.
        player.Open(Wav());
        EXPECT_EQ(player.Play(), platform::kSOk);
        EXPECT_EQ(player.Stop(), platform::kSOk);
        // Only the failed Open showed a box.
        EXPECT_EQ(host_.MessageBoxesShown().size(), 1u);
    }
    EXPECT_EQ(platform::ComInitCount(), 0);  // the player's destruction balanced its one init
}

// tempo is in beats per minute; beat and bar are what GetBeat and GetBar must return.
struct BeatCase {
    const char* name;
    std::uint32_t start;  // clock at Play (0: never played)
    std::uint32_t now;    // clock when the beat is read
    std::int32_t tempo;
    std::int32_t beat;
    std::int32_t bar;
};

class BeatTimerTest : public ::testing::TestWithParam<BeatCase> {};

TEST_P(BeatTimerTest, BeatAndBar) {
    const BeatCase& c = GetParam();
    // A start of 0 means never played, so the host clock starts at 1 instead.
    platform::HeadlessHost host(c.start == 0 ? 1 : c.start);
    platform::SetCurrentHost(&host);
    // The silent backend lets Play run with no sound device.
    platform::audio::SelectBackend(platform::audio::Backend::kSilent);
    BeatTimer timer;
    timer.SetTempo(c.tempo);
    if (c.start != 0) {
        timer.Play();  // never opened: the clock starts, nothing plays
    }
    // now may be below start, as in the wrap and saturation cases.
    host.SetTime(c.now);
    // beat = elapsed ms * tempo / 60000, so 1000 ms at 120 gives 2; bar is beat / 4, so 2000 ms
    // gives 4 and 1.
    EXPECT_EQ(timer.GetBeat(), c.beat);
    EXPECT_EQ(timer.GetBar(), c.bar);
    platform::audio::CloseOutput();
    platform::SetCurrentHost(nullptr);
}

constexpr std::uint32_t kUptime = 3'600'000;
constexpr std::uint32_t kTenHours = 36'000'000;  // past 2^32 / 120 ms

// In the wrap case, start is 1000 ms short of 2^32 and now is 1000, so 2000 ms have passed. Ten
// hours at 120 gives 4.32e9 before dividing, which is past 2^32, yet the result is 72000. The
// saturation case asks for 2^32 - 1 ms at tempo 2^31 - 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, BeatTimerTest,
    ::testing::Values(BeatCase{"OneSecondAt120", kUptime, kUptime + 1000, 120, 2, 0},
                      BeatCase{"TwoSecondsAt120", kUptime, kUptime + 2000, 120, 4, 1},
                      BeatCase{"JustBeforeABeat", kUptime, kUptime + 499, 120, 0, 0},
                      BeatCase{"TempoZero", kUptime, kUptime + 123'456, 0, 0, 0},
                      BeatCase{"BeforePlayCountsTheUptime", 0, kUptime, 120, 7200, 1800},
                      BeatCase{"AcrossTheClocksWrap", 0xFFFFFC18u, 1000, 120, 4, 1},
                      BeatCase{"PastTheOldOverflowStillRising", kUptime, kUptime + kTenHours, 120,
                               72000, 18000},
                      BeatCase{"SaturatesAtTheInt32Maximum", kUptime, kUptime - 1, 0x7FFFFFFF,
                               std::numeric_limits<std::int32_t>::max(),
                               std::numeric_limits<std::int32_t>::max() / 4}),
    [](const auto& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace framework
