#pragma once
// Windows and window classes, the cursor, system metrics and message boxes: free functions with
// the meaning of their Win32 namesakes (same arguments, order of effects and results). They act
// on the current host (platform/host.h); message traffic is in platform/message.h.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/frame.h"

namespace platform {

// The program's module handle, handed to the game's entry function by main.cpp.
struct InstanceObject;
using InstanceHandle = const InstanceObject*;
InstanceHandle ProgramInstance();

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;
using WindowProc = LResult (*)(WindowHandle window, std::uint32_t message, WParam wparam,
                               LParam lparam);

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// Window styles.
inline constexpr std::uint32_t kWsOverlapped = 0x00000000;
inline constexpr std::uint32_t kWsPopup = 0x80000000;
inline constexpr std::uint32_t kWsVisible = 0x10000000;
inline constexpr std::uint32_t kWsCaption = 0x00C00000;  // border + dialog frame
inline constexpr std::uint32_t kWsBorder = 0x00800000;
inline constexpr std::uint32_t kWsDlgFrame = 0x00400000;
inline constexpr std::uint32_t kWsSysMenu = 0x00080000;
inline constexpr std::uint32_t kWsThickFrame = 0x00040000;
inline constexpr std::uint32_t kWsMinimizeBox = 0x00020000;
inline constexpr std::uint32_t kWsMaximizeBox = 0x00010000;
inline constexpr std::uint32_t kWsOverlappedWindow = 0x00CF0000;

// Class styles (accepted, no effect: windows are never resized).
inline constexpr std::uint32_t kCsVRedraw = 0x0001;
inline constexpr std::uint32_t kCsHRedraw = 0x0002;

inline constexpr int kCwUseDefault = static_cast<int>(0x80000000u);

// System metrics. The frame sizes make 640 + 2 * 3 by 480 + 2 * 3 + 26 a 640 x 480 client.
inline constexpr int kSmCxScreen = 0;
inline constexpr int kSmCyScreen = 1;
inline constexpr int kSmCyCaption = 4;
inline constexpr int kSmCxDlgFrame = 7;
inline constexpr int kSmCyDlgFrame = 8;
inline constexpr int kSmCxFixedFrame = kSmCxDlgFrame;
inline constexpr int kSmCyFixedFrame = kSmCyDlgFrame;
inline constexpr int kFrameThickness = 3;
inline constexpr int kCaptionHeight = 26;

// ShowWindow commands.
inline constexpr int kSwHide = 0;
inline constexpr int kSwShowNormal = 1;
inline constexpr int kSwShow = 5;

// SetWindowPos.
inline const WindowHandle kHwndTop = nullptr;
inline constexpr std::uint32_t kSwpNoSize = 0x0001;
inline constexpr std::uint32_t kSwpNoMove = 0x0002;
inline constexpr std::uint32_t kSwpNoZOrder = 0x0004;
inline constexpr std::uint32_t kSwpFrameChanged = 0x0020;
inline constexpr std::uint32_t kSwpShowWindow = 0x0040;

// GetWindowLong / SetWindowLong indices.
inline constexpr int kGwlStyle = -16;
inline constexpr int kGwlExStyle = -20;

// Class background: an RGB colour shown until the first frame arrives.
inline constexpr std::uint32_t kBackgroundWhite = 0xFFFFFF;
inline constexpr std::uint32_t kBackgroundBlack = 0x000000;
inline constexpr std::uint32_t kBackgroundWindow = 0xFFFFFF;  // COLOR_WINDOW + 1

struct WindowClass {
    std::uint32_t style = 0;
    WindowProc procedure = nullptr;
    InstanceHandle instance = nullptr;
    std::string icon;    // resource name; empty for none
    std::string cursor;  // resource name; empty for the arrow
    std::uint32_t background = kBackgroundWhite;
    std::string class_name;
    std::string small_icon;
};

// WM_CREATE's lParam points at this.
struct CreateStruct {
    void* create_param = nullptr;
    InstanceHandle instance = nullptr;
    WindowHandle parent = nullptr;
    int height = 0;
    int width = 0;
    int y = 0;
    int x = 0;
    std::uint32_t style = 0;
    const char* title = nullptr;
    const char* class_name = nullptr;
    std::uint32_t ex_style = 0;
};

// Returns false when the class name is empty, has no procedure or is already registered.
bool RegisterClassEx(const WindowClass& window_class);
bool UnregisterClass(std::string_view class_name);

// Sends WM_CREATE (a procedure returning -1 makes creation fail: null). A window created with
// kWsVisible is shown and activated at once. width/height are the outer size; the client area
// is that minus the frame the style implies (none for a frameless kWsPopup).
WindowHandle CreateWindowEx(std::uint32_t ex_style, std::string_view class_name,
                            std::string_view title, std::uint32_t style, int x, int y, int width,
                            int height, WindowHandle parent, InstanceHandle instance,
                            void* create_param = nullptr);
// Sends WM_DESTROY, kills its timers and drops its queued messages. False for a dead handle.
bool DestroyWindow(WindowHandle window);
bool IsWindow(WindowHandle window);
// Returns whether the window was visible before.
bool ShowWindow(WindowHandle window, int command);
// Sends WM_PAINT at once when part of the window is invalid.
bool UpdateWindow(WindowHandle window);
// rect null: the whole client area. erase is accepted and ignored (the frame covers it).
bool InvalidateRect(WindowHandle window, const Rect* rect, bool erase);
bool ValidateRect(WindowHandle window, const Rect* rect);
bool SetWindowText(WindowHandle window, std::string_view text);
std::string GetWindowText(WindowHandle window);
// kGwlStyle / kGwlExStyle; returns the previous value (0 for a dead handle or other index).
std::int32_t SetWindowLong(WindowHandle window, int index, std::int32_t value);
std::int32_t GetWindowLong(WindowHandle window, int index);
// Applies position, size and the style last set (SetWindowLong). A kWsPopup window without a
// frame is shown as desktop full screen with the picture letterboxed; that is how a game
// switches to full screen, and a game that creates such a window starts in full screen.
bool SetWindowPos(WindowHandle window, WindowHandle insert_after, int x, int y, int width,
                  int height, std::uint32_t flags);
bool GetClientRect(WindowHandle window, Rect* rect);
bool GetWindowRect(WindowHandle window, Rect* rect);
bool ClientToScreen(WindowHandle window, Point* point);
bool ScreenToClient(WindowHandle window, Point* point);
int GetSystemMetrics(int index);

// Searches this process, then the other programs of this user on the same display. An empty
// class or title matches any. Another process's window comes back as a non-null handle that
// IsWindow rejects (it can only be tested against null).
WindowHandle FindWindow(std::string_view class_name, std::string_view title);
// The active window of this program; null while another program has the focus.
WindowHandle GetActiveWindow();
WindowHandle GetForegroundWindow();
WindowHandle SetActiveWindow(WindowHandle window);

LResult DefWindowProc(WindowHandle window, std::uint32_t message, WParam wparam, LParam lparam);
LResult CallWindowProc(WindowProc procedure, WindowHandle window, std::uint32_t message,
                       WParam wparam, LParam lparam);

// Show count starts at 0; the cursor is shown while it is >= 0. Returns the new count.
int ShowCursor(bool show);
// Screen coordinates: a window's client origin plus client coordinates in picture pixels.
bool GetCursorPos(Point* point);
bool SetCursorPos(int x, int y);

// Modal box (kMb* of platform/message_box.h); returns kIdOk, kIdYes, kIdNo ...
int MessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
               std::uint32_t type);

}  // namespace platform
