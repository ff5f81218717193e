#pragma once
// A host without a window, for tests: a virtual clock, scripted input, scripted message-box
// answers and the presented frames kept for inspection. See host.h.
//
// Virtual clock: Sleep advances it at once; an empty PeekMessage advances it by 1 ms (as the
// real host may wait 1 ms); a GetMessage with nothing queued jumps to the next due timer or
// scripted event, else waits for another thread to post.
// With several threads (a window thread and a drawing thread), SetLockstep(true) makes time
// advance only while every thread that has waited on the clock is waiting, to the earliest
// wake-up among them, so their interleaving follows virtual time. SetLockstep(true, true) also
// runs them in turn: one at a time, each until it waits on the clock again; wake-ups at the same
// time go in the order the threads first took part, and a thread started with StartThread
// (thread.h) runs at once, before its creator goes on. So a rerun takes the same course.
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/host.h"

namespace platform {

class HeadlessHost final : public Host {
  public:
    // start_time: the clock's first reading (system uptime on a real machine, never 0).
    explicit HeadlessHost(std::uint32_t start_time = 3'600'000);
    ~HeadlessHost() override;

    // Clock.
    void SetTime(std::uint32_t ms);
    void AdvanceTime(std::uint32_t ms);
    std::uint32_t Time() const;
    void SetCalendarTime(std::int64_t seconds);  // local time is UTC here
    void SetScreenSize(int width, int height);
    void SetLockstep(bool lockstep, bool in_turn = false);

    // Scripted input. Each event reaches the active window's thread when that thread reads its
    // queue and the clock has reached at_time (0: at once), in the order pushed.
    // Mouse positions are client coordinates in picture pixels.
    void PushKey(int virtual_key, bool down, std::uint32_t at_time = 0);
    void PushMouseMove(int x, int y, std::uint32_t at_time = 0);
    // button: kVkLButton, kVkRButton or kVkMButton.
    void PushMouseButton(int button, bool down, std::uint32_t at_time = 0);
    // The close box of the active window (WM_SYSCOMMAND SC_CLOSE, then WM_CLOSE by default).
    void PushClose(std::uint32_t at_time = 0);
    // Focus moves to another program (false) or back (true).
    void PushActivate(bool active, std::uint32_t at_time = 0);
    std::size_t PendingInput() const;

    // Message boxes: answers are taken in order; when none is left, Yes/No answers No,
    // OK/Cancel answers Cancel and OK answers OK. A box answered kStaysOpen stays up (its
    // thread waits) until its owner window goes, then answers as closed.
    static constexpr int kStaysOpen = -1;
    void QueueMessageBoxAnswer(int answer);
    struct ShownBox {
        std::string text;
        std::string caption;
        std::uint32_t type = 0;
        int answer = 0;  // 0 while it is up
        std::thread::id shown_on;
    };
    std::vector<ShownBox> MessageBoxesShown() const;
    // Boxes raised on another thread and not yet shown by the thread that owns their window.
    std::size_t MessageBoxesWaiting();

    // Frames presented to any window.
    struct CapturedFrame {
        WindowHandle window = nullptr;
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;  // width * height, 0xAARRGGBB
        std::uint32_t Pixel(int x, int y) const {
            return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(x)];
        }
    };
    CapturedFrame LastFrame() const;
    std::uint64_t FrameCount() const;
    bool WaitForFrameCount(std::uint64_t count, std::chrono::milliseconds timeout) const;
    // 8-bit RGB PNG of the last frame; false when there is none or writing failed.
    bool SaveLastFramePng(const std::string& path) const;

    // A window of another program, found by FindWindow (a second copy of a game).
    void AddForeignWindow(const std::string& class_name, const std::string& title);

    bool CursorVisible() const;
    Point CursorScreenPosition() const;
    NativeWindow WindowState(WindowHandle window) const;

    // Host.
    std::uint32_t Milliseconds() override;
    void SleepMilliseconds(std::uint32_t ms) override;
    std::int64_t CalendarSeconds() override;
    LocalTime LocalNow() override;
    int ScreenWidth() override;
    int ScreenHeight() override;
    void PumpEvents(std::uint32_t max_wait_ms) override;
    void WakeUp() override;
    std::uint64_t ThreadCreating() override;
    void ThreadBegins(std::uint64_t ticket) override;
    void ThreadCreated(std::uint64_t ticket) override;
    void OtherWaitBegins() override;
    void OtherWaitEnds() override;
    void WindowChanged(WindowHandle window, const NativeWindow& native) override;
    void WindowDestroyed(WindowHandle window) override;
    void ShowFrame(WindowHandle window, const FrameView& frame) override;
    void SetCursorVisible(bool visible) override;
    Point CursorPosition() override;
    void SetCursorPosition(Point screen) override;
    int ShowMessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
                       std::uint32_t type) override;
    bool RunDialog(WindowHandle owner, DialogObject& dialog) override;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
