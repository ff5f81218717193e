#pragma once
// A music player over one platform music track, and a beat clock that turns the time since its
// Play into beats and bars of a tempo. Used from the frame loop's thread.
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/audio/music.h"
#include "platform/com.h"

namespace framework {

inline constexpr std::string_view kComInitFailedText = "COMライブラリ初期化失敗";
inline constexpr std::string_view kFileLoadFailedText = "ファイル読み込み失敗";
inline constexpr std::string_view kMusicErrorCaption = "Error";
// Characters a file name may have, its terminator included.
inline constexpr std::size_t kMusicPathCapacity = 260;

class MusicPlayer {
  public:
    MusicPlayer() = default;
    virtual ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Failures are told by message boxes only. A second Open replaces the first track.
    virtual void Open(std::string_view file_name);
    // Without a track (never opened, or the file failed) these do nothing and return kEFail.
    virtual platform::HResult Play();
    virtual platform::HResult Stop();  // keeps the position
    virtual platform::HResult Seek(double seconds);

  private:
    std::unique_ptr<platform::audio::MusicTrack> graph_;  // null until opened
    std::int32_t com_initialised_ = 0;
};

class BeatTimer final {
  public:
    virtual void Open(std::string_view file_name);
    virtual void SetTempo(std::int32_t beats_per_minute);
    // (now - start) × tempo × 1.6666667e-5f, truncated; the product taken in 64 bits and the
    // beat saturated to the int32 range.
    virtual std::int32_t GetBeat();
    virtual platform::HResult Seek(double seconds);
    virtual std::int32_t GetBar();     // four beats to the bar
    virtual platform::HResult Play();  // the start time is taken first
    virtual platform::HResult Stop();

  private:
    MusicPlayer player_;
    std::uint32_t start_time_ = 0;
    std::int32_t tempo_ = 0;
};

}  // namespace framework
