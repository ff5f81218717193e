#pragma once
// Virtual-key codes (published values) and key state.
//
// GetKeyState: the state as of the last key message this thread read from its queue (held bit
// 0x8000, toggle bit 0x0001). GetAsyncKeyState: the state right now (0x8000 held; 0x0001 when
// pressed since the previous call). GetKeyboardState: all 256 keys as GetKeyState sees them,
// one byte each (0x80 held, 0x01 toggle). Mouse buttons count as keys 1, 2 and 4.
#include <cstdint>

namespace platform {

inline constexpr int kVkLButton = 0x01;
inline constexpr int kVkRButton = 0x02;
inline constexpr int kVkMButton = 0x04;
inline constexpr int kVkBack = 0x08;
inline constexpr int kVkTab = 0x09;
inline constexpr int kVkReturn = 0x0D;  // both Enter keys
inline constexpr int kVkShift = 0x10;
inline constexpr int kVkControl = 0x11;
inline constexpr int kVkMenu = 0x12;  // Alt
inline constexpr int kVkPause = 0x13;
inline constexpr int kVkCapital = 0x14;
inline constexpr int kVkEscape = 0x1B;
inline constexpr int kVkSpace = 0x20;
inline constexpr int kVkPrior = 0x21;
inline constexpr int kVkNext = 0x22;
inline constexpr int kVkEnd = 0x23;
inline constexpr int kVkHome = 0x24;
inline constexpr int kVkLeft = 0x25;
inline constexpr int kVkUp = 0x26;
inline constexpr int kVkRight = 0x27;
inline constexpr int kVkDown = 0x28;
inline constexpr int kVkInsert = 0x2D;
inline constexpr int kVkDelete = 0x2E;
// '0'..'9' are 0x30..0x39 and 'A'..'Z' are 0x41..0x5A.
inline constexpr int kVk0 = 0x30;
inline constexpr int kVkA = 0x41;
inline constexpr int kVkNumpad0 = 0x60;  // ..0x69 for 9
inline constexpr int kVkMultiply = 0x6A;
inline constexpr int kVkAdd = 0x6B;
inline constexpr int kVkSubtract = 0x6D;
inline constexpr int kVkDecimal = 0x6E;
inline constexpr int kVkDivide = 0x6F;
inline constexpr int kVkF1 = 0x70;  // ..0x7B for F12
inline constexpr int kVkNumLock = 0x90;
inline constexpr int kVkLShift = 0xA0;
inline constexpr int kVkRShift = 0xA1;
inline constexpr int kVkLControl = 0xA2;
inline constexpr int kVkRControl = 0xA3;
inline constexpr int kVkLMenu = 0xA4;
inline constexpr int kVkRMenu = 0xA5;

std::int16_t GetKeyState(int virtual_key);
std::int16_t GetAsyncKeyState(int virtual_key);
// Fills 256 bytes. Fails (false) only for a null buffer.
bool GetKeyboardState(std::uint8_t* state256);

}  // namespace platform
