/*
 * Emulates a sound device with buffers. A caller locks a DeviceBuffer's raw PCM, writes it and
 * unlocks it, and unlocking converts the whole buffer into a new Sound played by the buffer's
 * Voice. Each setup step of the device can be made to fail once through InjectDeviceFailure, which
 * marks the next call of that step.
 */
#include "platform/audio/sound_device.h"

#include <array>
#include <mutex>
#include <utility>

namespace platform::audio {
namespace {

std::mutex g_inject_mutex;
std::array<bool, 4> g_fail_next{};

bool TakeFailure(DeviceStep step) {
    std::lock_guard lock(g_inject_mutex);
    // The flag is cleared as it is read, so one injection fails exactly one call of that step.
    return std::exchange(g_fail_next[static_cast<std::size_t>(step)], false);
}

constexpr std::uint32_t kMaxBufferBytes = 64u << 20;

}  // namespace

void InjectDeviceFailure(DeviceStep step) {
    std::lock_guard lock(g_inject_mutex);
    g_fail_next[static_cast<std::size_t>(step)] = true;
}

DeviceBuffer::DeviceBuffer(const PcmFormat& format, std::uint32_t size, bool positional)
    : format_(format),
      bytes_(size, format.bits_per_sample == 8 ? 0x80 : 0),
      positional_(positional) {}

DeviceBuffer::DeviceBuffer(const DeviceBuffer& from)
    : format_(from.format_), positional_(from.positional_), voice_(from.voice_.Duplicate()) {}

HResult DeviceBuffer::Lock(std::uint32_t offset, std::uint32_t bytes, void** region,
                           std::uint32_t* region_bytes) {
    // Only one lock is allowed at a time. The range test subtracts instead of adding, so offset +
    // bytes cannot wrap: size 100, offset 90, bytes 20 fails since 20 > 10.
    if (locked_ || region == nullptr || region_bytes == nullptr || offset > bytes_.size() ||
        bytes > bytes_.size() - offset) {
        return kEInvalidArg;
    }
    locked_ = true;
    *region = bytes_.data() + offset;
    *region_bytes = bytes;
    return kSOk;
}

HResult DeviceBuffer::Unlock() {
    if (!locked_) {
        return kEInvalidArg;
    }
    locked_ = false;
    SoundPtr sound;
    // The whole buffer is converted, not just the locked region; on failure the previous voice
    // stays.
    if (SoundFromPcm(format_, bytes_, &sound) != LoadStatus::kOk) {
        return kEFail;
    }
    // Assigning stops the old voice, so the buffer has to be played again after every unlock.
    voice_ = Voice(std::move(sound));
    return kSOk;
}

HResult DeviceBuffer::Play(bool looping) {
    voice_.Play(looping);
    return kSOk;
}

HResult DeviceBuffer::Stop() {
    voice_.Stop();
    return kSOk;
}

HResult DeviceBuffer::Rewind() {
    voice_.Rewind();
    return kSOk;
}

bool DeviceBuffer::IsPlaying() const {
    return voice_.Playing();
}

HResult DeviceBuffer::SetVolume(int hundredths_db) {
    return voice_.SetVolume(hundredths_db) ? kSOk : kEInvalidArg;
}

HResult DeviceBuffer::SetPan(int hundredths_db) {
    return voice_.SetPan(hundredths_db) ? kSOk : kEInvalidArg;
}

HResult DeviceBuffer::SetPosition(Vector3 position) {
    if (!positional_) {
        return kEFail;
    }
    voice_.SetPosition(position);
    return kSOk;
}

std::unique_ptr<DeviceBuffer> DeviceBuffer::Duplicate() const {
    return std::unique_ptr<DeviceBuffer>(new DeviceBuffer(*this));
}

HResult SoundDevice::Create(std::unique_ptr<SoundDevice>* out) {
    out->reset();
    if (TakeFailure(DeviceStep::kCreate)) {
        return kEFail;
    }
    ActiveBackend();  // opens the output now rather than at the first sound
    out->reset(new SoundDevice());
    return kSOk;
}

HResult SoundDevice::SetCooperativeLevel(WindowHandle /*window*/, std::uint32_t level) {
    if (TakeFailure(DeviceStep::kCooperativeLevel)) {
        return kEFail;
    }
    return level == kCooperativeNormal || level == kCooperativePriority ? kSOk : kEInvalidArg;
}

HResult SoundDevice::CreatePrimaryBuffer() {
    if (TakeFailure(DeviceStep::kPrimaryBuffer)) {
        return kEFail;
    }
    primary_ = true;
    return kSOk;
}

HResult SoundDevice::GetListener() {
    // The listener exists only after CreatePrimaryBuffer has succeeded.
    if (!primary_ || TakeFailure(DeviceStep::kListener)) {
        return kEFail;
    }
    return kSOk;
}

HResult SoundDevice::SetListenerOrientation(Vector3 front, Vector3 top) {
    audio::SetListenerOrientation(front, top);
    return kSOk;
}

HResult SoundDevice::CreateBuffer(const PcmFormat& format, std::uint32_t size, bool positional,
                                  std::unique_ptr<DeviceBuffer>* out) {
    out->reset();
    SoundPtr probe;
    // Converting zero bytes checks the format alone: it succeeds with an empty sound for any
    // layout that SoundFromPcm accepts.
    if (size == 0 || size > kMaxBufferBytes ||
        SoundFromPcm(format, {}, &probe) != LoadStatus::kOk) {
        return kEInvalidArg;
    }
    *out = std::make_unique<DeviceBuffer>(format, size, positional);
    return kSOk;
}

}  // namespace platform::audio
