#pragma once
// The message queue of the calling thread and window timers, with the meaning of their Win32
// namesakes. The thread that created a window owns its messages; a thread that never reads a
// queue (a game's drawing thread) needs none. Sent messages go straight to the procedure.
//
// Queue order when reading: posted messages (input included) in arrival order, then WM_PAINT for
// an invalid window, then WM_TIMER for a due timer. A timer message is never queued twice; it is
// made when the queue is read and the timer is due, and the period restarts when it is removed.
// WM_PAINT comes once per invalidation: the window counts as validated when the paint message
// is removed or sent by UpdateWindow, so a procedure need not validate it itself.
#include <cstdint>

#include "platform/window.h"

namespace platform {

struct Message {
    WindowHandle window = nullptr;
    std::uint32_t message = 0;
    WParam wparam = 0;
    LParam lparam = 0;
    std::uint32_t time = 0;  // GetTime() when it was posted
    Point pt;                // cursor, screen coordinates, when it was posted
};

inline constexpr std::uint32_t kWmNull = 0x0000;
inline constexpr std::uint32_t kWmCreate = 0x0001;
inline constexpr std::uint32_t kWmDestroy = 0x0002;
inline constexpr std::uint32_t kWmMove = 0x0003;
inline constexpr std::uint32_t kWmSize = 0x0005;
inline constexpr std::uint32_t kWmActivate = 0x0006;
inline constexpr std::uint32_t kWmSetFocus = 0x0007;
inline constexpr std::uint32_t kWmKillFocus = 0x0008;
inline constexpr std::uint32_t kWmSetText = 0x000C;
inline constexpr std::uint32_t kWmPaint = 0x000F;
inline constexpr std::uint32_t kWmClose = 0x0010;
inline constexpr std::uint32_t kWmQuit = 0x0012;
inline constexpr std::uint32_t kWmEraseBkgnd = 0x0014;
inline constexpr std::uint32_t kWmShowWindow = 0x0018;
inline constexpr std::uint32_t kWmActivateApp = 0x001C;
inline constexpr std::uint32_t kWmSetCursor = 0x0020;
inline constexpr std::uint32_t kWmKeyDown = 0x0100;
inline constexpr std::uint32_t kWmKeyUp = 0x0101;
inline constexpr std::uint32_t kWmChar = 0x0102;
inline constexpr std::uint32_t kWmSysKeyDown = 0x0104;
inline constexpr std::uint32_t kWmSysKeyUp = 0x0105;
inline constexpr std::uint32_t kWmSysChar = 0x0106;
inline constexpr std::uint32_t kWmCommand = 0x0111;
inline constexpr std::uint32_t kWmSysCommand = 0x0112;
inline constexpr std::uint32_t kWmTimer = 0x0113;
inline constexpr std::uint32_t kWmMouseMove = 0x0200;
inline constexpr std::uint32_t kWmLButtonDown = 0x0201;
inline constexpr std::uint32_t kWmLButtonUp = 0x0202;
inline constexpr std::uint32_t kWmLButtonDblClk = 0x0203;
inline constexpr std::uint32_t kWmRButtonDown = 0x0204;
inline constexpr std::uint32_t kWmRButtonUp = 0x0205;
inline constexpr std::uint32_t kWmMButtonDown = 0x0207;
inline constexpr std::uint32_t kWmMButtonUp = 0x0208;
inline constexpr std::uint32_t kWmMouseWheel = 0x020A;
inline constexpr std::uint32_t kWmUser = 0x0400;

// WM_ACTIVATE low word.
inline constexpr std::uint32_t kWaInactive = 0;
inline constexpr std::uint32_t kWaActive = 1;
inline constexpr std::uint32_t kWaClickActive = 2;

// WM_SYSCOMMAND.
inline constexpr std::uint32_t kScClose = 0xF060;

// Mouse message wParam bits.
inline constexpr std::uint32_t kMkLButton = 0x0001;
inline constexpr std::uint32_t kMkRButton = 0x0002;
inline constexpr std::uint32_t kMkShift = 0x0004;
inline constexpr std::uint32_t kMkControl = 0x0008;
inline constexpr std::uint32_t kMkMButton = 0x0010;

// PeekMessage.
inline constexpr std::uint32_t kPmNoRemove = 0x0000;
inline constexpr std::uint32_t kPmRemove = 0x0001;

constexpr LParam MakeLParam(int low, int high) {
    return static_cast<LParam>(static_cast<std::int32_t>(
        (static_cast<std::uint32_t>(low) & 0xFFFFu) | (static_cast<std::uint32_t>(high) << 16)));
}
constexpr int LoWord(std::uintptr_t value) {
    return static_cast<int>(value & 0xFFFFu);
}
constexpr int HiWord(std::uintptr_t value) {
    return static_cast<int>((value >> 16) & 0xFFFFu);
}
// Signed coordinates of a mouse message's lParam.
constexpr int GetXLParam(LParam value) {
    return static_cast<std::int16_t>(value & 0xFFFF);
}
constexpr int GetYLParam(LParam value) {
    return static_cast<std::int16_t>((value >> 16) & 0xFFFF);
}

// window: null for every window of the thread (and thread messages); min == max == 0 for all.
// An empty queue may wait up to 1 ms so that a loop spinning on it does not burn a core.
bool PeekMessage(Message* msg, WindowHandle window, std::uint32_t min_message,
                 std::uint32_t max_message, std::uint32_t remove);
// Blocks until a message arrives. Returns 0 for WM_QUIT, -1 for an invalid window, else 1.
int GetMessage(Message* msg, WindowHandle window, std::uint32_t min_message,
               std::uint32_t max_message);
// WM_KEYDOWN of a key with a character posts WM_CHAR after it. Returns true for key messages.
bool TranslateMessage(const Message* msg);
// Calls the window's procedure; returns its result (0 for a message without window).
LResult DispatchMessage(const Message* msg);
// The next read of this thread's queue returns WM_QUIT (wParam exit_code) once it is empty of
// posted messages.
void PostQuitMessage(int exit_code);
// window null posts a thread message to the calling thread. False for a dead window.
bool PostMessage(WindowHandle window, std::uint32_t message, WParam wparam, LParam lparam);
// Calls the procedure at once (from the window's thread or any other) and returns its result.
LResult SendMessage(WindowHandle window, std::uint32_t message, WParam wparam, LParam lparam);

// Returns the timer id (nonzero) or 0 on failure; setting an existing id restarts it.
std::uintptr_t SetTimer(WindowHandle window, std::uintptr_t id, std::uint32_t period_ms,
                        void* callback = nullptr);
bool KillTimer(WindowHandle window, std::uintptr_t id);

}  // namespace platform
