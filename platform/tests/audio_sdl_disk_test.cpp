// The SDL2_mixer back end on SDL's disk driver, which writes the mixed output to a file:
// what a voice's pan and volume do to the samples really sent to a device.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "audio/tone.h"
#include "platform/audio/output.h"
#include "platform/audio/voice.h"
#include "platform/headless_host.h"

namespace {

using namespace platform;
using namespace platform::audio;
using namespace std::chrono_literals;

struct Stereo {
    std::vector<std::int16_t> left;
    std::vector<std::int16_t> right;
};

class DiskDriver : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = (std::filesystem::temp_directory_path() /
                 ("sdl_disk_" + std::to_string(::getpid()) + ".raw"))
                    .string();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
        SelectBackend(Backend::kSdl);
        ASSERT_EQ(ActiveBackend(), Backend::kSdl);
    }
    void TearDown() override {
        CloseOutput();
        std::filesystem::remove(path_);
    }

    // Closes the device and reads what it was sent: 16-bit stereo frames.
    Stereo Written() {
        CloseOutput();
        std::ifstream in(path_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        Stereo out;
        for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
            std::int16_t l, r;
            std::memcpy(&l, &bytes[i], 2);
            std::memcpy(&r, &bytes[i + 2], 2);
            out.left.push_back(l);
            out.right.push_back(r);
        }
        return out;
    }

    std::string path_;
};

double Rms(const std::vector<std::int16_t>& s) {
    double sum = 0;
    for (std::int16_t v : s) {
        sum += static_cast<double>(v) * v;
    }
    return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// Peaks of the stretches of sound between silences of at least `gap` frames.
std::vector<int> BurstPeaks(const std::vector<std::int16_t>& s, std::size_t gap) {
    std::vector<int> peaks;
    std::size_t quiet = gap;
    for (std::int16_t v : s) {
        const int a = std::abs(int{v});
        if (a == 0) {
            ++quiet;
            continue;
        }
        if (quiet >= gap) {
            peaks.push_back(0);
        }
        quiet = 0;
        peaks.back() = std::max(peaks.back(), a);
    }
    return peaks;
}

TEST_F(DiskDriver, ToneInTheLeftWritesTheLeftChannel) {
    Voice voice(audio_test::Tone(1.0));
    ASSERT_TRUE(voice.SetPan(-3000));  // right side 30 dB down
    voice.Play(true);
    std::this_thread::sleep_for(300ms);
    const Stereo out = Written();
    ASSERT_GT(out.left.size(), 4410u);
    const double left = Rms(out.left);
    const double right = Rms(out.right);
    EXPECT_GT(left, 1000.0);
    EXPECT_NEAR(right / left, std::pow(10.0, -1.5), 0.01);
}

TEST_F(DiskDriver, MinusSixDecibelsHalvesTheAmplitude) {
    Voice voice(audio_test::Tone(1.0));
    voice.Play(true);
    std::this_thread::sleep_for(250ms);
    voice.Stop();
    std::this_thread::sleep_for(150ms);
    ASSERT_TRUE(voice.SetVolume(-600));
    voice.Play(true);
    std::this_thread::sleep_for(250ms);
    const Stereo out = Written();
    const std::vector<int> peaks = BurstPeaks(out.left, 400);
    ASSERT_EQ(peaks.size(), 2u);
    EXPECT_NEAR(double(peaks[1]) / peaks[0], 0.5, 0.05);
}

TEST_F(DiskDriver, PositionPansByAngleAndFallsOffWithDistance) {
    SetListenerOrientation({0, 0, 0}, {0, 0, 0});  // all zero: facing +z, +x to the right
    Voice voice(audio_test::Tone(1.0));
    const Vector3 places[] = {{0, 0, 0.5f}, {2, 0, 0}, {-3, 0, 0}};
    for (const Vector3& place : places) {
        voice.SetPosition(place);
        voice.Play(true);
        std::this_thread::sleep_for(200ms);
        voice.Stop();
        std::this_thread::sleep_for(120ms);
    }
    const Stereo out = Written();
    const std::vector<int> left = BurstPeaks(out.left, 400);
    const std::vector<int> right = BurstPeaks(out.right, 400);
    ASSERT_EQ(right.size(), 2u);  // ahead and to the right
    ASSERT_EQ(left.size(), 2u);   // ahead and to the left
    const double full = left[0];  // ahead within one unit: both sides at full level
    EXPECT_NEAR(right[0] / full, 1.0, 0.02);
    EXPECT_NEAR(right[1] / full, 0.5, 0.03);     // right, two units away; nothing on the left
    EXPECT_NEAR(left[1] / full, 1 / 3.0, 0.03);  // left, three units away; nothing on the right
}

TEST_F(DiskDriver, OpenDeviceDecodesWhatTheSilentOneDecodes) {
    // One second of 24-bit mono silence at 22,050 Hz: our reader's on either back end.
    const auto wave = EncodeWaveFile(1, 22050, 24, std::vector<std::uint8_t>(3 * 22050, 0));
    SoundPtr sound;
    ASSERT_EQ(DecodeSound(wave, &sound), LoadStatus::kOk);
    EXPECT_NEAR(sound->Seconds(), 1.0, 0.01);
    EXPECT_EQ(DecodeSound(std::vector<std::uint8_t>(64, 'x'), &sound), LoadStatus::kUndecodable);
}

TEST(AudioFallback, DriverThatCannotOpenFallsBackToSilent) {
    HeadlessHost host;
    SetCurrentHost(&host);
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SelectBackend(Backend::kSdl);
    ::testing::internal::CaptureStderr();
    const Backend backend = ActiveBackend();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(backend, Backend::kSilent);
    EXPECT_NE(said.find("playing silently"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);

    Voice voice(audio_test::Tone(0.5));  // the bookkeeping goes on without a device
    voice.Play(false);
    host.AdvanceTime(400);
    EXPECT_TRUE(voice.Playing());
    host.AdvanceTime(200);
    EXPECT_FALSE(voice.Playing());
    CloseOutput();
    SetCurrentHost(nullptr);
}

}  // namespace
