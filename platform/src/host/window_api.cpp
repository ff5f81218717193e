// The free functions of window.h, acting on the current host.
#include "host/window_system.h"
#include "platform/host.h"
#include "platform/window.h"

namespace platform {
namespace {
// Looked up on every call, so each wrapper acts on the host that is current at that moment.
host::WindowSystem& Sys() {
    return CurrentHost().Windows();
}
}  // namespace

// Each wrapper forwards to the window system and returns its result; the arguments the window
// system does not take are dropped here.
bool RegisterClassEx(const WindowClass& window_class) {
    return Sys().RegisterClass(window_class);
}
bool UnregisterClass(std::string_view class_name) {
    return Sys().UnregisterClass(class_name);
}

// Parent and instance never reach the window system; create_param is passed on unchanged.
WindowHandle CreateWindowEx(std::uint32_t ex_style, std::string_view class_name,
                            std::string_view title, std::uint32_t style, int x, int y, int width,
                            int height, WindowHandle /*parent*/, InstanceHandle /*instance*/,
                            void* create_param) {
    return Sys().CreateWindow(ex_style, class_name, title, style, x, y, width, height,
                              create_param);
}

bool DestroyWindow(WindowHandle window) {
    return Sys().DestroyWindow(window);
}
bool IsWindow(WindowHandle window) {
    return Sys().IsWindow(window);
}
bool ShowWindow(WindowHandle window, int command) {
    return Sys().ShowWindow(window, command);
}
bool UpdateWindow(WindowHandle window) {
    return Sys().UpdateWindow(window);
}
// Only the window reaches the window system, so the rectangle and the erase flag have no effect,
// and ValidateRect is the same.
bool InvalidateRect(WindowHandle window, const Rect* /*rect*/, bool /*erase*/) {
    return Sys().InvalidateRect(window);
}
bool ValidateRect(WindowHandle window, const Rect* /*rect*/) {
    return Sys().ValidateRect(window);
}
bool SetWindowText(WindowHandle window, std::string_view text) {
    return Sys().SetWindowText(window, text);
}
std::string GetWindowText(WindowHandle window) {
    return Sys().GetWindowText(window);
}
std::int32_t SetWindowLong(WindowHandle window, int index, std::int32_t value) {
    return Sys().SetWindowLong(window, index, value);
}
std::int32_t GetWindowLong(WindowHandle window, int index) {
    return Sys().GetWindowLong(window, index);
}
// insert_after is dropped, so only position, size and flags reach the window system.
bool SetWindowPos(WindowHandle window, WindowHandle /*insert_after*/, int x, int y, int width,
                  int height, std::uint32_t flags) {
    return Sys().SetWindowPos(window, x, y, width, height, flags);
}
bool GetClientRect(WindowHandle window, Rect* rect) {
    return Sys().GetClientRect(window, rect);
}
bool GetWindowRect(WindowHandle window, Rect* rect) {
    return Sys().GetWindowRect(window, rect);
}
bool ClientToScreen(WindowHandle window, Point* point) {
    return Sys().ClientToScreen(window, point);
}
bool ScreenToClient(WindowHandle window, Point* point) {
    return Sys().ScreenToClient(window, point);
}
int GetSystemMetrics(int index) {
    return Sys().GetSystemMetrics(index);
}
WindowHandle FindWindow(std::string_view class_name, std::string_view title) {
    return Sys().FindWindow(class_name, title);
}
WindowHandle GetActiveWindow() {
    return Sys().GetActiveWindow();
}
// The foreground window is reported as the active window; the two queries give the same answer.
WindowHandle GetForegroundWindow() {
    return Sys().GetActiveWindow();
}
WindowHandle SetActiveWindow(WindowHandle window) {
    return Sys().SetActiveWindow(window);
}
LResult DefWindowProc(WindowHandle window, std::uint32_t message, WParam wparam, LParam lparam) {
    return Sys().DefWindowProc(window, message, wparam, lparam);
}
// Calls the procedure directly, without the window system, and a null procedure gives 0.
LResult CallWindowProc(WindowProc procedure, WindowHandle window, std::uint32_t message,
                       WParam wparam, LParam lparam) {
    return procedure ? procedure(window, message, wparam, lparam) : 0;
}
int ShowCursor(bool show) {
    return Sys().ShowCursor(show);
}
bool GetCursorPos(Point* point) {
    return Sys().GetCursorPos(point);
}
bool SetCursorPos(int x, int y) {
    return Sys().SetCursorPos(x, y);
}
int MessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
               std::uint32_t type) {
    return Sys().MessageBox(owner, text, caption, type);
}
bool PresentFrame(WindowHandle window, const FrameView& frame) {
    return Sys().PresentFrame(window, frame);
}

}  // namespace platform
