// The SDL2_mixer back end: the device opened at 44.1 kHz stereo with ~20 ms buffers, our mixer
// in the music hook. None of SDL2_mixer's file decoders is used.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>

#include "audio/alsa_messages.h"
#include "audio/engine.h"

namespace platform::audio::sdl {
namespace {

constexpr int kBufferFrames = 882;  // 20 ms

void SDLCALL MixHook(void* engine, Uint8* stream, int bytes) {
    static_cast<Engine*>(engine)->RenderFromDevice(
        reinterpret_cast<std::int16_t*>(stream),
        static_cast<std::size_t>(bytes) / (kOutputChannels * sizeof(std::int16_t)));
}

}  // namespace

bool OpenDevice(Engine* engine) {
    SilenceAlsaMessages();  // our line below says what is missing
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "sound: no audio device (%s); playing silently\n", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudioDevice(kOutputRate, AUDIO_S16SYS, kOutputChannels, kBufferFrames, nullptr,
                            0) != 0) {
        std::fprintf(stderr, "sound: no audio device (%s); playing silently\n", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_HookMusic(&MixHook, engine);
    return true;
}

void CloseDevice() {
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace platform::audio::sdl
