// Segments on performances and buffers on a sound device, over the silent back end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "audio/tone.h"
#include "platform/audio/segments.h"
#include "platform/audio/sound_device.h"
#include "platform/directory.h"
#include "platform/headless_host.h"

namespace {

using namespace platform;
using namespace platform::audio;

class StandIns : public ::testing::Test {
  protected:
    void SetUp() override {
        SetCurrentHost(&host_);
        SelectBackend(Backend::kSilent);
        dir_ = std::filesystem::temp_directory_path() / ("segments_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        audio_test::WriteFile(dir_ / "half.wav",
                              EncodeWaveFile(1, 22050, 16, audio_test::TonePcm(0.5)));
    }
    void TearDown() override {
        CloseOutput();
        SetCurrentHost(nullptr);
        std::filesystem::remove_all(dir_);
    }
    HeadlessHost host_;
    std::filesystem::path dir_;
};

// The 400 ms steps assume half.wav lasts about half a second. The second PlaySegment restarts the
// sound from its beginning, so at 800 ms it is only 400 ms into the new play. By 1000 ms, 600 ms
// in, it has stopped.
TEST_F(StandIns, SegmentPlaysOnItsPerformanceAndRestarts) {
    Loader loader;
    ASSERT_EQ(loader.SetSearchDirectory(dir_.string()), kSOk);
    SegmentPtr segment;
    ASSERT_EQ(loader.LoadSegment("half.wav", &segment), kSOk);
    Performance performance;
    ASSERT_EQ(performance.InitAudio(AudioPathType::kDynamicStereo, 64), kSOk);
    ASSERT_EQ(performance.Download(segment), kSOk);
    ASSERT_EQ(performance.PlaySegment(segment), kSOk);
    host_.AdvanceTime(400);
    ASSERT_EQ(performance.PlaySegment(segment), kSOk);  // cut off and started again
    host_.AdvanceTime(400);
    EXPECT_TRUE(performance.IsPlaying());
    host_.AdvanceTime(200);
    EXPECT_FALSE(performance.IsPlaying());

    // Two repeats give three plays of about 500 ms, or roughly 1500 ms. So it is still playing at
    // 1400 ms and silent at 1600 ms.
    ASSERT_EQ(segment->SetRepeats(2), kSOk);  // three times in all
    ASSERT_EQ(performance.PlaySegment(segment), kSOk);
    host_.AdvanceTime(1400);
    EXPECT_TRUE(performance.IsPlaying());
    host_.AdvanceTime(200);
    EXPECT_FALSE(performance.IsPlaying());
}

TEST_F(StandIns, FailedLoadsAndUnreadyPerformancesPlayNothing) {
    Loader loader;
    // A directory that does not exist is refused with kEInvalidArg. The real directory is then set
    // on the next line.
    EXPECT_EQ(loader.SetSearchDirectory((dir_ / "nowhere").string()), kEInvalidArg);
    ASSERT_EQ(loader.SetSearchDirectory(dir_.string()), kSOk);
    SegmentPtr segment;
    EXPECT_EQ(loader.LoadSegment("missing.wav", &segment), kEFail);
    EXPECT_EQ(segment, nullptr);
    Performance ready;
    ASSERT_EQ(ready.InitAudio(AudioPathType::kSharedStereoPlusReverb, 64), kSOk);
    // The failed load left segment null. Download and PlaySegment must return kEFail for it, and
    // playback must stay off.
    EXPECT_EQ(ready.Download(segment), kEFail);
    EXPECT_EQ(ready.PlaySegment(segment), kEFail);  // silent and safe
    EXPECT_FALSE(ready.IsPlaying());

    ASSERT_EQ(loader.LoadSegment("half.wav", &segment), kSOk);
    // Without InitAudio a performance refuses even a loaded segment. Separately, the segment has
    // to be downloaded to each performance that plays it.
    Performance uninitialised;
    EXPECT_EQ(uninitialised.Download(segment), kEFail);
    EXPECT_EQ(uninitialised.PlaySegment(segment), kEFail);
    EXPECT_EQ(ready.PlaySegment(segment), kEFail);  // not downloaded there
}

// GetCurrentDirectory reports the size needed, terminator included, and leaves a buffer that is
// too small untouched. With room, it returns the length without the terminator. For a 4-character
// path, a 2-byte buffer gives 5, and a 5-byte buffer gives 4.
TEST_F(StandIns, CurrentDirectoryTellsTheSizeItNeeds) {
    const std::string cwd = std::filesystem::current_path().string();
    char small[2] = {'x', 'x'};
    EXPECT_EQ(GetCurrentDirectory(2, small), cwd.size() + 1);
    EXPECT_EQ(small[0], 'x');
    std::vector<char> exact(cwd.size() + 1);
    EXPECT_EQ(GetCurrentDirectory(static_cast<std::uint32_t>(exact.size()), exact.data()),
              cwd.size());
    EXPECT_STREQ(exact.data(), cwd.c_str());
}

// Each loop turn injects one failure, and only the chosen step reports it. The failure fires once:
// a step retried after it succeeds.
TEST_F(StandIns, EachDeviceStepCanBeMadeToFail) {
    for (DeviceStep step : {DeviceStep::kCreate, DeviceStep::kCooperativeLevel,
                            DeviceStep::kPrimaryBuffer, DeviceStep::kListener}) {
        SCOPED_TRACE(static_cast<int>(step));
        InjectDeviceFailure(step);
        std::unique_ptr<SoundDevice> device;
        const HResult created = SoundDevice::Create(&device);
        EXPECT_EQ(Failed(created), step == DeviceStep::kCreate);
        if (Failed(created)) {
            EXPECT_EQ(device, nullptr);
            continue;
        }
        EXPECT_EQ(Failed(device->SetCooperativeLevel(nullptr, kCooperativePriority)),
                  step == DeviceStep::kCooperativeLevel);
        const bool primary = Succeeded(device->CreatePrimaryBuffer());
        EXPECT_EQ(!primary, step == DeviceStep::kPrimaryBuffer);
        // If the primary buffer failed, GetListener fails too because it depends on that buffer.
        // Retrying CreatePrimaryBuffer then succeeds, since the injected failure is spent.
        if (!primary) {
            EXPECT_TRUE(Failed(device->GetListener()));  // the listener needs the primary buffer
            ASSERT_EQ(device->CreatePrimaryBuffer(), kSOk);
        } else {
            EXPECT_EQ(Failed(device->GetListener()), step == DeviceStep::kListener);
        }
        EXPECT_EQ(device->GetListener(), kSOk);  // one failure only
    }
}

TEST_F(StandIns, BufferFilledByLockPlaysAndDuplicatesOverlap) {
    std::unique_ptr<SoundDevice> device;
    ASSERT_EQ(SoundDevice::Create(&device), kSOk);
    const std::vector<std::uint8_t> pcm = audio_test::TonePcm(0.5);
    std::unique_ptr<DeviceBuffer> buffer;
    ASSERT_EQ(
        device->CreateBuffer({1, 22050, 16}, static_cast<std::uint32_t>(pcm.size()), true, &buffer),
        kSOk);
    void* region = nullptr;
    std::uint32_t bytes = 0;
    // Offset 1 plus the full length runs one byte past the buffer, so Lock refuses it.
    EXPECT_EQ(buffer->Lock(1, static_cast<std::uint32_t>(pcm.size()), &region, &bytes),
              kEInvalidArg);  // past the end
    ASSERT_EQ(buffer->Lock(0, static_cast<std::uint32_t>(pcm.size()), &region, &bytes), kSOk);
    std::memcpy(region, pcm.data(), bytes);
    ASSERT_EQ(buffer->Unlock(), kSOk);
    EXPECT_EQ(buffer->SetVolume(-600), kSOk);
    // A volume of 100 is refused, while -600 is accepted.
    EXPECT_EQ(buffer->SetVolume(100), kEInvalidArg);
    EXPECT_EQ(buffer->SetPosition({3, 0, 4}), kSOk);

    // The original starts at 0 ms and its duplicate at 300 ms. At 600 ms the original's half
    // second has ended while the copy is 300 ms in. The copy ends by 900 ms, so the two play
    // independently.
    ASSERT_EQ(buffer->Play(false), kSOk);
    host_.AdvanceTime(300);
    const auto copy = buffer->Duplicate();
    ASSERT_EQ(copy->Play(false), kSOk);
    host_.AdvanceTime(300);
    EXPECT_FALSE(buffer->IsPlaying());
    EXPECT_TRUE(copy->IsPlaying());
    host_.AdvanceTime(300);
    EXPECT_FALSE(copy->IsPlaying());

    // A 24-bit format is refused, and the refused call leaves the out-pointer null.
    EXPECT_EQ(device->CreateBuffer({1, 22050, 24}, 100, false, &buffer), kEInvalidArg);
    EXPECT_EQ(buffer, nullptr);
}

}  // namespace
