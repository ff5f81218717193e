/*
 * Holds a copy of the key states, filled by Read and zeroed by Clear, that IsDown tests.
 */
#include "keyboard.h"

#include "platform/keys.h"

namespace veldris {

int Keyboard::Destroy() {
    delete this;
    return 0;
}

int Keyboard::Clear() {
    state_.fill(0);
    return 0;
}

int Keyboard::Read() {
    platform::GetKeyboardState(state_.data());
    return 0;
}

int Keyboard::IsDown(int virtual_key) const {
    // The cast keeps the index within 0–255, so a key value of 269 reads slot 13.
    return (state_[static_cast<std::uint8_t>(virtual_key)] & 0x80) != 0 ? 1 : 0;
}

}  // namespace veldris
