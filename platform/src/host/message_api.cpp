// The free functions of message.h and keys.h, acting on the current host.
#include "host/window_system.h"
#include "platform/host.h"
#include "platform/keys.h"
#include "platform/message.h"

namespace platform {
namespace {
// Resolved on every call, so each function acts on the host that is current at that moment,
// including the headless fallback.
host::WindowSystem& Sys() {
    return CurrentHost().Windows();
}
}  // namespace

// Each wrapper passes its arguments unchanged to the window system and returns its result as is.
bool PeekMessage(Message* msg, WindowHandle window, std::uint32_t min_message,
                 std::uint32_t max_message, std::uint32_t remove) {
    return Sys().PeekMessage(msg, window, min_message, max_message, remove);
}
int GetMessage(Message* msg, WindowHandle window, std::uint32_t min_message,
               std::uint32_t max_message) {
    return Sys().GetMessage(msg, window, min_message, max_message);
}
bool TranslateMessage(const Message* msg) {
    return Sys().TranslateMessage(msg);
}
LResult DispatchMessage(const Message* msg) {
    return Sys().DispatchMessage(msg);
}
void PostQuitMessage(int exit_code) {
    Sys().PostQuitMessage(exit_code);
}
bool PostMessage(WindowHandle window, std::uint32_t message, WParam wparam, LParam lparam) {
    return Sys().PostMessage(window, message, wparam, lparam);
}
LResult SendMessage(WindowHandle window, std::uint32_t message, WParam wparam, LParam lparam) {
    return Sys().SendMessage(window, message, wparam, lparam);
}
// The callback pointer is never passed on; only the window, id and period reach the window system.
std::uintptr_t SetTimer(WindowHandle window, std::uintptr_t id, std::uint32_t period_ms,
                        void* /*callback*/) {
    return Sys().SetTimer(window, id, period_ms);
}
bool KillTimer(WindowHandle window, std::uintptr_t id) {
    return Sys().KillTimer(window, id);
}

// The key-state queries are answered entirely by the window system, from the same host as the
// message calls.
std::int16_t GetKeyState(int virtual_key) {
    return Sys().GetKeyState(virtual_key);
}
std::int16_t GetAsyncKeyState(int virtual_key) {
    return Sys().GetAsyncKeyState(virtual_key);
}
bool GetKeyboardState(std::uint8_t* state256) {
    return Sys().GetKeyboardState(state256);
}

}  // namespace platform
