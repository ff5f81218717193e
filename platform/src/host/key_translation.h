#pragma once
// Characters of virtual keys (US layout), as TranslateMessage produces them.
#include <array>
#include <cstdint>

namespace platform::host {

// 0 when the key gives no character. keys: a 256-byte key state (shift, control, caps lock).
std::uint32_t CharacterOf(int virtual_key, const std::array<std::uint8_t, 256>& keys);

// Set-1 scan code of a virtual key (0 when unknown); 0x100 is added for an extended key.
int ScanCodeOf(int virtual_key);

}  // namespace platform::host
