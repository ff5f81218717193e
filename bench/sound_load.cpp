// One sound file loaded as a game loads it: sound_load <file> [silent|sdl] [--raw OUT]. Prints
// the result, the wall time of the load and the resident memory before, after and at the peak of
// the process (what /usr/bin/time -v reports too). Without a second argument the SDL back end is
// used (SDL_AUDIODRIVER=dummy for no device). --raw writes the loaded samples to OUT: 16-bit
// little-endian stereo at 44.1 kHz, as the output plays them.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "own_memory.h"
#include "platform/audio/output.h"
#include "platform/audio/sound.h"

int main(int argc, char** argv) {
    using namespace platform::audio;
    if (argc < 2) {
        std::fprintf(stderr, "usage: sound_load <file> [silent|sdl] [--raw OUT]\n");
        return 2;
    }
    const bool silent = argc > 2 && std::strcmp(argv[2], "silent") == 0;
    const char* raw = argc > 4 && std::strcmp(argv[3], "--raw") == 0 ? argv[4] : nullptr;
    SelectBackend(silent ? Backend::kSilent : Backend::kSdl);
    std::printf("back end: %s\n", ActiveBackend() == Backend::kSdl ? "sdl" : "silent");
    const long before = bench::OwnStatusKilobytes("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    SoundPtr sound;
    const LoadStatus status = LoadSoundFile(argv[1], &sound);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // A failure is said on stderr by the loader.
    std::printf(
        "%s: %.3f s, %.1f s of sound, RSS %ld kB before, %ld kB after, %ld kB at its peak\n",
        status == LoadStatus::kOk ? "loaded" : "not loaded", took.count(),
        sound ? sound->Seconds() : 0.0, before, bench::OwnStatusKilobytes("VmRSS"),
        bench::OwnStatusKilobytes("VmHWM"));
    if (raw != nullptr && sound) {
        std::ofstream(raw, std::ios::binary)
            .write(reinterpret_cast<const char*>(sound->Samples().data()),
                   static_cast<std::streamsize>(sound->Samples().size_bytes()));
    }
    sound.reset();
    std::printf("RSS %ld kB once the sound is released\n", bench::OwnStatusKilobytes("VmRSS"));
    CloseOutput();
    return status == LoadStatus::kOk ? 0 : 1;
}
