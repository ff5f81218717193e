#pragma once
// Sound buffers on a device object: a device with its cooperative level, primary buffer and
// listener, and secondary buffers made from a PCM format and a size, filled through Lock and
// Unlock, then played once or looping, with volume, pan or a 3D position. Each set-up step can
// be made to fail for tests of the callers' error paths.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/output.h"
#include "platform/audio/sound.h"
#include "platform/audio/voice.h"
#include "platform/com.h"
#include "platform/window.h"

namespace platform::audio {

enum class DeviceStep { kCreate, kCooperativeLevel, kPrimaryBuffer, kListener };
// Test hook: the next call of that step fails with kEFail.
void InjectDeviceFailure(DeviceStep step);

inline constexpr std::uint32_t kCooperativeNormal = 1;
inline constexpr std::uint32_t kCooperativePriority = 2;

class DeviceBuffer {
  public:
    DeviceBuffer(const PcmFormat& format, std::uint32_t size, bool positional);

    // The whole buffer is one region: offset + bytes must lie inside it.
    HResult Lock(std::uint32_t offset, std::uint32_t bytes, void** region,
                 std::uint32_t* region_bytes);
    // Takes what was written as the buffer's sound (volume, pan and position are set after).
    HResult Unlock();

    HResult Play(bool looping);  // a playing buffer starts over
    HResult Stop();
    HResult Rewind();
    bool IsPlaying() const;
    HResult SetVolume(int hundredths_db);  // kEInvalidArg outside -10000..0
    HResult SetPan(int hundredths_db);
    // Positional buffers only (kEFail otherwise).
    HResult SetPosition(Vector3 position);
    bool Positional() const { return positional_; }
    // A buffer on the same samples that plays on its own.
    std::unique_ptr<DeviceBuffer> Duplicate() const;

  private:
    DeviceBuffer(const DeviceBuffer& from);

    PcmFormat format_;
    std::vector<std::uint8_t> bytes_;
    bool positional_ = false;
    bool locked_ = false;
    Voice voice_;
};

class SoundDevice {
  public:
    // The device on the default output (the silent one where there is none).
    static HResult Create(std::unique_ptr<SoundDevice>* out);

    HResult SetCooperativeLevel(WindowHandle window, std::uint32_t level);
    HResult CreatePrimaryBuffer();
    HResult GetListener();
    // The listener stays at the origin; its orientation turns positional sounds.
    HResult SetListenerOrientation(Vector3 front, Vector3 top);
    // A secondary buffer of `size` bytes in the format (8/16-bit PCM).
    HResult CreateBuffer(const PcmFormat& format, std::uint32_t size, bool positional,
                         std::unique_ptr<DeviceBuffer>* out);

  private:
    SoundDevice() = default;
    bool primary_ = false;
};

}  // namespace platform::audio
