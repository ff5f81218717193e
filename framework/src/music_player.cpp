/*
 * Plays one music file and counts beats from the moment it started. MusicPlayer initialises COM on
 * its first Open, replaces any earlier track with a new one, and reports failures in a message
 * box. Its Play, Stop and Seek act only on an opened track and otherwise return kEFail. BeatTimer
 * wraps a MusicPlayer, records the clock when Play starts, and turns the elapsed milliseconds and
 * the tempo into whole beats and bars.
 */
#include "framework/music_player.h"

#include <cmath>
#include <limits>

#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/window.h"

namespace framework {
namespace {

void ShowError(std::string_view text) {
    platform::MessageBox(nullptr, text, kMusicErrorCaption,
                         platform::kMbOk | platform::kMbIconError);
}

// UTF-16 units the name takes: one per character, two beyond the basic plane.
std::size_t Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (unsigned char c : utf8) {
        // Continuation bytes (10xxxxxx) add nothing, and a lead byte of 0xF0 or above starts a
        // four-byte character that needs two units. Example: "a" counts 1, a two-byte character 1,
        // a four-byte character 2.
        if ((c & 0xC0) != 0x80) {
            units += c >= 0xF0 ? 2 : 1;
        }
    }
    return units;
}

}  // namespace

MusicPlayer::~MusicPlayer() {
    if (graph_) {
        graph_->Stop();
        graph_.reset();
    }
    // COM is uninitialised only if this object's Open initialised it.
    if (com_initialised_ == 1) {
        platform::CoUninitialize();
    }
}

void MusicPlayer::Open(std::string_view file_name) {
    // The name has to fit the 260-character buffer with its terminator; a longer one cannot be
    // the file's name, so it is reported like any file that cannot be read.
    const bool name_fits = Utf16Length(file_name) < kMusicPathCapacity;
    if (com_initialised_ == 0) {
        if (platform::Failed(platform::CoInitialize())) {
            ShowError(kComInitFailedText);
            return;
        }
        com_initialised_ = 1;
    }
    // The old track is destroyed before the new one is created.
    graph_.reset();
    graph_ = std::make_unique<platform::audio::MusicTrack>();
    // On failure graph_ is still set, and Play, Stop and Seek then rely on IsOpen to refuse it.
    if (!name_fits || !graph_->Open(file_name)) {
        ShowError(kFileLoadFailedText);
    }
}

platform::HResult MusicPlayer::Play() {
    if (!graph_ || !graph_->IsOpen()) {
        return platform::kEFail;
    }
    graph_->Run();
    return platform::kSOk;
}

platform::HResult MusicPlayer::Stop() {
    if (!graph_ || !graph_->IsOpen()) {
        return platform::kEFail;
    }
    graph_->Stop();
    return platform::kSOk;
}

platform::HResult MusicPlayer::Seek(double seconds) {
    if (!graph_ || !graph_->IsOpen()) {
        return platform::kEFail;
    }
    graph_->Seek(seconds);
    return platform::kSOk;
}

void BeatTimer::Open(std::string_view file_name) {
    player_.Open(file_name);
}

void BeatTimer::SetTempo(std::int32_t beats_per_minute) {
    tempo_ = beats_per_minute;
}

std::int32_t BeatTimer::GetBeat() {
    constexpr float kPerMinute = 1.6666667e-5f;  // 1 / 60000
    // Unsigned subtraction, so a clock wrap between Play and now still gives the true elapsed
    // milliseconds.
    const std::uint32_t elapsed = platform::GetTime() - start_time_;
    // The 64-bit product cannot overflow for any 32-bit elapsed time and tempo. Example: 30000 ms
    // at 120 bpm gives 3600000 / 60000 = 60 beats.
    const std::int64_t product = std::int64_t{elapsed} * tempo_;
    const float beat = std::trunc(static_cast<float>(product) * kPerMinute);
    // Values outside the int32 range are clamped, because converting such a float to int32 is
    // undefined.
    if (beat >= 2147483648.0f) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (beat < -2147483648.0f) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(beat);
}

platform::HResult BeatTimer::Seek(double seconds) {
    return player_.Seek(seconds);
}

std::int32_t BeatTimer::GetBar() {
    // Four beats make a bar. Integer division truncates toward zero, so beats -1 to -3 give bar 0.
    return GetBeat() / 4;
}

platform::HResult BeatTimer::Play() {
    // The start time is taken before playback begins, and it is kept even if Play fails.
    start_time_ = platform::GetTime();
    return player_.Play();
}

platform::HResult BeatTimer::Stop() {
    return player_.Stop();
}

}  // namespace framework
