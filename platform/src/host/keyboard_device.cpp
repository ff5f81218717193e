/*
 * Emulates a keyboard input interface on top of the current host's window system. Create checks
 * the requested version and allocates. CreateDevice returns a keyboard device whatever kind is
 * asked for. A device needs a data format before Acquire, cannot change it while acquired, and
 * reports state only while acquired. GetDeviceState turns the host's virtual-key snapshot into a
 * 256-byte array indexed by scan code.
 */
#include "platform/keyboard_device.h"

#include <array>
#include <cstring>

#include "host/key_translation.h"
#include "host/window_system.h"
#include "platform/host.h"

namespace platform {

InputResult DirectInput::Create(InstanceHandle /*instance*/, std::uint32_t version,
                                DirectInput** out) {
    if (!out) {
        return kDiErrInvalidParam;
    }
    *out = nullptr;
    // An older version is refused, and *out stays null because it was cleared above.
    if (version < kDirectInputVersion) {
        return kDiErrNotInitialized;
    }
    *out = new DirectInput();
    return kDiOk;
}

InputResult DirectInput::CreateDevice(DeviceKind /*kind*/, KeyboardDevice** out) {
    if (!out) {
        return kDiErrInvalidParam;
    }
    *out = new KeyboardDevice();
    return kDiOk;
}

InputResult KeyboardDevice::SetDataFormat(DataFormat /*format*/) {
    if (acquired_) {
        return kDiErrInvalidParam;  // the format is fixed while acquired
    }
    has_format_ = true;
    return kDiOk;
}

InputResult KeyboardDevice::SetCooperativeLevel(WindowHandle /*window*/, std::uint32_t flags) {
    // Exactly one of exclusive and non-exclusive, and exactly one of foreground and background,
    // must be set. The window and the other bits are ignored, and nothing is stored.
    const bool one_mode = ((flags & kDisclExclusive) != 0) != ((flags & kDisclNonExclusive) != 0);
    const bool one_scope = ((flags & kDisclForeground) != 0) != ((flags & kDisclBackground) != 0);
    return one_mode && one_scope ? kDiOk : kDiErrInvalidParam;
}

InputResult KeyboardDevice::Acquire() {
    if (!has_format_) {
        return kDiErrInvalidParam;
    }
    acquired_ = true;
    return kDiOk;
}

InputResult KeyboardDevice::Unacquire() {
    acquired_ = false;
    return kDiOk;
}

InputResult KeyboardDevice::GetDeviceState(std::uint32_t size, void* data) {
    if (!data || size != 256) {
        return kDiErrInvalidParam;
    }
    if (!acquired_) {
        return kDiErrNotAcquired;
    }
    const std::array<std::uint8_t, 256> keys = CurrentHost().Windows().AsyncKeyboard();
    std::array<std::uint8_t, 256> state{};
    // Virtual key 0 is skipped. Each key that has a known scan code and is down (high bit set)
    // puts 0x80 at its scan index.
    for (int vk = 1; vk < 256; ++vk) {
        const int scan = host::ScanCodeOf(vk);
        // For example, right control 0x11D lands at 0x9D and Home 0x147 at 0xC7.
        const int index = (scan & 0xFF) | ((scan & 0x100) ? 0x80 : 0);  // extended keys: 0x80+
        if (scan != 0 && (keys[static_cast<std::size_t>(vk)] & 0x80)) {
            state[static_cast<std::size_t>(index)] = 0x80;
        }
    }
    std::memcpy(data, state.data(), state.size());
    return kDiOk;
}

}  // namespace platform
