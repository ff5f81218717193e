#pragma once
// A voice plays one sound: once or looping, with a volume, a pan or a position against the
// listener. Any thread may call any operation. Voices overlap freely; the mixer takes as many
// as play at once.
#include <memory>

#include "platform/audio/output.h"
#include "platform/audio/sound.h"

namespace platform::audio {

inline constexpr int kVolumeMax = 0;       // hundredths of a decibel
inline constexpr int kVolumeMin = -10000;  // silence
inline constexpr int kPanLeft = -10000;    // right side silent
inline constexpr int kPanRight = 10000;

struct VoiceState;

class Voice {
  public:
    Voice() = default;  // plays nothing
    explicit Voice(SoundPtr sound);
    ~Voice();
    Voice(Voice&& other) noexcept;
    Voice& operator=(Voice&& other) noexcept;
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    // A new voice on the same samples, with this one's volume, pan and position, not playing.
    Voice Duplicate() const;
    bool HasSound() const;

    // Starts the voice: a voice that plays restarts from the beginning, a stopped one goes on
    // from where it stopped, one that ran to its end starts again.
    void Play(bool looping);
    void Stop();    // keeps the position
    void Rewind();  // to the beginning, playing or not
    bool Playing() const;
    double PositionSeconds() const;

    // False (and nothing changes) outside kVolumeMin..kVolumeMax / kPanLeft..kPanRight.
    bool SetVolume(int hundredths_db);
    bool SetPan(int hundredths_db);
    // Makes the voice positional: panned by its angle to the listener's front and attenuated as
    // 1 / distance beyond one unit. A positional voice ignores SetPan.
    void SetPosition(Vector3 position);

  private:
    std::shared_ptr<VoiceState> state_;
};

}  // namespace platform::audio
