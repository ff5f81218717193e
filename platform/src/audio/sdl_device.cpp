// The SDL2_mixer back end: the device opened at 44.1 kHz stereo with ~20 ms buffers, our mixer
// in the music hook, and SDL2_mixer's decoders for the formats we do not read ourselves.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstring>

#include "audio/alsa_messages.h"
#include "audio/engine.h"
#include "audio/pcm_stream.h"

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

LoadStatus DecodeWithMixer(std::span<const std::uint8_t> file, SoundPtr* out) {
    SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    if (rw == nullptr) {
        return LoadStatus::kUndecodable;
    }
    // The length the stream declares, before the decoder builds the whole sound in memory.
    double seconds = -1;
    if (Mix_Music* music = Mix_LoadMUS_RW(rw, 0)) {
        seconds = Mix_MusicDuration(music);
        Mix_FreeMusic(music);
    }
    if (seconds < 0 || seconds * kOutputRate > static_cast<double>(kMaxDecodedFrames)) {
        SDL_RWclose(rw);
        return seconds < 0 ? LoadStatus::kUndecodable : LoadStatus::kTooLarge;
    }
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
    SDL_RWclose(rw);
    if (chunk == nullptr) {
        return LoadStatus::kUndecodable;
    }
    // The chunk is in the device's format: 16-bit stereo at the output rate.
    const std::size_t frames = chunk->alen / (sizeof(std::int16_t) * kOutputChannels);
    if (frames > kMaxDecodedFrames) {
        Mix_FreeChunk(chunk);
        return LoadStatus::kTooLarge;
    }
    std::vector<std::int16_t> samples(frames * kOutputChannels);
    if (!samples.empty()) {
        std::memcpy(samples.data(), chunk->abuf, samples.size() * sizeof(std::int16_t));
    }
    Mix_FreeChunk(chunk);
    *out = std::make_shared<const Sound>(std::move(samples));
    return LoadStatus::kOk;
}

}  // namespace platform::audio::sdl
