#pragma once
// Key and button state as the game reads it: down while bit 0x80 of the key state is set.
#include "platform/keys.h"

namespace virek {

inline bool IsKeyHeld(int virtual_key) {
    return (platform::GetKeyState(virtual_key) & 0x80) != 0;
}

}  // namespace virek
