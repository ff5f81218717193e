// Music on the sound layer's silent back end with a 2 s WAVE tone; the 2 s MP3 tone encoded at
// build time on the device back end (SDL's dummy driver).
#include <gtest/gtest.h>

#include <filesystem>

#include "engine_harness.h"
#include "platform/audio/output.h"
#include "platform/message.h"
#include "platform/text/encoding.h"

namespace quorvane::testing {
namespace {

namespace audio = platform::audio;

// Each test gets a fresh engine on the silent back end and a copy of the 2 s WAVE fixture named
// bgm.wav in its own working directory; std::filesystem::copy_file throws if the target already
// exists.
class EngineMusic : public EngineHarness {
  protected:
    void SetUp() override {
        EngineHarness::SetUp();
        // The back end is chosen before Init creates the engine.
        audio::SelectBackend(audio::Backend::kSilent);
        Init();
        std::filesystem::copy_file(std::string(QUORVANE_FIXTURE_DIR) + "/tone2s.wav", "bgm.wav");
    }
    void TearDown() override {
        // The harness resets the engine first, so the engine and its tracks are gone before the
        // sound output is closed.
        EngineHarness::TearDown();
        audio::CloseOutput();
    }
    // Dereferences the slot without a check, so the tests only pass indexes that have a loaded
    // track.
    bool Running(int music) { return engine->Music().Track(music)->Track().Running(); }
    // Removes every pending music-end message and counts only those addressed to the harness
    // window; since they are removed, each call counts only what arrived since the previous call.
    int EndMessages() {
        int n = 0;
        platform::Message m;
        while (platform::PeekMessage(&m, nullptr, kMusicEndMessage, kMusicEndMessage,
                                     platform::kPmRemove)) {
            n += m.window == window ? 1 : 0;
        }
        return n;
    }
};

// At rate 2.0 the 2 s tone lasts 1 s, so it is still running at 900 ms and has ended at 1100 ms,
// with exactly one end message.
TEST_F(EngineMusic, DoubleRateEndsTwoSecondTrackAfterOneSecondWithItsMessage) {
    ASSERT_EQ(engine->LoadMusic("bgm.wav"), 0);
    ASSERT_EQ(engine->SetMusicRate(0, 2.0), 0);
    ASSERT_EQ(engine->PlayMusic(0, 0), 0);
    host.AdvanceTime(900);
    EXPECT_TRUE(Running(0));
    EXPECT_EQ(EndMessages(), 0);
    host.AdvanceTime(200);
    EXPECT_FALSE(Running(0));
    EXPECT_EQ(EndMessages(), 1);
}

// With no SetMusicRate call the rate stays 1: still running at 1900 ms and finished at 2100 ms.
TEST_F(EngineMusic, InitialRatePlaysAtNormalSpeed) {
    ASSERT_EQ(engine->LoadMusic("bgm.wav"), 0);
    engine->PlayMusic(0, 0);
    host.AdvanceTime(1900);
    EXPECT_TRUE(Running(0));
    host.AdvanceTime(200);
    EXPECT_FALSE(Running(0));
}

TEST_F(EngineMusic, Modes) {
    ASSERT_EQ(engine->LoadMusic("bgm.wav"), 0);
    // The track reference is kept so its position can be read between mode changes.
    Mp3Track& track = *engine->Music().Track(0);
    engine->PlayMusic(0, 0);
    host.AdvanceTime(500);
    engine->PlayMusic(0, 1);  // stop keeps the position
    EXPECT_FALSE(Running(0));
    EXPECT_NEAR(track.Track().Position(), 0.5, 0.05);
    engine->PlayMusic(0, 2);  // rewind and run
    EXPECT_TRUE(Running(0));
    EXPECT_NEAR(track.Track().Position(), 0.0, 0.05);
    // 2100 ms takes the 2 s track past its end; the Poll call is what restarts it, so Running
    // stays true.
    engine->PlayMusic(0, 3);  // run and loop, kept going by Poll
    host.AdvanceTime(2100);
    track.Poll();
    EXPECT_TRUE(Running(0));
    // Only index 0 is loaded, so 1 and -1 are both rejected by play and by rate.
    EXPECT_EQ(engine->PlayMusic(1, 0), -1);
    EXPECT_EQ(engine->PlayMusic(-1, 0), -1);
    EXPECT_EQ(engine->SetMusicRate(1, 1.0), -1);
}

// Clearing removes the slot rather than just stopping it, so no end message arrives even 3 s
// later, and the next load gets index 0 again.
TEST_F(EngineMusic, ClearStopsAPlayingTrack) {
    ASSERT_EQ(engine->LoadMusic("bgm.wav"), 0);
    engine->PlayMusic(0, 3);
    host.AdvanceTime(100);
    EXPECT_EQ(engine->ClearMusicList(), 0);
    EXPECT_EQ(engine->Music().Track(0), nullptr);
    host.AdvanceTime(3000);
    EXPECT_EQ(EndMessages(), 0);  // nothing left playing to reach an end
    EXPECT_EQ(engine->LoadMusic("bgm.wav"), 0);
}

TEST_F(EngineMusic, MissingFileAndSoundOff) {
    EXPECT_EQ(engine->LoadMusic("none.mp3"), -1);
    // The failed load still took index 0, so the next successful load returns 1.
    EXPECT_EQ(engine->LoadMusic("bgm.wav"), 1);  // the failed entry keeps its place
    // The log is closed before the test reads it back.
    CloseLog();
    EXPECT_NE(
        ReadFile("Log.txt").find(platform::text::Utf8ToCp932("none.mp3の読み込みに失敗しました")),
        std::string::npos);
    LaunchSettings off;
    off.READ_SOUND = 1;
    // READ_SOUND = 1 turns loading off, so even a good file now fails and the loaded index 1 will
    // not play.
    engine->SetSettings(off);
    EXPECT_EQ(engine->LoadMusic("bgm.wav"), -1);
    EXPECT_EQ(engine->PlayMusic(1, 0), -1);
}

TEST_F(EngineMusic, Mp3FileLoadsOnTheDeviceBackEnd) {
    // The silent output is closed first. SDL reads SDL_AUDIODRIVER when its audio starts, so the
    // variable is set before the SDL back end is selected.
    audio::CloseOutput();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio::SelectBackend(audio::Backend::kSdl);
    ASSERT_EQ(audio::ActiveBackend(), audio::Backend::kSdl);
    std::filesystem::copy_file(std::string(QUORVANE_FIXTURE_DIR) + "/tone2s.mp3", "bgm.mp3");
    ASSERT_EQ(engine->LoadMusic("bgm.mp3"), 0);
    // The duration is allowed 0.1 s either side of the 2 s fixture.
    EXPECT_NEAR(engine->Music().Track(0)->Track().Duration(), 2.0, 0.1);
    EXPECT_EQ(engine->PlayMusic(0, 0), 0);
    EXPECT_TRUE(Running(0));
}

}  // namespace
}  // namespace quorvane::testing
