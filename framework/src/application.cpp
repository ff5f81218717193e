/*
 * Starts the game. RunApplication sizes and centres a window with a 640 x 480 client area, lets
 * the application set up graphics, and then hands control to MainLoop until it returns.
 * GameApplication joins a GraphicsSystem and a SceneManager: Create initialises the device, asks
 * about full screen and then loads the scenes, while Update and Draw forward to the scene manager.
 */
#include "framework/application.h"

#include <cstdio>
#include <string>

#include "framework/app_window.h"
#include "framework/main_loop.h"
#include "platform/message_box.h"

namespace framework {

void AskFullScreenAndHideCursor(GraphicsSystem& graphics) {
    const int answer = platform::MessageBox(graphics.GetWindowHandle(), kFullScreenQuestion,
                                            kFullScreenCaption, platform::kMbYesNo);
    if (answer == platform::kIdYes) {
        graphics.SetFullScreen();
    }
    platform::ShowCursor(false);
}

int GameApplication::Create(platform::WindowHandle window, platform::InstanceHandle instance,
                            int width, int height) {
    if (graphics_.Init(window, instance, width, height) != 0) {
        return 1;
    }
    // The scenes load after the full-screen choice, so any device Reset made by SetFullScreen
    // happens before they create their textures.
    AskFullScreenAndHideCursor(graphics_);
    scenes_.Init(&graphics_);
    return 0;
}

int GameApplication::Update() {
    // Any nonzero scene result becomes 1, which RunSteps in the main loop takes as a request to
    // quit.
    return scenes_.Update() != 0 ? 1 : 0;
}

int GameApplication::Draw() {
    scenes_.Draw();
    return 0;
}

platform::WindowHandle GameApplication::GetWindowHandle() const {
    return graphics_.GetWindowHandle();
}

int RunApplication(platform::InstanceHandle instance, std::string_view title, Application& app) {
    const int frame_x = platform::GetSystemMetrics(platform::kSmCxDlgFrame);
    const int frame_y = platform::GetSystemMetrics(platform::kSmCyDlgFrame);
    const int caption = platform::GetSystemMetrics(platform::kSmCyCaption);
    const int screen_h = platform::GetSystemMetrics(platform::kSmCyScreen);
    const int screen_w = platform::GetSystemMetrics(platform::kSmCxScreen);
    // The outer size adds the dialog frame on both sides and the caption on top. With 3-pixel
    // frames and a 19-pixel caption this gives 646 x 505.
    const int width = 640 + 2 * frame_x;
    const int height = 480 + 2 * frame_y + caption;
    const int x = (screen_w - width) / 2;
    const int y = (screen_h - height) / 2;

    // Cleared before the window exists, so a flag left set by an earlier window cannot end this
    // loop at once.
    ClearQuitFlag();
    AppWindow window;
    const std::string name(title);
    platform::WindowHandle handle =
        window.Create(x, y, width, height, instance, kWindowClassName, title, MainWindowProc);
    if (handle == nullptr) {
        std::fprintf(stderr, "%s: the window could not be created\n", name.c_str());
        return 1;
    }
    if (app.Create(handle, instance, 640, 480) != 0) {
        std::fprintf(stderr, "%s: the graphics device could not be set up\n", name.c_str());
        return 1;
    }
    MainLoop(app, app.GetLoopOptions());
    return 0;
}

}  // namespace framework
