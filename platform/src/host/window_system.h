#pragma once
// The Win32 meaning of windows, queues, timers, paint, key state and the cursor, on top of any
// Host back end. One per host; all operations are thread-safe. Window procedures are always
// called without the internal lock held, so they may call back into any operation.
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "host/box_relay.h"
#include "host/window_object.h"
#include "platform/frame.h"
#include "platform/host.h"
#include "platform/message.h"

namespace platform {
class Host;
}

namespace platform::host {

class WindowSystem {
  public:
    explicit WindowSystem(Host& host);
    ~WindowSystem();

    // Windows.
    bool RegisterClass(const WindowClass& window_class);
    bool UnregisterClass(std::string_view class_name);
    WindowHandle CreateWindow(std::uint32_t ex_style, std::string_view class_name,
                              std::string_view title, std::uint32_t style, int x, int y, int width,
                              int height, void* create_param);
    bool DestroyWindow(WindowHandle window);
    bool IsWindow(WindowHandle window);
    bool ShowWindow(WindowHandle window, int command);
    bool UpdateWindow(WindowHandle window);
    bool InvalidateRect(WindowHandle window);
    bool ValidateRect(WindowHandle window);
    bool SetWindowText(WindowHandle window, std::string_view text);
    std::string GetWindowText(WindowHandle window);
    std::int32_t SetWindowLong(WindowHandle window, int index, std::int32_t value);
    std::int32_t GetWindowLong(WindowHandle window, int index);
    bool SetWindowPos(WindowHandle window, int x, int y, int width, int height,
                      std::uint32_t flags);
    bool GetClientRect(WindowHandle window, Rect* rect);
    bool GetWindowRect(WindowHandle window, Rect* rect);
    bool ClientToScreen(WindowHandle window, Point* point);
    bool ScreenToClient(WindowHandle window, Point* point);
    int GetSystemMetrics(int index);
    WindowHandle FindWindow(std::string_view class_name, std::string_view title);
    WindowHandle GetActiveWindow();
    WindowHandle SetActiveWindow(WindowHandle window);
    LResult DefWindowProc(WindowHandle window, std::uint32_t message, WParam wparam, LParam lparam);
    int ShowCursor(bool show);
    bool GetCursorPos(Point* point);
    bool SetCursorPos(int x, int y);
    // From a thread other than the one reading the owner's messages (or, without an owner,
    // the first window's), the box is shown by that thread while the caller waits.
    int MessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
                   std::uint32_t type);
    std::size_t BoxesWaiting() { return boxes_.Waiting(); }  // raised, not yet shown
    bool PresentFrame(WindowHandle window, const FrameView& frame);

    // Messages.
    bool PeekMessage(Message* msg, WindowHandle window, std::uint32_t min_message,
                     std::uint32_t max_message, std::uint32_t remove);
    int GetMessage(Message* msg, WindowHandle window, std::uint32_t min_message,
                   std::uint32_t max_message);
    bool TranslateMessage(const Message* msg);
    LResult DispatchMessage(const Message* msg);
    void PostQuitMessage(int exit_code);
    bool PostMessage(WindowHandle window, std::uint32_t message, WParam wparam, LParam lparam);
    LResult SendMessage(WindowHandle window, std::uint32_t message, WParam wparam, LParam lparam);
    std::uintptr_t SetTimer(WindowHandle window, std::uintptr_t id, std::uint32_t period_ms);
    bool KillTimer(WindowHandle window, std::uintptr_t id);

    // Keys.
    std::int16_t GetKeyState(int virtual_key);
    std::int16_t GetAsyncKeyState(int virtual_key);
    bool GetKeyboardState(std::uint8_t* state256);
    std::array<std::uint8_t, 256> AsyncKeyboard();

    // Input from the back end. Key messages go to the active window; mouse messages to the
    // given window (null: the active one). Positions are client coordinates in picture pixels.
    void KeyEvent(int virtual_key, bool down, bool repeat, int scan_code, bool extended);
    void MouseMove(WindowHandle window, Point client);
    void MouseButton(WindowHandle window, int button_vk, bool down, Point client);
    void CloseRequest(WindowHandle window);  // null: the active or first window
    void ActivateApp(bool active);
    // The back end moved the window (screen coordinates of the client area).
    void ClientMoved(WindowHandle window, Point client_origin);
    // A window of another process, seen only by FindWindow (headless tests).
    void AddForeignWindow(std::string_view class_name, std::string_view title);
    // Windows for which the back end publishes nothing across processes.
    void SetPublishAcrossProcesses(bool publish);

  private:
    struct Timer {
        WindowHandle window = nullptr;
        std::uintptr_t id = 0;
        std::uint32_t period = 0;
        std::uint32_t due = 0;
        std::thread::id owner;
    };
    struct ThreadQueue {
        std::deque<Message> posted;
        bool quit = false;
        int quit_code = 0;
        std::array<std::uint8_t, 256> keys{};  // as of the last key message read
    };

    ThreadQueue& QueueOf(std::thread::id thread);  // lock held
    ThreadQueue* FindQueue(std::thread::id thread);
    bool AliveLocked(WindowHandle window) const;
    bool TakeMessage(Message* msg, WindowHandle window, std::uint32_t min_message,
                     std::uint32_t max_message, bool remove);
    // Milliseconds until this thread's next timer or scripted event may produce a message.
    std::uint32_t NextWaitLocked(std::thread::id thread, WindowHandle filter);
    void PostInputLocked(WindowHandle window, std::uint32_t message, WParam wparam, LParam lparam);
    void NotifyNative(WindowHandle window);
    NativeWindow NativeStateLocked(WindowHandle window) const;
    void ApplyKeyTransition(std::array<std::uint8_t, 256>& keys, const Message& msg);
    // The thread that shows a box for `owner`: null id for none.
    std::thread::id BoxThreadLocked(WindowHandle owner) const;
    void ServeBoxes();

    Host& host_;
    std::mutex mutex_;
    std::map<std::string, WindowClass, std::less<>> classes_;  // by lower-case name
    std::vector<std::unique_ptr<WindowObject>> windows_;       // never shrinks
    std::map<std::thread::id, ThreadQueue> queues_;
    std::vector<Timer> timers_;
    std::uintptr_t next_thread_timer_ = 0x7FF0;
    std::uint64_t next_serial_ = 1;
    WindowHandle active_ = nullptr;
    WindowHandle last_active_ = nullptr;
    bool app_active_ = true;
    int cursor_count_ = 0;
    Point last_cursor_;
    std::array<std::uint8_t, 256> async_keys_{};
    std::array<bool, 256> pressed_since_read_{};
    std::vector<std::pair<std::string, std::string>> foreign_windows_;
    bool publish_ = false;
    BoxRelay boxes_;
};

}  // namespace platform::host
