/*
 * Runs the window thread: WinMain registers the class, creates the window and pumps messages, and
 * MainWindowProc hands create, paint and timer messages to handlers that share one RunState with
 * the game thread. Creation builds the memory device context that the picture is drawn into, loads
 * the two bitmaps, starts the game thread and arms the key-poll timer. Painting copies that memory
 * picture under memory_picture_guard, and the first paint loads the sounds and moves the scene to
 * stage select. On exit WinMain destroys the window, waits for the game thread to finish, joins
 * it, and only then releases graphics and sound.
 */
#include "win_main.h"

#include <string>

#include "game_thread.h"
#include "platform/clock.h"
#include "platform/com.h"
#include "platform/directory.h"
#include "platform/keys.h"
#include "platform/message_box.h"
#include "platform/thread.h"

namespace telvo {

namespace gdi = platform::gdi;
using platform::LResult;
using platform::WindowHandle;

namespace {

// Set only by the thread lambda after GameThreadProc returns; WinMain polls it before joining.
std::atomic<bool> g_game_thread_done{false};

void OnCreate(RunState& run, WindowHandle window) {
    FillTrigTables(run.trig);
    run.params.window = window;
    run.params.width = kWindowWidth;
    run.params.height = kWindowHeight;
    run.params.frames_per_second = 60;

    // The bitmap is sized to the window and made compatible with the window's DC, which is needed
    // only for that and is released at once; the pen, brush, font and transparent text background
    // stay selected in the memory DC for everything drawn into it later.
    const gdi::DcHandle memory = gdi::CreateCompatibleDC(nullptr);
    const gdi::DcHandle window_dc = gdi::GetDC(window);
    gdi::SelectObject(memory,
                      gdi::CreateCompatibleBitmap(window_dc, run.params.width, run.params.height));
    gdi::SelectObject(memory, gdi::GetStockObject(gdi::kBlackPen));
    gdi::SelectObject(memory, gdi::GetStockObject(gdi::kWhiteBrush));
    gdi::SelectObject(memory, gdi::GetStockObject(gdi::kSystemFont));
    gdi::SetBkMode(memory, gdi::kTransparent);
    gdi::ReleaseDC(window, window_dc);
    run.params.memory_dc = memory;

    const auto instance = platform::ProgramInstance();
    run.out_bitmap =
        gdi::LoadImage(instance, "out.bmp", gdi::kImageBitmap, 0, 0, gdi::kLrLoadFromFile);
    run.loading_bitmap =
        gdi::LoadImage(instance, "loading.bmp", gdi::kImageBitmap, 0, 0, gdi::kLrLoadFromFile);

    // Cleared before the thread starts, so the wait in WinMain ends only after this thread's
    // GameThreadProc has returned.
    g_game_thread_done = false;
    // The lambda holds run by reference, so run must outlive the thread; WinMain joins it before
    // releasing anything.
    run.game_thread = platform::StartThread([&run] {
        GameThreadProc(run);
        g_game_thread_done = true;
    });
    // Timer id 1 delivers a timer message every kKeyPollMs (33 ms), and each one reaches PollKeys.
    platform::SetTimer(window, 1, kKeyPollMs);
}

// A 4096-character buffer; a returned length that does not fit it gives an empty string instead of
// a truncated path.
std::string CurrentDirectory() {
    std::string directory(4096, '\0');
    const std::uint32_t length = platform::GetCurrentDirectory(
        static_cast<std::uint32_t>(directory.size()), directory.data());
    directory.resize(length < directory.size() ? length : 0);
    return directory;
}

void OnPaint(RunState& run, WindowHandle window) {
    gdi::PaintStruct paint;
    const gdi::DcHandle dc = gdi::BeginPaint(window, &paint);
    platform::Rect client;
    platform::GetClientRect(window, &client);
    {
        // Held only for the copy, so the window thread never reads the memory picture while it is
        // being drawn.
        std::lock_guard guard(run.memory_picture_guard);
        gdi::BitBlt(dc, 0, 0, client.right, client.bottom, run.params.memory_dc, 0, 0,
                    gdi::kSrcCopy);
    }
    gdi::EndPaint(window, &paint);
    // Runs once: the loading picture has been shown by this first paint before the sounds load;
    // the release store makes the loaded sounds visible to a thread that reads scene_id with
    // acquire.
    if (run.first_paint_done == 0) {
        run.sounds.Load(CurrentDirectory());
        run.scene_id.store(kSceneStageSelect, std::memory_order_release);
        run.first_paint_done = 1;
    }
}

}  // namespace

KeyPoll PollKeys(RunState& run, WindowHandle window) {
    // try_to_lock makes the window thread skip a tick instead of blocking while the game thread
    // holds input_busy.
    std::unique_lock busy(run.input_busy, std::try_to_lock);
    if (!busy.owns_lock() || run.transition_lock.load() != 0) {
        return KeyPoll::kSkipped;
    }
    std::uint8_t state[256];
    if (!platform::GetKeyboardState(state)) {
        // Released before the message box so that the game thread is not held out while the box is
        // up.
        busy.unlock();
        platform::MessageBox(window, "失敗ッスー", "ERROR", platform::kMbOk);
        return KeyPoll::kFailed;
    }
    // The high bit of a key's state byte means the key is down.
    if ((state[platform::kVkEscape] & 0x80) != 0) {
        platform::PostQuitMessage(0);
    }
    UpdateLatches(run.latch, state);
    return KeyPoll::kPolled;
}

LResult MainWindowProc(WindowHandle window, std::uint32_t message, platform::WParam wparam,
                       platform::LParam lparam) {
    RunState& run = CurrentRun();
    switch (message) {
        case platform::kWmCreate:
            OnCreate(run, window);
            return 0;
        case platform::kWmPaint:
            OnPaint(run, window);
            return 0;
        case platform::kWmTimer:
            // Skipped and failed ticks are consumed here; only a polled tick goes on to
            // DefWindowProc.
            if (PollKeys(run, window) != KeyPoll::kPolled) {
                return 0;
            }
            break;
        case platform::kWmDestroy:
            platform::PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return platform::DefWindowProc(window, message, wparam, lparam);
}

int WinMain(platform::InstanceHandle instance) {
    RunState& run = StartNewRunState();
    platform::WindowClass window_class;
    window_class.style = platform::kCsHRedraw | platform::kCsVRedraw;
    window_class.procedure = MainWindowProc;
    window_class.instance = instance;
    window_class.background = platform::kBackgroundWhite;
    window_class.class_name = std::string(kClassName);
    if (!platform::RegisterClassEx(window_class)) {
        return 0;
    }
    platform::CoInitialize();
    const WindowHandle window = platform::CreateWindowEx(
        0, kClassName, kWindowTitle, platform::kWsVisible | platform::kWsSysMenu, 100, 100,
        kWindowWidth, kWindowHeight, nullptr, instance);
    if (window == nullptr) {
        platform::UnregisterClass(kClassName);
        return 0;
    }
    platform::Message msg;
    // GetMessage returns 0 for the quit message and -1 on error, and both end the loop.
    while (platform::GetMessage(&msg, nullptr, 0, 0) > 0) {
        platform::DispatchMessage(&msg);
    }
    // The game thread leaves at its window test; wait on the host clock so a virtual clock runs.
    platform::DestroyWindow(window);
    while (run.game_thread.joinable() && !g_game_thread_done) {
        platform::Sleep(1);
    }
    if (run.game_thread.joinable()) {
        run.game_thread.join();
    }
    // The run's state outlives WinMain (tests read it); what the device and the sound output
    // made goes now, while both still exist.
    run.graphics.Release();
    run.sounds.Release();
    platform::UnregisterClass(kClassName);
    // The quit message's wparam, which both PostQuitMessage calls here set to 0.
    return static_cast<int>(msg.wparam);
}

}  // namespace telvo
