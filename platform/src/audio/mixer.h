#pragma once
// The mixer: the voices that play, advanced either by rendering output (the device) or by
// skipping frames (the silent back end). The engine's lock is held around every call.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/voice_state.h"
#include "platform/audio/output.h"

namespace platform::audio {

struct EndNotice {
    WindowHandle window = nullptr;
    std::uint32_t message = 0;
};

class Mixer {
  public:
    // Adds the voice to those mixed (once); it must be playing.
    void Start(const std::shared_ptr<VoiceState>& voice);
    void Remove(VoiceState& voice);
    void StopAll();
    std::size_t VoiceCount() const { return voices_.size(); }

    // Interleaved stereo output, replacing what out held.
    void Render(std::int16_t* out, std::size_t frames);
    void Skip(std::size_t frames);

    void SetListener(Vector3 front, Vector3 top);
    void UpdateGains(VoiceState& voice) const;

    // Music ends reached since the last call, to be posted outside the lock.
    std::vector<EndNotice> TakeNotices();

  private:
    std::size_t ReadSource(VoiceState& v, std::size_t frames, std::int16_t* dst);
    void AdvanceBy(VoiceState& v, double frames);
    bool ReachEnd(VoiceState& v);  // true when the voice goes on (loops)
    void RenderVoice(VoiceState& v, std::size_t frames);
    void DropStopped();

    std::vector<std::shared_ptr<VoiceState>> voices_;
    std::vector<float> accum_;
    std::vector<std::int16_t> scratch_;
    Vector3 front_{0, 0, 1};
    Vector3 top_{0, 1, 0};
    std::vector<EndNotice> notices_;
};

// 10^(hundredths / 2000); 0 at kVolumeMin and below.
float GainOfHundredthsDb(int hundredths_db);

}  // namespace platform::audio
