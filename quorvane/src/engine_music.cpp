/*
 * Keeps a list of music tracks addressed by position. LoadMusic appends an Mp3Track and returns
 * its index, PlayMusic and SetMusicRate look that index up through Track, and ClearMusicList stops
 * and drops every track. Each Mp3Track wraps a sound-layer track and remembers two things: a rate,
 * applied on each Play, and a loop flag that Poll uses to restart the track.
 */
#include "engine_music.h"

#include <cstdio>

#include "log_writer.h"
#include "path_line.h"

namespace quorvane {
bool Mp3Track::Open(const std::string& path, platform::WindowHandle window) {
    track_.SetNotifyWindow(window, kMusicEndMessage);
    return track_.Open(path);
}

void Mp3Track::Poll() {
    // Restarts only a track put in mode 3 that is no longer running.
    if (loop_ && !track_.Running()) {
        track_.Run();
    }
}

void Mp3Track::Play(int mode) {
    track_.SetRate(rate_);  // the layer refuses the initial 0 and keeps normal speed
    switch (mode) {
        case 0:
            track_.Run();
            break;
        case 1:
            track_.Stop();
            break;
        case 2:
            track_.Stop();
            track_.Seek(0.0);
            track_.Run();
            break;
        case 3:
            track_.Run();
            loop_ = true;
            break;
        default:
            break;
    }
}

int MusicService::LoadMusic(const std::string& path) {
    if (settings_.READ_SOUND == 1) {
        return -1;
    }
    LogWriter(PathLine("%sをMp3として読み込みます", path));
    // Appending before the open fixes the returned index as the last position in the list.
    tracks_.push_back(std::make_unique<Mp3Track>());
    if (!tracks_.back()->Open(path, window_)) {
        LogWriter(PathLine("%sの読み込みに失敗しました", path));
        return -1;  // the entry stays, as a failed texture's does
    }
    return static_cast<int>(tracks_.size()) - 1;
}

Mp3Track* MusicService::Track(int music) {
    if (settings_.READ_SOUND == 1 || music < 0 ||
        static_cast<std::size_t>(music) >= tracks_.size()) {
        return nullptr;
    }
    return tracks_[static_cast<std::size_t>(music)].get();
}

int MusicService::PlayMusic(int music, int mode) {
    Mp3Track* track = Track(music);
    if (track == nullptr) {
        return -1;
    }
    track->Play(mode);
    return 0;
}

int MusicService::SetMusicRate(int music, double rate) {
    Mp3Track* track = Track(music);
    if (track == nullptr) {
        return -1;
    }
    // Only stored here; the track's speed changes at its next Play.
    track->SetRate(rate);
    return 0;
}

int MusicService::ClearMusicList() {
    for (auto& t : tracks_) {
        t->Track().Stop();
    }
    // After clearing, every earlier index makes Track return null and the next load gets index 0.
    tracks_.clear();
    return 0;
}

}  // namespace quorvane
