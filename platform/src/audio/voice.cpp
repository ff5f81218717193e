/*
 * Voice is the handle through which the engine's mixer plays a sound. It owns a shared VoiceState
 * that the mixer is given on Start. Every read or change of that state happens inside a Session,
 * whose mixer recomputes the gains after each setting.
 */
#include "platform/audio/voice.h"

#include "audio/engine.h"

namespace platform::audio {

Voice::Voice(SoundPtr sound) : state_(std::make_shared<VoiceState>()) {
    state_->sound = std::move(sound);
}

Voice::~Voice() {
    // Stopping on destruction removes the state from the mixer.
    Stop();
}

Voice::Voice(Voice&& other) noexcept = default;

Voice& Voice::operator=(Voice&& other) noexcept {
    if (this != &other) {
        // The voice being replaced is stopped first, so it leaves the mixer.
        Stop();
        state_ = std::move(other.state_);
    }
    return *this;
}

Voice Voice::Duplicate() const {
    Voice copy;
    if (!state_) {
        return copy;
    }
    Session session;
    copy.state_ = std::make_shared<VoiceState>();
    VoiceState& c = *copy.state_;
    // Only the sound and its volume, pan and position settings are copied; the play position,
    // playing and looping stay as a fresh state has them.
    c.sound = state_->sound;
    c.volume = state_->volume;
    c.pan = state_->pan;
    c.positional = state_->positional;
    c.where = state_->where;
    session.mixer().UpdateGains(c);
    return copy;
}

bool Voice::HasSound() const {
    return state_ && state_->sound && state_->sound->FrameCount() > 0;
}

void Voice::Play(bool looping) {
    if (!HasSound()) {
        return;
    }
    Session session;
    VoiceState& v = *state_;
    // Playing a voice that is already playing restarts it from the beginning.
    if (v.playing) {
        v.position = 0;
    }
    v.looping = looping;
    v.playing = true;
    session.mixer().UpdateGains(v);
    session.mixer().Start(state_);
}

void Voice::Stop() {
    if (!state_) {
        return;
    }
    // Nothing plays while the output is closed.
    if (auto engine = Engine::IfOpen()) {
        Session session(std::move(engine));
        state_->playing = false;
        session.mixer().Remove(*state_);
    }
}

void Voice::Rewind() {
    if (!state_) {
        return;
    }
    Session session;
    state_->position = 0;
}

bool Voice::Playing() const {
    if (!state_) {
        return false;
    }
    Session session;
    return state_->playing;
}

double Voice::PositionSeconds() const {
    if (!state_) {
        return 0;
    }
    Session session;
    return state_->position / kOutputRate;
}

bool Voice::SetVolume(int hundredths_db) {
    // Values out of range are refused and change nothing.
    if (!state_ || hundredths_db < kVolumeMin || hundredths_db > kVolumeMax) {
        return false;
    }
    Session session;
    state_->volume = hundredths_db;
    session.mixer().UpdateGains(*state_);
    return true;
}

bool Voice::SetPan(int hundredths_db) {
    if (!state_ || hundredths_db < kPanLeft || hundredths_db > kPanRight) {
        return false;
    }
    Session session;
    state_->pan = hundredths_db;
    session.mixer().UpdateGains(*state_);
    return true;
}

void Voice::SetPosition(Vector3 position) {
    if (!state_) {
        return;
    }
    Session session;
    state_->positional = true;
    state_->where = position;
    session.mixer().UpdateGains(*state_);
}

}  // namespace platform::audio
