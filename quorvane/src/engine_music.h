#pragma once
// The engine's music: files decoded by the sound layer, played by list position, each track
// with its own rate and loop flag; the end of a track posts message 0x402 to the main window.
#include <memory>
#include <string>
#include <vector>

#include "launch_settings.h"
#include "platform/audio/music.h"
#include "platform/window.h"

namespace quorvane {

inline constexpr std::uint32_t kMusicEndMessage = 0x402;

class Mp3Track {
  public:
    bool Open(const std::string& path, platform::WindowHandle window);
    // A looping track that has stopped runs again.
    void Poll();
    void SetRate(double rate) { rate_ = rate; }
    void Play(int mode);
    platform::audio::MusicTrack& Track() { return track_; }

  private:
    platform::audio::MusicTrack track_;
    double rate_ = 0.0;  // 0 keeps the layer's normal speed
    bool loop_ = false;
};

class MusicService {
  public:
    MusicService(const LaunchSettings& settings, const platform::WindowHandle& window)
        : settings_(settings), window_(window) {}

    int LoadMusic(const std::string& path);
    // mode: 0 run, 1 stop, 2 rewind and run, 3 run and loop.
    int PlayMusic(int music, int mode);
    int SetMusicRate(int music, double rate);
    // Stops and deletes every track.
    int ClearMusicList();
    Mp3Track* Track(int music);

  private:
    const LaunchSettings& settings_;
    const platform::WindowHandle& window_;
    std::vector<std::unique_ptr<Mp3Track>> tracks_;
};

}  // namespace quorvane
