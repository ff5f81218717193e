#pragma once
// The host: what stands under windows, messages, input, time and presentation.
//
// Kinds of classes:
// - Host: the abstract back end. Exactly two implementations exist, SdlHost (a real window,
//   sdl_host.h) and HeadlessHost (no window, virtual clock, scripted input, headless_host.h);
//   only platform/src adds to them. Games never subclass Host and never call its virtual
//   operations: they call the free functions of window.h, message.h, keys.h and clock.h, which
//   act on the current host.
// - The Win32 meaning (window classes, queues per thread, timers, paint, key state, show count,
//   find-window) is implemented once in platform/src/host on top of any Host, so both hosts
//   behave alike and headless tests show what the real window does.
//
// main.cpp of a program: RunProgram (program_start.h) constructs an SdlHost, makes it current and
// returns the game's entry result. Tests construct a HeadlessHost instead. Without a current host,
// a process-wide HeadlessHost is used.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/frame.h"
#include "platform/window.h"

namespace platform {

namespace host {
class WindowSystem;
}
class DialogObject;

// What the back end shows for one window.
struct NativeWindow {
    std::string title;
    Point client_origin;  // screen coordinates of the client area's top-left corner
    int client_width = 640;
    int client_height = 480;
    bool visible = false;
    bool full_screen = false;  // desktop full screen, picture letterboxed
    std::uint32_t background = 0xFFFFFF;
    std::string icon;  // the class's resources (platform/resources.h); empty for none
    std::string cursor;
};

class Host {
  public:
    virtual ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Clock (clock.h).
    virtual std::uint32_t Milliseconds() = 0;
    virtual void SleepMilliseconds(std::uint32_t ms) = 0;
    virtual std::int64_t CalendarSeconds() = 0;
    virtual LocalTime LocalNow() = 0;

    virtual int ScreenWidth() = 0;
    virtual int ScreenHeight() = 0;

    // Moves pending input into the window system; with nothing pending waits up to max_wait_ms
    // (or until WakeUp). Called by a thread reading its queue.
    virtual void PumpEvents(std::uint32_t max_wait_ms) = 0;
    virtual void WakeUp() = 0;  // any thread

    // Threads (thread.h), for a host that runs threads in turn: ThreadCreating on the creator
    // (a ticket, 0 for none), ThreadBegins first on the new thread, ThreadCreated on the creator
    // once the thread exists. OtherWait* bracket a wait on another thread outside the clock.
    virtual std::uint64_t ThreadCreating() { return 0; }
    virtual void ThreadBegins(std::uint64_t /*ticket*/) {}
    virtual void ThreadCreated(std::uint64_t /*ticket*/) {}
    virtual void OtherWaitBegins() {}
    virtual void OtherWaitEnds() {}

    // A window was created or its title, size, style or visibility changed.
    virtual void WindowChanged(WindowHandle window, const NativeWindow& native) = 0;
    virtual void WindowDestroyed(WindowHandle window) = 0;
    // Any thread; the frame is copied before returning.
    virtual void ShowFrame(WindowHandle window, const FrameView& frame) = 0;

    virtual void SetCursorVisible(bool visible) = 0;
    virtual Point CursorPosition() = 0;  // screen coordinates
    virtual void SetCursorPosition(Point screen) = 0;

    virtual int ShowMessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
                               std::uint32_t type) = 0;
    // Shows a modal dialog and feeds it input until it has ended (dialog.h); false when it
    // cannot be shown.
    virtual bool RunDialog(WindowHandle owner, DialogObject& dialog) = 0;

    host::WindowSystem& Windows() { return *windows_; }

  protected:
    Host();

  private:
    std::unique_ptr<host::WindowSystem> windows_;
};

// The host the free functions act on. The caller keeps the host alive while it is current.
void SetCurrentHost(Host* host);
Host& CurrentHost();

// Ends the process at once with every thread, as returning from the Windows entry does: for a
// program whose other threads still run (and use the host) when its entry returns. Standard
// streams are flushed; destructors of objects with static lifetime do not run.
[[noreturn]] void ExitProcess(int exit_code);

}  // namespace platform
