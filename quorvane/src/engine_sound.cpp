/*
 * Loads WAVE sounds into device buffers and plays them by their position in sounds_.
 * InitDirectSound must succeed first; without a device every load fails yet still takes a slot.
 * Load reads the file, parses it with ReadEngineWave, copies the PCM bytes into a new buffer and
 * stores it. Find maps an index to that buffer for PlayWave, IsPlaying and IsPositional.
 * PlayWaveCopy plays a duplicate instead and keeps it in copies_ until a later call finds it
 * stopped.
 */
#include "engine_sound.h"

#include <algorithm>
#include <cstdio>

#include "log_writer.h"
#include "path_line.h"
#include "platform/audio/riff.h"
#include "platform/audio/sound.h"
#include "platform/fs.h"
#include "platform/message_box.h"

namespace quorvane {
namespace {

namespace audio = platform::audio;

void Fail(const char* box_text, const char* log_text) {
    platform::MessageBox(nullptr, box_text, "error", platform::kMbOk | platform::kMbIconError);
    LogWriter(log_text);
}

}  // namespace

// Each step needs the one before it; any failure shows a box, logs and drops the device, so later
// loads see a null device_ and fail.
int SoundService::InitDirectSound(platform::WindowHandle window) {
    if (platform::Failed(audio::SoundDevice::Create(&device_))) {
        Fail("DirectSound オブジェクトの作成に失敗しました。",
             "DirectSound オブジェクトの作成に失敗しました");
        return -1;
    }
    if (platform::Failed(device_->SetCooperativeLevel(window, audio::kCooperativePriority))) {
        Fail("DirectSound の協調レベルの設定に失敗しました。",
             "DirectSound の協調レベルの設定に失敗しました");
        device_.reset();
        return -1;
    }
    if (platform::Failed(device_->CreatePrimaryBuffer())) {
        Fail("プライマリサウンドバッファの作成に失敗しました。",
             "プライマリサウンドバッファの作成に失敗しました");
        device_.reset();
        return -1;
    }
    if (platform::Failed(device_->GetListener())) {
        Fail("リスナーの作成に失敗しました。", "リスナーの作成に失敗しました");
        device_.reset();
        return -1;
    }
    device_->SetListenerOrientation({}, {});
    return 0;
}

int SoundService::LoadWave2D(const std::string& path) {
    if (settings_.READ_SOUND == 1) {
        return -1;
    }
    return Load(path, false);
}

int SoundService::LoadWave3D(const std::string& path) {
    if (settings_.READ_SOUND == 1) {
        return -1;
    }
    // positional is true unless USE_3DSOUND is 1, so with USE_3DSOUND at 0 a 3D load gets a
    // positional buffer.
    return Load(path, settings_.USE_3DSOUND != 1);
}

int SoundService::Load(const std::string& path, bool positional) {
    LogWriter(
        PathLine(positional ? "%sを3DWavとして読み込みます" : "%sを2DWavとして読み込みます", path));
    // The slot is taken first so the index is fixed; on any failure it stays with a null buffer,
    // and Find then returns null for it.
    sounds_.emplace_back();
    const int index = static_cast<int>(sounds_.size()) - 1;
    auto fail = [&] {
        LogWriter(PathLine("%sの読み込みに失敗しました", path));
        return -1;
    };
    if (device_ == nullptr) {
        return fail();
    }
    std::vector<std::uint8_t> bytes;
    if (const platform::FileRead read =
            platform::ReadDataFile(path, platform::audio::kMaxSoundFileBytes, &bytes);
        !read.ok()) {
        platform::ReportNotLoaded(path, read.why);
        return fail();
    }
    const std::optional<EngineWave> wave = ReadEngineWave(bytes);
    // Only PCM data is copied into the buffer; any other format tag is refused here.
    if (!wave || wave->format_tag != audio::kWaveFormatPcm) {
        platform::ReportNotLoaded(path, "not a PCM WAV sound");
        return fail();
    }
    std::unique_ptr<audio::DeviceBuffer> buffer;
    const auto size = static_cast<std::uint32_t>(wave->data.size());
    if (platform::Failed(device_->CreateBuffer(wave->format, size, positional, &buffer))) {
        return fail();
    }
    void* region = nullptr;
    std::uint32_t region_bytes = 0;
    if (platform::Failed(buffer->Lock(0, size, &region, &region_bytes))) {
        return fail();
    }
    std::copy(wave->data.begin(), wave->data.begin() + region_bytes,
              static_cast<std::uint8_t*>(region));
    if (platform::Failed(buffer->Unlock())) {
        return fail();
    }
    // Positional buffers start at the origin until PlayWave moves them.
    if (positional) {
        buffer->SetPosition({});
    }
    sounds_[static_cast<std::size_t>(index)] = {std::move(buffer), positional};
    return index;
}

audio::DeviceBuffer* SoundService::Find(int sound) {
    if (settings_.READ_SOUND == 1 || sound < 0 ||
        static_cast<std::size_t>(sound) >= sounds_.size()) {
        return nullptr;
    }
    return sounds_[static_cast<std::size_t>(sound)].buffer.get();
}

namespace {

void Apply(audio::DeviceBuffer& buffer, float x, float z, int volume, int mode) {
    // Volume and, for positional buffers, position are set before the mode is applied, so a stop
    // or rewind still updates them; y is always 0.
    buffer.SetVolume(volume);
    if (buffer.Positional()) {
        buffer.SetPosition({x, 0.0f, z});
    }
    switch (mode) {
        case 0:
            buffer.Play(false);
            break;
        case 1:
            buffer.Stop();
            break;
        // Rewind alone does not start playback.
        case 2:
            buffer.Rewind();
            break;
        case 3:
            buffer.Play(true);
            break;
        default:
            break;
    }
}

}  // namespace

int SoundService::PlayWave(int sound, float x, float z, int volume, int mode) {
    audio::DeviceBuffer* buffer = Find(sound);
    if (buffer == nullptr) {
        return -1;
    }
    Apply(*buffer, x, z, volume, mode);
    return 0;
}

int SoundService::PlayWaveCopy(int sound, float x, float z, int volume, int mode) {
    // Pruning first keeps copies_ from growing with duplicates that have already ended.
    ReleaseFinishedCopies();
    audio::DeviceBuffer* buffer = Find(sound);
    if (buffer == nullptr) {
        return -1;
    }
    std::unique_ptr<audio::DeviceBuffer> copy = buffer->Duplicate();
    if (copy == nullptr) {
        return -1;
    }
    Apply(*copy, x, z, volume, mode);
    // A copy that is not playing after Apply, as with mode 1 or 2, is destroyed here at once.
    if (copy->IsPlaying()) {
        copies_.push_back(std::move(copy));
    }
    return sound;
}

void SoundService::ReleaseFinishedCopies() {
    // Removes every held duplicate that reports it is no longer playing.
    std::erase_if(copies_, [](const auto& c) { return !c->IsPlaying(); });
}

bool SoundService::IsPlaying(int sound) {
    const audio::DeviceBuffer* buffer = Find(sound);
    return buffer != nullptr && buffer->IsPlaying();
}

bool SoundService::IsPositional(int sound) {
    const audio::DeviceBuffer* buffer = Find(sound);
    return buffer != nullptr && buffer->Positional();
}

std::size_t SoundService::LiveCopies() {
    ReleaseFinishedCopies();
    return copies_.size();
}

}  // namespace quorvane
