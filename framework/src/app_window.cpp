/*
 * Creates the single top-level window and turns its close and destroy messages into a process-wide
 * quit flag. MainWindowProc answers a close with DestroyWindow, and the destroy that follows posts
 * the quit message and sets the flag that IsQuitFlagSet and IsQuitRequested report and the main
 * loop reads. ClearQuitFlag resets the flag before a new window is made. AppWindow registers its
 * class, creates and shows the window, and on destruction destroys the window if it still exists
 * and unregisters the class.
 */
#include "framework/app_window.h"

namespace framework {
namespace {
int g_quit_flag = 0;
}

bool IsQuitFlagSet() {
    return g_quit_flag != 0;
}
void ClearQuitFlag() {
    g_quit_flag = 0;
}

platform::LResult MainWindowProc(platform::WindowHandle window, std::uint32_t message,
                                 platform::WParam wparam, platform::LParam lparam) {
    switch (message) {
        case platform::kWmDestroy:
            platform::PostQuitMessage(0);
            // The flag lets a loop that only peeks messages stop, even if it never receives the
            // quit message through GetMessage.
            g_quit_flag = 1;
            return 0;
        case platform::kWmClose:
            platform::DestroyWindow(window);
            return 0;
        default:
            return platform::DefWindowProc(window, message, wparam, lparam);
    }
}

AppWindow::~AppWindow() {
    // After a close the window may already be destroyed, so IsWindow keeps the destructor from
    // destroying it a second time.
    if (window_ != nullptr && platform::IsWindow(window_)) {
        platform::DestroyWindow(window_);
    }
    if (!class_name_.empty()) {
        platform::UnregisterClass(class_name_);
    }
}

platform::WindowHandle AppWindow::Create(int x, int y, int width, int height,
                                         platform::InstanceHandle instance,
                                         std::string_view class_name, std::string_view title,
                                         platform::WindowProc procedure) {
    platform::WindowClass window_class;
    window_class.style = 0;
    window_class.procedure = procedure;
    window_class.instance = instance;
    window_class.icon = "ICON";
    window_class.background = platform::kBackgroundBlack;
    window_class.class_name = std::string(class_name);
    if (!platform::RegisterClassEx(window_class)) {
        return nullptr;
    }
    // Stored only once registration has succeeded, so the destructor unregisters only a class this
    // object registered.
    class_name_ = std::string(class_name);
    const std::uint32_t style =
        platform::kWsCaption | platform::kWsSysMenu | platform::kWsMinimizeBox;
    platform::WindowHandle window = platform::CreateWindowEx(0, class_name, title, style, x, y,
                                                             width, height, nullptr, instance);
    if (window == nullptr) {
        return nullptr;
    }
    window_ = window;
    instance_ = instance;
    width_ = width;
    height_ = height;
    platform::ShowWindow(window, platform::kSwShow);
    platform::UpdateWindow(window);
    return window;
}

int AppWindow::IsQuitRequested() const {
    return g_quit_flag;
}

int AppWindow::RunMessageLoop() {
    if (window_ == nullptr) {
        return 1;
    }
    platform::Message msg;
    for (;;) {
        // With an empty queue the loop spins without sleeping. Once a message is there, GetMessage
        // removes it and returns 0 or less on the quit message or on an error, which ends the
        // loop.
        if (!platform::PeekMessage(&msg, nullptr, 0, 0, platform::kPmNoRemove)) {
            continue;
        }
        if (platform::GetMessage(&msg, nullptr, 0, 0) <= 0) {
            return 0;
        }
        platform::TranslateMessage(&msg);
        platform::DispatchMessage(&msg);
    }
}

}  // namespace framework
