/*
 * Runs the game in one window. WinMain makes sure no other copy runs, registers the built-in
 * resources and the class, opens the window and pumps messages until quit. The procedure owns the
 * single game and screen. Creation resets the game and starts the timer. Each tick reads the
 * input, advances the game, paints at once, then calls the test hook. Destruction frees the
 * drawing objects and ends the loop.
 */
#include "win_main.h"

#include <memory>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/instance_lock.h"
#include "platform/keys.h"
#include "screen.h"

namespace brickfall {

using namespace platform;

namespace {

Game game;
Screen screen;
std::function<void(Game&)> tick_hook;

TickInput ReadInput(WindowHandle window) {
    TickInput input;
    // The high bit of each entry is set for a key that is down at this moment.
    GetKeyboardState(input.keys.data());
    // A key pressed and released again between two ticks counts as down for this one tick, so a
    // short tap is not lost between the timer's reads.
    for (int vk = 1; vk < 256; ++vk) {
        // The low bit says the key was pressed since the previous call.
        if ((GetAsyncKeyState(vk) & 0x0001) != 0) {
            input.keys[static_cast<std::size_t>(vk)] |= 0x80;
        }
    }
    Point cursor;
    GetCursorPos(&cursor);
    // Client coordinates, so the x can be negative or beyond the client width when the cursor is
    // off the window.
    ScreenToClient(window, &cursor);
    input.cursor_x = cursor.x;
    return input;
}

}  // namespace

Game& TheGame() {
    return game;
}

void SetTickHook(std::function<void(Game&)> hook) {
    tick_hook = std::move(hook);
}

LResult GameWindowProc(WindowHandle window, std::uint32_t message, WParam wparam, LParam lparam) {
    switch (message) {
        case kWmCreate:
            game = Game();
            screen.Create(window);
            SetTimer(window, 1, kTickMs);
            return 0;
        case kWmTimer:
            Tick(game, ReadInput(window));
            // Not erased, since the paint covers the whole field. UpdateWindow then paints at
            // once, so the hook sees a tick whose frame is already drawn.
            gdi::InvalidateRgn(window, nullptr, false);
            UpdateWindow(window);
            if (tick_hook) {
                tick_hook(game);
            }
            return 0;
        case kWmPaint:
            screen.Paint(window, game);
            return 0;
        case kWmClose:
            DestroyWindow(window);
            return 0;
        case kWmDestroy:
            screen.Destroy();
            KillTimer(window, 1);
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProc(window, message, wparam, lparam);
    }
}

int RunMessageLoop() {
    // Waits in GetMessage: nothing to do between the timer's ticks.
    Message msg;
    // GetMessage gives 0 for the quit message and -1 on failure; both end the loop.
    while (GetMessage(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return 0;
}

int WinMain(InstanceHandle instance) {
    // Held from before the look-up, so two copies started together cannot both pass it.
    const auto lock =
        InstanceLock::TryAcquire(std::string(kClassName) + "\n" + std::string(kWindowTitle));
    // An existing window with this class and title also means another copy is running.
    if (!lock || FindWindow(kClassName, kWindowTitle)) {
        return 0;
    }
    RegisterResources(EmbeddedResources());
    WindowClass wc;
    wc.procedure = GameWindowProc;
    wc.instance = instance;
    wc.icon = "ICON";
    wc.cursor = "CURSOR";
    wc.background = kBackgroundWindow;
    wc.class_name = std::string(kClassName);
    wc.small_icon = "IconSmall";
    if (!RegisterClassEx(wc)) {
        return 0;
    }
    const WindowHandle window =
        CreateWindowEx(0, kClassName, kWindowTitle, kWsCaption | kWsSysMenu, kCwUseDefault,
                       kCwUseDefault, 646, 512, nullptr, instance);
    if (!window) {
        // The class is unregistered on each way out once it has been registered.
        UnregisterClass(kClassName);
        return 0;
    }
    ShowWindow(window, kSwShow);
    UpdateWindow(window);
    RunMessageLoop();
    UnregisterClass(kClassName);
    return 0;
}

}  // namespace brickfall
