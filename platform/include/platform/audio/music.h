#pragma once
// A music track: a whole file decoded when opened (WAV, OGG, MP3), played as one voice
// with its own rate. Stop keeps the position; the end sets the finished state and posts a
// message to the window given by SetNotifyWindow, once per pass.
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/window.h"

namespace platform::audio {

struct VoiceState;

class MusicTrack {
  public:
    MusicTrack();
    ~MusicTrack();
    MusicTrack(const MusicTrack&) = delete;
    MusicTrack& operator=(const MusicTrack&) = delete;

    // Replaces whatever was open. False when the file is missing, undecodable or too large;
    // the track is then empty and every operation does nothing.
    bool Open(std::string_view path);
    bool IsOpen() const;

    void Run();   // from the current position; from the start after the end
    void Stop();  // keeps the position
    bool Running() const;
    bool Finished() const;      // ran to its end (not looping) since the last Run or Seek
    void Seek(double seconds);  // clamped to 0..duration
    double Position() const;    // seconds
    double Duration() const;
    // rate <= 0 is refused (false) and the old rate kept. 1 is normal speed.
    bool SetRate(double rate);
    double Rate() const;
    void SetLoop(bool loop);
    // message (wParam 0, lParam 0) posted to window each time the end is reached.
    void SetNotifyWindow(WindowHandle window, std::uint32_t message);

  private:
    std::shared_ptr<VoiceState> state_;
};

}  // namespace platform::audio
