#pragma once
// The scene's view of the keyboard and the mouse, read once per update. A "press" is down now
// and up in the previous update.
#include <cstdint>

namespace quorvane {

struct KeyboardState {
    std::uint8_t now[256] = {};  // by virtual-key code, bit 7 = down
    std::uint8_t before[256] = {};
    bool Down(int key) const { return (now[key & 0xFF] & 0x80) != 0; }
    bool Pressed(int key) const { return Down(key) && (before[key & 0xFF] & 0x80) == 0; }
};

struct MouseState {
    std::int32_t x = 0;  // client pixels
    std::int32_t y = 0;
    std::uint8_t right = 0;
    std::uint8_t right_before = 0;
    std::uint8_t left = 0;
    std::uint8_t left_before = 0;
    bool LeftPressed() const { return left != 0 && left_before == 0; }
    bool RightPressed() const { return right != 0 && right_before == 0; }
};

}  // namespace quorvane
