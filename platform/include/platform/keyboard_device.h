#pragma once
// A DirectInput-style keyboard: the input object creates the system keyboard device, which is
// given a data format and a cooperative level, acquired, and read as 256 bytes indexed by scan
// code (0x80 = held). Results are HRESULT-like: 0 success, negative failure.
// Kinds of classes: DirectInput (factory) and KeyboardDevice; reference counted in the COM
// manner, not meant to be subclassed.
#include <cstdint>

#include "platform/ref_counted.h"
#include "platform/window.h"

namespace platform {

using InputResult = std::int32_t;
inline constexpr InputResult kDiOk = 0;
inline constexpr InputResult kDiErrInvalidParam = static_cast<InputResult>(0x80070057);
inline constexpr InputResult kDiErrNotAcquired = static_cast<InputResult>(0x8007000C);
inline constexpr InputResult kDiErrNotInitialized = static_cast<InputResult>(0x80070015);

inline constexpr std::uint32_t kDirectInputVersion = 0x0800;
inline constexpr std::uint32_t kDisclExclusive = 0x01;
inline constexpr std::uint32_t kDisclNonExclusive = 0x02;
inline constexpr std::uint32_t kDisclForeground = 0x04;
inline constexpr std::uint32_t kDisclBackground = 0x08;

enum class DeviceKind { kSystemKeyboard };
enum class DataFormat { kKeyboard };

// A few scan codes (set 1).
inline constexpr int kDikEscape = 0x01;
inline constexpr int kDikReturn = 0x1C;
inline constexpr int kDikSpace = 0x39;
inline constexpr int kDikZ = 0x2C;
inline constexpr int kDikX = 0x2D;
inline constexpr int kDikC = 0x2E;
inline constexpr int kDikUp = 0xC8;
inline constexpr int kDikLeft = 0xCB;
inline constexpr int kDikRight = 0xCD;
inline constexpr int kDikDown = 0xD0;

class KeyboardDevice : public RefCounted<KeyboardDevice> {
  public:
    InputResult SetDataFormat(DataFormat format);
    InputResult SetCooperativeLevel(WindowHandle window, std::uint32_t flags);
    InputResult Acquire();
    InputResult Unacquire();
    // size must be 256; fails with kDiErrNotAcquired unless acquired.
    InputResult GetDeviceState(std::uint32_t size, void* data);

  private:
    friend class DirectInput;
    friend class RefCounted<KeyboardDevice>;
    KeyboardDevice() = default;
    ~KeyboardDevice() = default;
    bool has_format_ = false;
    bool acquired_ = false;
};

class DirectInput : public RefCounted<DirectInput> {
  public:
    static InputResult Create(InstanceHandle instance, std::uint32_t version, DirectInput** out);
    InputResult CreateDevice(DeviceKind kind, KeyboardDevice** out);

  private:
    friend class RefCounted<DirectInput>;
    DirectInput() = default;
    ~DirectInput() = default;
};

}  // namespace platform
