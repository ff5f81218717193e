#pragma once
// The engine's sound effects: WAVE files in plain or positional buffers on the sound device,
// played by list position. READ_SOUND = 1 turns every service off; USE_3DSOUND = 1 makes
// positional loads plain.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine_wave.h"
#include "launch_settings.h"
#include "platform/audio/sound_device.h"
#include "platform/window.h"

namespace quorvane {

struct SoundBuffer {
    std::unique_ptr<platform::audio::DeviceBuffer> buffer;  // null after a failed load
    bool positional = false;
};

class SoundService {
  public:
    explicit SoundService(const LaunchSettings& settings) : settings_(settings) {}

    int InitDirectSound(platform::WindowHandle window);
    int LoadWave2D(const std::string& path);
    int LoadWave3D(const std::string& path);
    // mode: 0 play once, 1 stop, 2 rewind, 3 play looping; volume in hundredths of a decibel.
    int PlayWave(int sound, float x, float z, int volume, int mode);
    // The same on a new duplicate, so a sound overlaps itself. Each duplicate is released once
    // it has stopped. Returns the index or -1 when nothing was done.
    int PlayWaveCopy(int sound, float x, float z, int volume, int mode);

    bool IsPlaying(int sound);
    bool IsPositional(int sound);
    // Duplicates still held (playing, or not yet found stopped).
    std::size_t LiveCopies();

  private:
    int Load(const std::string& path, bool positional);
    platform::audio::DeviceBuffer* Find(int sound);
    void ReleaseFinishedCopies();

    const LaunchSettings& settings_;
    std::unique_ptr<platform::audio::SoundDevice> device_;
    std::vector<SoundBuffer> sounds_;
    std::vector<std::unique_ptr<platform::audio::DeviceBuffer>> copies_;
};

}  // namespace quorvane
