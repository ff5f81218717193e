/*
 * Starts the game and runs its frame loop. WinMain records the startup directory, runs the launch
 * dialog, refuses a second copy, opens the log, registers and creates the window and initialises
 * Direct3D; each failure after the log opens closes the log before returning. FrameLoop then owns
 * the app and engine. It handles one message per pass, pauses while the window is inactive, and
 * calls Update and Draw once at least 17 ms have passed since the last Draw ended. MainWindowProc
 * turns close into destroy and destroy into g_quit, which ends the loop.
 */
#include "win_main.h"

#include <clocale>
#include <cstdio>
#include <memory>
#include <string>

#include "game_app.h"
#include "game_engine.h"
#include "launch_dialog.h"
#include "log_writer.h"
#include "platform/clock.h"
#include "platform/directory.h"
#include "platform/message.h"
#include "platform/message_box.h"
#include "settings_file.h"

namespace quorvane {
namespace {

// The working directory as the system names it, whatever its length and characters.
std::string CurrentDirectory() {
    // The zero-size call gives the buffer size needed. If the second result is 0, or not below
    // that size, the read failed or the buffer fell short, and "." is used instead.
    const std::uint32_t size = platform::GetCurrentDirectory(0, nullptr);
    std::string buffer(size, '\0');
    const std::uint32_t length = size == 0 ? 0 : platform::GetCurrentDirectory(size, buffer.data());
    if (length == 0 || length >= size) {
        return ".";
    }
    buffer.resize(length);
    return buffer;
}

constexpr const char* kClassName = "Quorvane";
constexpr double kFrameMilliseconds = 16.666666666666668;

platform::WindowHandle g_window = nullptr;
bool g_quit = false;
// Holds WINDOWMODE; only 0 (windowed) gets an FPS caption.
int g_full_screen = 0;

// "hh' 時 'm' 分 's' 秒 '": a 12-hour hour with a leading zero.
std::string TimeOfDay() {
    const platform::LocalTime now = platform::GetLocalTime();
    // Hours 0 and 12 show 12 and 13 shows 1, so 15:04:09 becomes "03 時 4 分 9 秒 ", with minutes and
    // seconds unpadded.
    const int hour = now.hour % 12 == 0 ? 12 : now.hour % 12;
    char text[64];
    std::snprintf(text, sizeof text, "%02d 時 %d 分 %d 秒 ", hour, now.minute, now.second);
    return text;
}

platform::LResult MainWindowProc(platform::WindowHandle window, std::uint32_t message,
                                 platform::WParam wparam, platform::LParam lparam) {
    switch (message) {
        case platform::kWmDestroy:
            platform::PostQuitMessage(0);
            g_quit = true;
            return 0;
        case platform::kWmClose:
            LogWriter(std::string(41, '-'));
            LogWriter("終了する命令が出されました");
            // Destroy is sent rather than posted, so it runs before this returns. Command 40001
            // takes this same close path.
            platform::SendMessage(window, platform::kWmDestroy, 0, 0);
            return 0;
        case platform::kWmCommand:
            if (platform::LoWord(wparam) == 40001) {
                platform::SendMessage(window, platform::kWmClose, 0, 0);
            }
            return 0;
        default:
            return platform::DefWindowProc(window, message, wparam, lparam);
    }
}

void EndLog() {
    LogWriter("ログ保存を終了します");
    CloseLog();
}

void FrameLoop(platform::WindowHandle window, std::unique_ptr<GameApp> app,
               std::unique_ptr<GameEngine> engine) {
    std::uint32_t frame_end = platform::GetTime();
    // Sets a 1 ms timer resolution for the loop's timing; the matching TimeEndPeriod(1) after the
    // loop undoes it.
    platform::TimeBeginPeriod(1);
    LogWriter(TimeOfDay() + "に開始");
    LogWriter("アプリを初期化しています");
    app->Init(engine.get());
    bool cursor_shown = true;
    while (!g_quit) {
        platform::Message msg{};
        // The peek only tests for a message. GetMessage then removes it and returns 0 for the quit
        // message, so at most one message is handled per pass.
        if (platform::PeekMessage(&msg, nullptr, 0, 0, platform::kPmNoRemove)) {
            if (platform::GetMessage(&msg, nullptr, 0, 0) == 0) {
                break;
            }
            platform::TranslateMessage(&msg);
            platform::DispatchMessage(&msg);
        }
        // While another window is active, the cursor is restored and no Update or Draw runs, so
        // the game stands still.
        if (platform::GetActiveWindow() != window) {
            if (!cursor_shown) {
                platform::ShowCursor(true);
                cursor_shown = true;
            }
            continue;
        }
        if (cursor_shown) {
            platform::ShowCursor(false);
            cursor_shown = false;
        }
        // Unsigned subtraction stays correct across a wrap of the tick counter. Whole milliseconds
        // above 16.67 means at least 17, so elapsed is never zero below and the caption shows at
        // most 1000/17 = 58.
        const std::uint32_t elapsed = platform::GetTime() - frame_end;
        if (!(elapsed > kFrameMilliseconds)) {
            continue;
        }
        if (g_full_screen == 0) {
            platform::SetWindowText(window, std::string(kClassName) + "  FPS" +
                                                std::to_string(static_cast<int>(1000 / elapsed)));
        }
        if (app->Update(window) == -1) {
            break;
        }
        app->Draw(window);
        // Timing restarts after Draw, so each frame takes the update and draw time plus at least
        // 17 ms.
        frame_end = platform::GetTime();
        platform::InvalidateRect(window, nullptr, false);
        platform::UpdateWindow(window);
    }
    platform::TimeEndPeriod(1);
    // The app is released before the engine it was given.
    app.reset();
    engine.reset();
    LogWriter("オブジェクトを解放しました");
    LogWriter("正常終了");
    LogWriter(TimeOfDay() + "に終了");
    LogWriter(std::string(41, '-'));
    EndLog();
}

// A 640 x 480 popup for full screen, else a captioned window with that client area.
platform::WindowHandle CreateGameWindow(bool full_screen) {
    if (full_screen) {
        LogWriter("フルスクリーンで起動します");
        return platform::CreateWindowEx(0, kClassName, kClassName, platform::kWsPopup,
                                        platform::kCwUseDefault, platform::kCwUseDefault, 640, 480,
                                        nullptr, nullptr);
    }
    LogWriter("ウィンドウモードで起動します");
    // The fixed frame is added on both sides and the caption once, which leaves the client area at
    // 640 x 480.
    const int width = 640 + 2 * platform::GetSystemMetrics(platform::kSmCxFixedFrame);
    const int height = 480 + 2 * platform::GetSystemMetrics(platform::kSmCyFixedFrame) +
                       platform::GetSystemMetrics(platform::kSmCyCaption);
    return platform::CreateWindowEx(
        0, kClassName, kClassName,
        platform::kWsVisible | platform::kWsSysMenu | platform::kWsMinimizeBox,
        platform::kCwUseDefault, platform::kCwUseDefault, width, height, nullptr, nullptr);
}

}  // namespace

int WinMain(platform::InstanceHandle /*instance*/) {
    SetStartupDirectory(CurrentDirectory());
    // A non-zero result from the launch dialog quits before any log exists.
    if (RunLaunchDialog() != 0) {
        return 0;
    }
    // A running copy retitles itself every frame: find it by its class alone, before the log
    // is opened (that would empty the running copy's Log.txt).
    if (platform::FindWindow(kClassName, "") != nullptr) {
        platform::MessageBox(nullptr, "既に起動しています", "error", platform::kMbOk);
        return 0;
    }
    OpenLog(LiveSettings());
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");  // numbers in files and on screen always use '.'
    auto app = std::make_unique<GameApp>();
    auto engine = std::make_unique<GameEngine>();
    g_quit = false;
    LogWriter(std::string(54, '-'));
    LogWriter("ウィンドウの設定を行っています・・・");
    platform::WindowClass wc;
    wc.procedure = MainWindowProc;
    wc.class_name = kClassName;
    if (!platform::RegisterClassEx(wc)) {
        LogWriter("ウィンドウの登録に失敗しました");
        EndLog();
        return 0;
    }
    const LaunchSettings& settings = LiveSettings();
    const platform::WindowHandle window = CreateGameWindow(settings.WINDOWMODE == 1);
    if (window == nullptr) {
        LogWriter("ウィンドウの作成に失敗しました");
        EndLog();
        return 0;
    }
    LogWriter("ウィンドウの作成に成功しました");
    g_window = window;
    g_full_screen = settings.WINDOWMODE;
    engine->SetSettings(settings);
    LogWriter("Direct3Dの初期化を行います");
    if (engine->InitDirect3D(window, settings.WINDOWMODE == 1 ? 1 : 0, 640, 480, settings) != 0) {
        // No frame loop without a device.
        app.reset();
        engine.reset();
        platform::DestroyWindow(window);
        EndLog();
        return 0;
    }
    // The popup is created without the visible style, so this call is what shows it in full
    // screen.
    platform::ShowWindow(window, platform::kSwShowNormal);
    platform::UpdateWindow(window);
    LogWriter("ゲームを開始します");
    LogWriter(std::string(50, '-'));
    FrameLoop(window, std::move(app), std::move(engine));
    return 0;
}

}  // namespace quorvane
