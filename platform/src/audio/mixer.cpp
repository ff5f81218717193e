/*
 * Mixes the listed voices into interleaved 16-bit stereo, or moves them forward with no output,
 * and drops each from the list once it stops playing. Start, Remove, StopAll and DropStopped keep
 * each voice's in_mixer flag in step with its presence in voices_, so a voice is listed at most
 * once. Render sums every voice into a float accumulator at the gains UpdateGains stored on it,
 * then clips the sums to 16 bits. Skip moves positions by the same frames, scaled by rate for
 * music. Both reach ReachEnd at a sound's end, which loops or stops the voice and queues the
 * notices that TakeNotices hands out.
 */
#include "audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/voice.h"

namespace platform::audio {
namespace {

// Frames per read; scratch_ holds this many stereo frames, so no read into it may ask for more.
constexpr std::size_t kBlockFrames = 512;

Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
float Length(Vector3 a) {
    return std::sqrt(Dot(a, a));
}

}  // namespace

// Amplitude gain is 10^(dB/20) and dB is hundredths/100, hence /2000: -600 gives 10^-0.3, about
// 0.5, and 0 gives 1.
float GainOfHundredthsDb(int hundredths_db) {
    if (hundredths_db <= kVolumeMin) {
        return 0.0f;
    }
    return static_cast<float>(std::pow(10.0, hundredths_db / 2000.0));
}

void Mixer::Start(const std::shared_ptr<VoiceState>& voice) {
    // The flag keeps a second Start of a listed voice from adding it twice.
    if (!voice->in_mixer) {
        voice->in_mixer = true;
        voices_.push_back(voice);
    }
}

void Mixer::Remove(VoiceState& voice) {
    if (!voice.in_mixer) {
        return;
    }
    voice.in_mixer = false;
    // Matched by address, since the caller passes a reference, not the shared pointer.
    std::erase_if(voices_, [&](const auto& v) { return v.get() == &voice; });
}

void Mixer::StopAll() {
    for (auto& v : voices_) {
        v->playing = false;
        // Cleared before the list empties, so a later Start can list these voices again.
        v->in_mixer = false;
    }
    voices_.clear();
}

void Mixer::SetListener(Vector3 front, Vector3 top) {
    // A zero-length vector gives no direction to pan by, so the default (facing +z, +y up) is
    // used.
    front_ = Length(front) > 0 ? front : Vector3{0, 0, 1};
    top_ = Length(top) > 0 ? top : Vector3{0, 1, 0};
    for (auto& v : voices_) {
        UpdateGains(*v);
    }
}

void Mixer::UpdateGains(VoiceState& v) const {
    const float volume = GainOfHundredthsDb(v.volume);
    float left = 1;
    float right = 1;
    if (v.positional) {
        const float distance = Length(v.where);
        Vector3 side = Cross(top_, front_);  // +x for the default listener
        const float side_length = Length(side);
        // s is the cosine between the source direction and the listener's side axis. Default
        // listener, source at (2,0,0): s = 1 and attenuation 1/2, so left = 0 and right = 0.5. A
        // source at (0,0,3) gives s = 0 and both gains 1/3.
        const float s = distance > 0 && side_length > 0
                            ? std::clamp(Dot(v.where, side) / (distance * side_length), -1.0f, 1.0f)
                            : 0.0f;
        const float attenuation = distance > 1 ? 1 / distance : 1;
        left = std::min(1.0f, 1 - s) * attenuation;
        right = std::min(1.0f, 1 + s) * attenuation;
    } else if (v.pan < 0) {
        // Panning lowers only the far side: pan -600 leaves left at 1 and sets right to about 0.5.
        right = GainOfHundredthsDb(v.pan);
    } else if (v.pan > 0) {
        left = GainOfHundredthsDb(-v.pan);
    }
    v.gain_left = volume * left;
    v.gain_right = volume * right;
}

// Music with a notify window queues a notice at every end, each loop included. A looping voice
// restarts at zero and goes on. Otherwise music stays at its end, marked finished, and other
// voices rewind to zero.
bool Mixer::ReachEnd(VoiceState& v) {
    if (v.music && v.notify_window != nullptr) {
        notices_.push_back({v.notify_window, v.notify_message});
    }
    // A looping voice with no frames would hit its end again at once, so it stops instead.
    if (v.looping && v.FrameCount() > 0) {
        v.position = 0;
        return true;
    }
    v.playing = false;
    if (v.music) {
        v.finished = true;
        v.position = static_cast<double>(v.FrameCount());
    } else {
        v.position = 0;
    }
    return false;
}

// Copies up to `frames` frames from the truncated position, looping through ReachEnd. It returns
// fewer only when the voice stopped, and a null dst only advances. Total 1000, position 900, 512
// asked: 100 are copied, the voice loops, then 412 more.
std::size_t Mixer::ReadSource(VoiceState& v, std::size_t frames, std::int16_t* dst) {
    const std::size_t total = v.FrameCount();
    std::size_t got = 0;
    while (got < frames && v.playing) {
        const auto at = static_cast<std::size_t>(v.position);
        if (at >= total) {
            if (!ReachEnd(v)) {
                break;
            }
            continue;
        }
        const std::size_t k = std::min(frames - got, total - at);
        if (dst != nullptr) {
            // Samples are interleaved, two per frame, hence the doubled offset and count.
            const auto samples = v.sound->Samples().subspan(at * 2, k * 2);
            std::copy(samples.begin(), samples.end(), dst + got * 2);
        }
        v.position = static_cast<double>(at + k);
        got += k;
    }
    return got;
}

void Mixer::AdvanceBy(VoiceState& v, double frames) {
    const auto total = static_cast<double>(v.FrameCount());
    while (v.playing) {
        const double left = total - v.position;
        if (frames < left) {
            v.position += frames;
            return;
        }
        frames -= left;
        v.position = total;
        // A long skip over a looping voice: whole passes at once, one notice for them.
        if (v.looping && total > 0 && frames >= total) {
            // Total 100, position 90, 350 frames: 10 reach the end, 340 become 40, one loop
            // follows, and the position ends at 40.
            frames = std::fmod(frames, total);
        }
        if (!ReachEnd(v)) {
            return;
        }
    }
}

// Music at a rate other than 1 goes through a RateStream made on first need. Blocks are pushed
// into it until it holds what is asked, and it is flushed once the source stops, so its remaining
// output still drains after playing ends.
void Mixer::RenderVoice(VoiceState& v, std::size_t frames) {
    const bool resample = v.music && v.rate != 1.0;
    if (resample && !v.stream) {
        v.stream = std::make_unique<RateStream>(v.rate);
    }
    std::size_t done = 0;
    while (done < frames && (v.playing || (resample && v.stream->Available() > 0))) {
        const std::size_t want = std::min(kBlockFrames, frames - done);
        std::size_t got = 0;
        if (resample) {
            while (v.stream->Available() < want && v.playing) {
                const std::size_t read = ReadSource(v, kBlockFrames, scratch_.data());
                v.stream->Put(scratch_.data(), read);
                if (!v.playing) {
                    v.stream->Flush();
                }
            }
            got = v.stream->Get(scratch_.data(), want);
            if (got == 0) {
                break;
            }
        } else {
            got = ReadSource(v, want, scratch_.data());
        }
        // A short `got` leaves the rest of this span at the zero Render put there.
        float* acc = accum_.data() + done * 2;
        for (std::size_t i = 0; i < got; ++i) {
            acc[2 * i] += scratch_[2 * i] * v.gain_left;
            acc[2 * i + 1] += scratch_[2 * i + 1] * v.gain_right;
        }
        done += got;
    }
    // Output the stream still holds is dropped once the voice stopped, so a restart begins with
    // none of it.
    if (!v.playing && v.stream) {
        v.stream->Clear();
    }
}

void Mixer::Render(std::int16_t* out, std::size_t frames) {
    accum_.assign(frames * 2, 0.0f);
    scratch_.resize(kBlockFrames * 2);
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        RenderVoice(*voices_[i], frames);
    }
    for (std::size_t i = 0; i < frames * 2; ++i) {
        // Overlapping voices can sum past 16 bits; sums are rounded and clipped, not wrapped.
        out[i] = static_cast<std::int16_t>(std::clamp(std::lrint(accum_[i]), -32768L, 32767L));
    }
    DropStopped();
}

void Mixer::Skip(std::size_t frames) {
    for (auto& v : voices_) {
        // Music's rate scales how fast its position moves; other voices move one frame per output
        // frame.
        AdvanceBy(*v,
                  v->music ? static_cast<double>(frames) * v->rate : static_cast<double>(frames));
    }
    DropStopped();
}

// Clears in_mixer on each voice dropped, so Start can list it again.
void Mixer::DropStopped() {
    std::erase_if(voices_, [](const auto& v) {
        if (v->playing) {
            return false;
        }
        v->in_mixer = false;
        return true;
    });
}

std::vector<EndNotice> Mixer::TakeNotices() {
    std::vector<EndNotice> out;
    out.swap(notices_);
    return out;
}

}  // namespace platform::audio
