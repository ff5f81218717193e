// One sound file loaded as a game loads it: sound_load <file> [silent|sdl]. Prints the result,
// the wall time of the load and the resident memory after it (peak: run under /usr/bin/time -v).
// Without a second argument the SDL back end is used (SDL_AUDIODRIVER=dummy for no device).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "own_memory.h"
#include "platform/audio/output.h"
#include "platform/audio/sound.h"

int main(int argc, char** argv) {
    using namespace platform::audio;
    if (argc < 2) {
        std::fprintf(stderr, "usage: sound_load <file> [silent|sdl]\n");
        return 2;
    }
    const bool silent = argc > 2 && std::strcmp(argv[2], "silent") == 0;
    SelectBackend(silent ? Backend::kSilent : Backend::kSdl);
    std::printf("back end: %s\n", ActiveBackend() == Backend::kSdl ? "sdl" : "silent");
    const long before = bench::OwnStatusKilobytes("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    SoundPtr sound;
    const LoadStatus status = LoadSoundFile(argv[1], &sound);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // A failure is said on stderr by the loader.
    std::printf("%s: %.3f s, %.1f s of sound, RSS %ld kB before, %ld kB after\n",
                status == LoadStatus::kOk ? "loaded" : "not loaded", took.count(),
                sound ? sound->Seconds() : 0.0, before, bench::OwnStatusKilobytes("VmRSS"));
    sound.reset();
    std::printf("RSS %ld kB once the sound is released\n", bench::OwnStatusKilobytes("VmRSS"));
    CloseOutput();
    return status == LoadStatus::kOk ? 0 : 1;
}
