/*
 * Plays one sound as a music voice in the shared mixer. The track owns a VoiceState marked as
 * music, and each method that touches it holds a Session while the mixer reads the same state.
 * Open loads a file and resets the voice, Run lists it with the mixer, and Stop unlists it. Seek,
 * Position and Duration convert between seconds and frames at the output rate.
 */
#include "platform/audio/music.h"

#include <algorithm>

#include "audio/engine.h"
#include "platform/audio/sound.h"

namespace platform::audio {

MusicTrack::MusicTrack() : state_(std::make_shared<VoiceState>()) {
    state_->music = true;
}

MusicTrack::~MusicTrack() {
    // Stop does nothing once the engine is closed, so the destructor can run after that.
    Stop();
}

bool MusicTrack::Open(std::string_view path) {
    SoundPtr sound;
    const LoadStatus status = LoadSoundFile(path, &sound);
    Session session;
    VoiceState& v = *state_;
    v.playing = false;
    // Stopped and unlisted before the sound changes, so the mixer never reads the new sound at an
    // old position.
    session.mixer().Remove(v);
    // A failed load leaves no sound, and Run then does nothing.
    v.sound = status == LoadStatus::kOk ? sound : nullptr;
    v.position = 0;
    v.finished = false;
    if (v.stream) {
        v.stream->Clear();
    }
    return v.sound != nullptr;
}

bool MusicTrack::IsOpen() const {
    Session session;
    return state_->sound != nullptr;
}

void MusicTrack::Run() {
    Session session;
    VoiceState& v = *state_;
    // An already playing voice returns here, so it is never listed twice.
    if (v.FrameCount() == 0 || v.playing) {
        return;
    }
    // Music that stopped at its end keeps its position there; Run starts it over.
    if (v.position >= static_cast<double>(v.FrameCount())) {
        v.position = 0;
    }
    v.finished = false;
    v.playing = true;
    session.mixer().Start(state_);
}

void MusicTrack::Stop() {
    if (auto engine = Engine::IfOpen()) {
        Session session(std::move(engine));
        state_->playing = false;
        session.mixer().Remove(*state_);
    }
}

bool MusicTrack::Running() const {
    Session session;
    return state_->playing;
}

bool MusicTrack::Finished() const {
    Session session;
    return state_->finished;
}

void MusicTrack::Seek(double seconds) {
    Session session;
    VoiceState& v = *state_;
    if (!v.sound) {
        return;
    }
    // Negative seconds go to the start, and seconds past the end go to the end.
    const double frames =
        std::clamp(seconds * kOutputRate, 0.0, static_cast<double>(v.FrameCount()));
    v.position = frames;
    v.finished = false;
    if (v.stream) {
        v.stream->Clear();
    }
}

double MusicTrack::Position() const {
    Session session;
    return state_->position / kOutputRate;
}

double MusicTrack::Duration() const {
    Session session;
    return static_cast<double>(state_->FrameCount()) / kOutputRate;
}

bool MusicTrack::SetRate(double rate) {
    // Written this way so NaN is refused too.
    if (!(rate > 0)) {
        return false;
    }
    Session session;
    state_->rate = rate;
    // The mixer builds a new RateStream for the new rate on its next render.
    state_->stream.reset();
    return true;
}

double MusicTrack::Rate() const {
    Session session;
    return state_->rate;
}

void MusicTrack::SetLoop(bool loop) {
    Session session;
    state_->looping = loop;
}

void MusicTrack::SetNotifyWindow(WindowHandle window, std::uint32_t message) {
    Session session;
    state_->notify_window = window;
    state_->notify_message = message;
}

}  // namespace platform::audio
