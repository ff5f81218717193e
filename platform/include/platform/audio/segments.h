#pragma once
// Sounds played as segments: a loader that finds WAV files in a search directory, segments
// with a repeat count, and performances that play one segment at a time, each started sound
// cutting off the one before. What a program of many short effects needs: one performance per
// effect, so that different effects overlap and one effect restarts itself.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/sound.h"
#include "platform/audio/voice.h"
#include "platform/com.h"

namespace platform::audio {

// Audio paths a performance is set up with. Effects such as reverb are part of the sounds
// themselves, so the type changes nothing in what is heard.
enum class AudioPathType { kDynamicStereo, kSharedStereoPlusReverb };

inline constexpr std::uint32_t kRepeatForever = 0xFFFFFFFFu;

class Segment {
  public:
    explicit Segment(SoundPtr sound) : sound_(std::move(sound)) {}
    // Plays after the first time: 0 once, kRepeatForever until stopped.
    HResult SetRepeats(std::uint32_t repeats);
    std::uint32_t Repeats() const { return repeats_; }
    const SoundPtr& Sound() const { return sound_; }

  private:
    SoundPtr sound_;
    std::uint32_t repeats_ = 0;
};
using SegmentPtr = std::shared_ptr<Segment>;

class Loader {
  public:
    // kEInvalidArg when the directory does not exist; the old one stays.
    HResult SetSearchDirectory(std::string_view directory);
    // A WAV file named relative to the search directory (or absolute). kEFail when it is missing
    // or cannot be decoded; *out is then left null.
    HResult LoadSegment(std::string_view file_name, SegmentPtr* out);

  private:
    std::string directory_;
};

class Performance {
  public:
    HResult InitAudio(AudioPathType path_type, int channels);
    // Makes the segment's sound ready to play at once on this performance.
    HResult Download(const SegmentPtr& segment);
    // Starts the segment now, cutting off what this performance played. A null segment, one
    // not downloaded here or a performance not initialised plays nothing: kEFail.
    HResult PlaySegment(const SegmentPtr& segment);
    HResult Stop();
    bool IsPlaying() const;

  private:
    bool initialised_ = false;
    SegmentPtr downloaded_;
    SoundPtr source_;  // what voice_ plays: source_ with its repeats laid end to end
    std::uint32_t source_repeats_ = 0;
    Voice voice_;
};

}  // namespace platform::audio
