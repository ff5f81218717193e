#pragma once
// The sound output: which back end mixes the voices, and the listener of positional voices.
//
// Kinds of back end:
// - Sdl: SDL2_mixer on the default device, 44.1 kHz stereo, about 20 ms buffers. Every voice
//   and the music are mixed by our own mixer inside SDL2_mixer's music hook.
// - Silent: the same bookkeeping without a device; voices advance by the host clock (the
//   virtual clock under the headless host), read whenever a sound service is called.
// The output opens on first use from any thread. kAuto picks Sdl under the SDL host and Silent
// under any other; when no device opens, Sdl falls back to Silent with one line on stderr, so a
// game without a sound device runs silently and never fails.
namespace platform::audio {

enum class Backend { kAuto, kSdl, kSilent };

inline constexpr int kOutputRate = 44100;
inline constexpr int kOutputChannels = 2;

// Asks for a back end at the next opening (an open output is closed first).
void SelectBackend(Backend backend);
// The back end in use, opening the output when it is not open yet (never kAuto).
Backend ActiveBackend();
// Stops every voice and the music and releases the device; the next use opens again.
void CloseOutput();

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;
};

// The listener stands at the origin. front all zero faces +z with +y up (the default).
void SetListenerOrientation(Vector3 front, Vector3 top);

}  // namespace platform::audio
