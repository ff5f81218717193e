// One Voice::Play call (silent back end), then the mixing thread's processor share on SDL's
// dummy driver with eleven looping effects and a music track at rate 1.25 (resampled).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "audio/engine.h"
#include "platform/audio/music.h"
#include "platform/audio/output.h"
#include "platform/audio/riff.h"
#include "platform/audio/voice.h"

namespace {

using namespace platform::audio;

// The samples are 16-bit mono at 22050 frames a second, each stored low byte first, with amplitude
// 8000. For example, 0.08 s gives 1764 frames, or 3528 bytes.
std::vector<std::uint8_t> TonePcm(double seconds, double hz) {
    const auto frames = static_cast<std::size_t>(seconds * 22050);
    std::vector<std::uint8_t> pcm;
    for (std::size_t i = 0; i < frames; ++i) {
        const auto s =
            static_cast<std::int16_t>(8000 * std::sin(6.283185307179586 * hz * i / 22050));
        pcm.push_back(static_cast<std::uint8_t>(s & 0xFF));
        pcm.push_back(static_cast<std::uint8_t>((s >> 8) & 0xFF));
    }
    return pcm;
}

SoundPtr Tone(double seconds, double hz) {
    SoundPtr sound;
    // The format given here matches what TonePcm writes: one channel, 22050, 16.
    SoundFromPcm({1, 22050, 16}, TonePcm(seconds, hz), &sound);
    return sound;
}

void BM_PlayCall(benchmark::State& state) {
    // The silent back end opens no device, so the loop times the work of Play itself.
    SelectBackend(Backend::kSilent);
    Voice voice(Tone(0.08, 900));
    for (auto _ : state) {
        voice.Play(false);
    }
    CloseOutput();
}
BENCHMARK(BM_PlayCall);

// Share of one core used by the mixing thread over `seconds` of playing.
double MixShare(double seconds) {
    // The share is mixing-thread processor time divided by wall time. For example, 12 ms of thread
    // time over 1.0 s returns 0.012, which is printed as 1.200%.
    auto engine = Engine::Acquire();
    const std::int64_t cpu0 = engine->MixThreadCpuNanoseconds();
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const std::int64_t cpu1 = engine->MixThreadCpuNanoseconds();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return (cpu1 - cpu0) / 1e9 / wall;
}

void ReportMixingShare() {
    // This is set before the SDL back end opens so that SDL picks up the dummy driver. The check
    // below stops the report if a different back end ended up active.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SelectBackend(Backend::kSdl);
    if (ActiveBackend() != Backend::kSdl) {
        std::printf("mixing share: dummy driver did not open\n");
        return;
    }
    // The process id keeps concurrent runs from writing to the same file.
    const auto music_path = std::filesystem::temp_directory_path() /
                            ("bench_music_" + std::to_string(::getpid()) + ".wav");
    {
        const auto bytes = EncodeWaveFile(1, 22050, 16, TonePcm(4.0, 220));
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the track opens it.
        std::ofstream(music_path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<Voice> voices;
    // Sound i lasts 0.25 + 0.1·i s at 300 + 70·i Hz with pan −5000 + 1000·i. The eleven sounds
    // therefore run from 0.25 s, 300 Hz, pan −5000 up to 1.25 s, 1000 Hz, pan 5000.
    for (int i = 0; i < 11; ++i) {
        voices.emplace_back(Tone(0.25 + 0.1 * i, 300 + 70 * i));
        voices.back().SetPan(-5000 + 1000 * i);
        voices.back().Play(true);
    }
    MusicTrack track;
    track.Open(music_path.string());
    track.SetRate(1.25);
    track.SetLoop(true);
    track.Run();
    MixShare(0.2);  // the device settles
    std::vector<double> shares;
    for (int i = 0; i < 5; ++i) {
        shares.push_back(MixShare(1.0));
    }
    // With five sorted samples, shares[2] is the median and the two ends are the minimum and
    // maximum.
    std::sort(shares.begin(), shares.end());
    std::printf(
        "mixing thread, 11 effects + music at rate 1.25: median %.3f%% of a core "
        "(runs of 1 s: %.3f .. %.3f%%)\n",
        shares[2] * 100, shares.front() * 100, shares.back() * 100);
    // Teardown runs in order: stop the track, release the voices, close the output, then delete
    // the temporary file.
    track.Stop();
    voices.clear();
    CloseOutput();
    std::filesystem::remove(music_path);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ReportMixingShare();
    return 0;
}
