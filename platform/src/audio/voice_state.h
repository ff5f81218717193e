#pragma once
// What the mixer keeps per voice (effects and music alike). Guarded by the engine's lock.
#include <cstdint>
#include <memory>

#include "audio/rate_stream.h"
#include "platform/audio/output.h"
#include "platform/audio/sound.h"
#include "platform/window.h"

namespace platform::audio {

struct VoiceState {
    SoundPtr sound;
    double position = 0;  // frames into the sound
    bool playing = false;
    bool looping = false;
    bool in_mixer = false;

    int volume = 0;  // hundredths of a decibel
    int pan = 0;
    bool positional = false;
    Vector3 where;
    float gain_left = 1;
    float gain_right = 1;

    // Music only.
    bool music = false;
    bool finished = false;
    double rate = 1;
    WindowHandle notify_window = nullptr;
    std::uint32_t notify_message = 0;
    std::unique_ptr<RateStream> stream;  // resampler while rate != 1

    std::size_t FrameCount() const { return sound ? sound->FrameCount() : 0; }
};

}  // namespace platform::audio
