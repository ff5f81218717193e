#pragma once
// What a window handle points at. Objects live until their host ends, so a stale handle is
// recognised (alive == false) instead of dangling.
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "platform/window.h"

namespace platform {
namespace host {
class RegistryEntry;
}

struct WindowObject {
    std::uint64_t serial = 0;
    std::string class_name;
    WindowProc procedure = nullptr;
    std::uint32_t background = kBackgroundWhite;
    std::string title;
    std::uint32_t style = 0;
    std::uint32_t ex_style = 0;
    Rect window_rect;  // outer rectangle, screen coordinates
    bool alive = false;
    bool destroying = false;
    bool visible = false;
    bool invalid = false;
    std::thread::id owner;
    std::unique_ptr<host::RegistryEntry> registry_entry;
};

}  // namespace platform
