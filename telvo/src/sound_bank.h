#pragma once
// The eleven sound effects: one performance and one segment per sound, so different sounds
// overlap and a sound started again restarts itself.
#include <array>
#include <string_view>

#include "platform/audio/segments.h"

namespace telvo {

enum class SoundId {
    MenuMove,
    Start,
    Boss,
    Bullet,
    Laser,
    Halberd,
    Hit,
    Katana,
    Explosion,
    Bomb,
    Spear,
};
inline constexpr int kSoundCount = 11;

struct SoundFile {
    SoundId id;
    std::string_view file;
    platform::audio::AudioPathType path;
};
extern const std::array<SoundFile, kSoundCount> kSoundFiles;

inline constexpr std::size_t kMaxDirectoryLength = 260;

class SoundBank {
  public:
    // Loads every sound from current_directory. 0 when the loader, or any step for MenuMove or
    // Start, fails (the later sounds then stay unloaded); failures of the other nine are not
    // looked at. 1 otherwise.
    int Load(std::string_view current_directory);
    // Starts the sound at once; one that did not load plays nothing.
    void Play(SoundId id);
    // Stops and drops every sound (at the end of the program, while the output is still open).
    void Release();
    // For tests: whether the sound's performance is playing.
    bool IsPlaying(SoundId id) const;
    bool HasSegment(SoundId id) const;
    // For tests: how often the sound was started, loaded or not.
    int Starts(SoundId id) const { return starts_[static_cast<std::size_t>(id)]; }

  private:
    struct Entry {
        platform::audio::Performance performance;
        platform::audio::SegmentPtr segment;
    };
    platform::audio::Loader loader_;
    std::array<Entry, kSoundCount> entries_;
    std::array<int, kSoundCount> starts_{};
};

}  // namespace telvo
