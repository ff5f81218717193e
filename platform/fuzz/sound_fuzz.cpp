// libFuzzer entry: sound decoding as LoadSoundFile does it (WAVE, OGG Vorbis, MP3), on the
// silent back end or, built with FUZZ_SOUND_SDL, with the SDL back end open on SDL's dummy
// driver. Any input is refused or gives a sound within the ten-minute limit; a refusal leaves no
// sound.
#include <cstdlib>
#include <span>

#include "platform/audio/output.h"
#include "platform/audio/sound.h"

namespace {

namespace audio = platform::audio;

#ifdef FUZZ_SOUND_SDL
constexpr audio::Backend kBackend = audio::Backend::kSdl;
#else
constexpr audio::Backend kBackend = audio::Backend::kSilent;
#endif

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio::SelectBackend(kBackend);
    if (audio::ActiveBackend() != kBackend) {
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    audio::SoundPtr sound;
    const audio::LoadStatus status = audio::DecodeSound(std::span(data, size), &sound);
    if ((status == audio::LoadStatus::kOk) != (sound != nullptr)) {
        std::abort();
    }
    if (sound && sound->FrameCount() > std::size_t{audio::kOutputRate} * 600) {
        std::abort();
    }
    return 0;
}
