#pragma once
// The program's top-level window of a fixed outer size, and the window procedure that sets the
// program-wide quit flag when the window is destroyed.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/message.h"
#include "platform/window.h"

namespace framework {

inline constexpr std::string_view kWindowClassName = "class";

// Program-wide, set to 1 when the game window is destroyed.
bool IsQuitFlagSet();
// The flag is never cleared while a game runs; RunApplication clears it before it starts one.
void ClearQuitFlag();

// WM_DESTROY: post quit (0), set the quit flag, return 0. WM_CLOSE: destroy the window,
// return 0. Everything else: the default procedure.
platform::LResult MainWindowProc(platform::WindowHandle window, std::uint32_t message,
                                 platform::WParam wparam, platform::LParam lparam);

class AppWindow {
  public:
    AppWindow() = default;
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;
    // Destroys the window if it still exists and unregisters its class.
    virtual ~AppWindow();

    // Registers the class (icon "ICON", black background) and creates a visible caption /
    // system-menu / minimise-box window of the given outer size. Null on failure.
    virtual platform::WindowHandle Create(int x, int y, int width, int height,
                                          platform::InstanceHandle instance,
                                          std::string_view class_name, std::string_view title,
                                          platform::WindowProc procedure);
    // The quit flag.
    virtual int IsQuitRequested() const;
    // Peek without removing, then get, translate and dispatch; 1 at once without a window,
    // 0 when the quit message arrives.
    virtual int RunMessageLoop();
    virtual platform::WindowHandle GetWindowHandle() const { return window_; }

    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    platform::InstanceHandle instance_ = nullptr;
    platform::WindowHandle window_ = nullptr;
    std::string class_name_;
};

}  // namespace framework
