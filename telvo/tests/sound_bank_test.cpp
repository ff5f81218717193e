/*
 * Tests SoundBank with the silent audio backend and a headless host installed by the fixture, so
 * sound time moves only through AdvanceTime. It covers every file in kSoundFiles loading,
 * different sounds playing at once, a replay restarting a sound, and the Load result and stderr
 * message when one file is missing. Missing-file cases run in a scratch directory holding every
 * other file; a final case checks an overlong directory path.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/audio/output.h"
#include "platform/headless_host.h"
#include "program_harness.h"
#include "sound_bank.h"

namespace telvo {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

// Names of every file in kSoundFiles in table order, used as the list to copy into a scratch
// directory.
std::vector<std::string> AllSoundFiles() {
    std::vector<std::string> files;
    for (const SoundFile& s : kSoundFiles) {
        files.emplace_back(s.file);
    }
    return files;
}

class SoundBankTest : public ::testing::Test {
  protected:
    SoundBankTest() {
        platform::audio::SelectBackend(platform::audio::Backend::kSilent);
        // The fixture constructor runs before the test body, so this host is current whenever a
        // test makes its SoundBank.
        platform::SetCurrentHost(&host_);
    }
    ~SoundBankTest() override { platform::SetCurrentHost(nullptr); }
    platform::HeadlessHost host_;
};

TEST_F(SoundBankTest, EverySoundLoadsAndPlaysOnItsOwnPerformance) {
    SoundBank bank;
    // A result of 1 means the load went on through the sounds; the working directory holds the
    // sound files.
    ASSERT_EQ(bank.Load(fs::current_path().string()), 1);
    for (const SoundFile& s : kSoundFiles) {
        EXPECT_TRUE(bank.HasSegment(s.id)) << s.file;
    }
    // Different sounds started in the same frame play together.
    bank.Play(SoundId::Hit);
    bank.Play(SoundId::Explosion);
    EXPECT_TRUE(bank.IsPlaying(SoundId::Hit));
    EXPECT_TRUE(bank.IsPlaying(SoundId::Explosion));
    EXPECT_FALSE(bank.IsPlaying(SoundId::Bomb));
}

TEST_F(SoundBankTest, ReplayRestartsTheSound) {
    SoundBank bank;
    ASSERT_EQ(bank.Load(fs::current_path().string()), 1);
    bank.Play(SoundId::Boss);  // about 1.5 s long
    // Timeline: the first start is at 0 ms and ends near 1500 ms. The replay at 1000 ms ends near
    // 2500 ms, so the sound is still playing at 2000 ms and has stopped by 3500 ms.
    host_.AdvanceTime(1000);
    EXPECT_TRUE(bank.IsPlaying(SoundId::Boss));
    bank.Play(SoundId::Boss);
    host_.AdvanceTime(1000);
    EXPECT_TRUE(bank.IsPlaying(SoundId::Boss));  // the first start would have ended by now
    host_.AdvanceTime(1500);
    EXPECT_FALSE(bank.IsPlaying(SoundId::Boss));
}

TEST_F(SoundBankTest, FailuresStopTheLoadingOnlyForTheFirstTwoSounds) {
    struct Case {
        const char* name;
        std::string missing;  // one file left out
        int want_result;
        std::vector<SoundId> unloaded;
    };
    // A missing menu or start file gives 0 and leaves later sounds such as Spear unloaded, while a
    // missing hit file gives 1 and Spear still loads.
    const Case cases[] = {
        {"menu_missing", "menu03.wav", 0, {SoundId::MenuMove, SoundId::Start, SoundId::Spear}},
        {"start_missing", "start.wav", 0, {SoundId::Start, SoundId::Boss, SoundId::Spear}},
        {"hit_missing", "WAV_Hit.wav", 1, {SoundId::Hit}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> files = AllSoundFiles();
        // std::erase removes every entry equal to the missing name.
        std::erase(files, c.missing);
        // Each case gets its own folder name; the directory is restored when dir goes out of scope
        // at the end of the iteration.
        ScratchDir dir(std::string("sounds_") + c.name, files);
        SoundBank bank;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(bank.Load(fs::current_path().string()), c.want_result) << c.name;
        // The one file that failed, named as the game names it.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  c.missing + ": not loaded: No such file or directory\n");
        for (const SoundId id : c.unloaded) {
            EXPECT_FALSE(bank.HasSegment(id)) << c.name;
            bank.Play(id);  // silent, never a crash
            EXPECT_FALSE(bank.IsPlaying(id)) << c.name;
        }
        if (c.want_result == 1) {
            EXPECT_TRUE(bank.HasSegment(SoundId::Spear)) << c.name;
        }
    }
}

TEST_F(SoundBankTest, OverlongDirectoryStopsBeforeTheFirstSound) {
    SoundBank bank;
    // 300 characters are appended to the real path.
    const std::string overlong = fs::current_path().string() + std::string(300, 'x');
    EXPECT_EQ(bank.Load(overlong), 0);
    EXPECT_FALSE(bank.HasSegment(SoundId::MenuMove));
    bank.Play(SoundId::MenuMove);
    EXPECT_FALSE(bank.IsPlaying(SoundId::MenuMove));
}

}  // namespace
}  // namespace telvo
