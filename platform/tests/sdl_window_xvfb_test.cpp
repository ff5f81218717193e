// The SDL host on a real (virtual) X display: the window appears with the presented picture,
// X input arrives as messages, Alt+F4 ends the loop, and a window of another process is found.
// Uses xdotool and imagemagick's import, as installed by scripts/setup.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "linear_reference.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/keys.h"
#include "platform/message.h"
#include "platform/message_box.h"
#include "platform/sdl_host.h"
#include "platform/window.h"
#include "x_tools.h"

#include <SDL.h>

// Last: Xlib's macros would clash with the declarations above.
#include <X11/Xlib.h>
#undef None
#undef Bool
#undef Status

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Seen {
    std::uint32_t message;
    WParam wparam;
    LParam lparam;
};
std::vector<Seen> g_seen;

LResult Proc(WindowHandle w, std::uint32_t m, WParam wp, LParam lp) {
    g_seen.push_back({m, wp, lp});
    if (m == kWmDestroy) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(w, m, wp, lp);
}

using xtest::Grab;
using xtest::Screenshot;
using xtest::Shell;

// Pumps this thread's messages until done() or the timeout; returns done().
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
               bool* quit = nullptr) {
    const auto end = Clock::now() + timeout;
    while (Clock::now() < end) {
        Message msg;
        while (PeekMessage(&msg, nullptr, 0, 0, kPmRemove)) {
            if (msg.message == kWmQuit && quit) {
                *quit = true;
            }
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        if (done()) {
            return true;
        }
    }
    return done();
}

bool Saw(std::uint32_t message, const std::function<bool(const Seen&)>& match) {
    for (const auto& s : g_seen) {
        if (s.message == message && match(s)) {
            return true;
        }
    }
    return false;
}

std::vector<std::uint32_t> TestPicture() {
    std::vector<std::uint32_t> pixels(640 * 480);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            std::uint32_t c = x < 320 ? 0xFFFF0000u : 0xFF0000FFu;
            if (x >= 300 && x < 340 && y >= 220 && y < 260) {
                c = 0xFFFFFFFFu;
            }
            if (y >= 460) {
                c = 0xFF00FF00u;
            }
            pixels[static_cast<std::size_t>(y * 640 + x)] = c;
        }
    }
    return pixels;
}

// What a window manager sends when the close box is clicked. libX11 is opened at run time: the
// test links only the platform library.
bool SendCloseRequest(unsigned long window) {
    void* x11 = dlopen("libX11.so.6", RTLD_NOW);
    if (!x11) {
        return false;
    }
    auto open_display = reinterpret_cast<decltype(&XOpenDisplay)>(dlsym(x11, "XOpenDisplay"));
    auto intern_atom = reinterpret_cast<decltype(&XInternAtom)>(dlsym(x11, "XInternAtom"));
    auto send_event = reinterpret_cast<decltype(&XSendEvent)>(dlsym(x11, "XSendEvent"));
    auto flush = reinterpret_cast<decltype(&XFlush)>(dlsym(x11, "XFlush"));
    auto close_display = reinterpret_cast<decltype(&XCloseDisplay)>(dlsym(x11, "XCloseDisplay"));
    Display* display = open_display && intern_atom && send_event && flush && close_display
                           ? open_display(nullptr)
                           : nullptr;
    if (!display) {
        dlclose(x11);
        return false;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = intern_atom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(intern_atom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = send_event(display, window, False, NoEventMask, &event) != 0;
    flush(display);
    close_display(display);
    dlclose(x11);
    return sent;
}

// A real host for each test, current while it runs.
class HostOnX : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(host_.Ok());
        SetCurrentHost(&host_);
        g_seen.clear();
    }
    void TearDown() override { SetCurrentHost(nullptr); }

    static bool Register(const char* class_name, WindowProc procedure = Proc,
                         std::uint32_t background = kBackgroundWhite) {
        WindowClass wc;
        wc.procedure = procedure;
        wc.class_name = class_name;
        wc.background = background;
        return RegisterClassEx(wc);
    }

    SdlHost host_;
};

// A second program holding a window, for the single-instance test.
TEST(SdlWindow, ChildHoldsWindow) {
    if (!std::getenv("HOST_PROBE_CHILD")) {
        GTEST_SKIP() << "runs only as the helper process of FindWindowSeesAnotherProcess";
    }
    SdlHost host;
    SetCurrentHost(&host);
    WindowClass wc;
    wc.procedure = Proc;
    wc.class_name = "ProbeSingle";
    RegisterClassEx(wc);
    WindowHandle w = CreateWindowEx(0, "ProbeSingle", "Probe Single", kWsPopup | kWsVisible, 0, 0,
                                    64, 64, nullptr, ProgramInstance());
    ASSERT_NE(w, nullptr);
    std::printf("ready\n");
    std::fflush(stdout);
    PumpUntil([] { return false; }, std::chrono::seconds(60));
    SetCurrentHost(nullptr);
}

TEST(SdlWindow, FindWindowSeesAnotherProcess) {
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(pipe_fds[1], 1);
        close(pipe_fds[0]);
        setenv("HOST_PROBE_CHILD", "1", 1);
        execl("/proc/self/exe", "child", "--gtest_filter=SdlWindow.ChildHoldsWindow",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipe_fds[1]);
    FILE* from_child = fdopen(pipe_fds[0], "r");
    bool ready = false;
    char line[256];
    while (!ready && fgets(line, sizeof line, from_child)) {
        ready = std::string(line).rfind("ready", 0) == 0;
    }
    ASSERT_TRUE(ready);

    SdlHost host;
    SetCurrentHost(&host);
    WindowHandle found = FindWindow("ProbeSingle", "Probe Single");
    EXPECT_NE(found, nullptr);
    EXPECT_FALSE(IsWindow(found));
    EXPECT_EQ(FindWindow("ProbeSingle", "Other Title"), nullptr);
    EXPECT_EQ(FindWindow("OtherClass", "Probe Single"), nullptr);

    kill(child, SIGKILL);  // no chance to clean up: its record must still stop counting
    int status = 0;
    waitpid(child, &status, 0);
    fclose(from_child);
    EXPECT_EQ(FindWindow("ProbeSingle", "Probe Single"), nullptr);
    SetCurrentHost(nullptr);
}

TEST_F(HostOnX, ShowsFrameTakesInputAndCloses) {
    // The clock starts at the system's uptime.
    double uptime = 0;
    std::ifstream("/proc/uptime") >> uptime;
    EXPECT_NEAR(static_cast<double>(GetTime()), uptime * 1000.0, 2000.0);

    ASSERT_TRUE(Register("XvfbProbe", Proc, kBackgroundBlack));
    const int width = 640 + 2 * GetSystemMetrics(kSmCxDlgFrame);
    const int height = 480 + 2 * GetSystemMetrics(kSmCyDlgFrame) + GetSystemMetrics(kSmCyCaption);
    WindowHandle w =
        CreateWindowEx(0, "XvfbProbe", "Host Probe", kWsCaption | kWsSysMenu | kWsMinimizeBox, 100,
                       100, width, height, nullptr, ProgramInstance());
    ASSERT_NE(w, nullptr);
    ShowWindow(w, kSwShow);
    UpdateWindow(w);
    const std::vector<std::uint32_t> picture = TestPicture();
    ASSERT_TRUE(PresentFrame(w, FrameView{picture.data(), 640, 480, 640}));

    std::string id;
    ASSERT_TRUE(PumpUntil(
        [&] {
            id = Shell("xdotool search --name '^Host Probe$' 2>/dev/null | head -n1");
            return !id.empty();
        },
        std::chrono::seconds(10)))
        << "the window never appeared";

    // What the X server shows in the window is the presented picture, pixel for pixel.
    const std::string shot = (std::filesystem::temp_directory_path() /
                              ("host_xvfb_" + std::to_string(getpid()) + ".png"))
                                 .string();
    Screenshot seen;
    const bool matched = PumpUntil(
        [&] {
            seen = Grab(id, shot);
            if (seen.width != 640 || seen.height != 480) {
                return false;
            }
            for (std::size_t i = 0; i < picture.size(); ++i) {
                if ((seen.pixels[i] & 0xFFFFFF) != (picture[i] & 0xFFFFFF)) {
                    return false;
                }
            }
            return true;
        },
        std::chrono::seconds(10));
    if (const char* keep = std::getenv("HOST_SHOT_DIR")) {
        std::filesystem::copy_file(shot, std::string(keep) + "/host_window.png",
                                   std::filesystem::copy_options::overwrite_existing);
        Shell("import -window root png:" + std::string(keep) + "/host_root.png");
    }
    std::filesystem::remove(shot);
    ASSERT_TRUE(matched) << "window is " << seen.width << "x" << seen.height;

    // A key typed on the X display arrives as WM_KEYDOWN, WM_CHAR and WM_KEYUP: the window took
    // the keyboard when it was shown (no window manager hands it over here).
    Shell("xdotool key --delay 20 Return a");
    EXPECT_TRUE(
        PumpUntil([] { return Saw(kWmKeyUp, [](const Seen& s) { return s.wparam == 'A'; }); },
                  std::chrono::seconds(10)));
    EXPECT_TRUE(Saw(kWmKeyDown, [](const Seen& s) { return s.wparam == kVkReturn; }));
    EXPECT_TRUE(Saw(kWmChar, [](const Seen& s) { return s.wparam == 'a'; }));

    // The mouse: position in picture pixels, then a click there.
    Shell("xdotool mousemove --window " + id + " 100 50");
    EXPECT_TRUE(PumpUntil(
        [] {
            return Saw(kWmMouseMove, [](const Seen& s) { return s.lparam == MakeLParam(100, 50); });
        },
        std::chrono::seconds(10)));
    Point cursor;
    ASSERT_TRUE(GetCursorPos(&cursor));
    ASSERT_TRUE(ScreenToClient(w, &cursor));
    EXPECT_EQ(cursor.x, 100);
    EXPECT_EQ(cursor.y, 50);
    Shell("xdotool click 1");
    EXPECT_TRUE(PumpUntil(
        [] {
            return Saw(kWmLButtonUp, [](const Seen& s) { return s.lparam == MakeLParam(100, 50); });
        },
        std::chrono::seconds(10)));
    EXPECT_TRUE(Saw(kWmLButtonDown, [](const Seen& s) {
        return s.wparam == kMkLButton && s.lparam == MakeLParam(100, 50);
    }));

    // Moving the cursor from the program lands where the picture says.
    ASSERT_TRUE(ClientToScreen(w, &(cursor = Point{400, 300})));
    SetCursorPos(cursor.x, cursor.y);
    PumpUntil([] { return false; }, std::chrono::milliseconds(100));
    Point back;
    GetCursorPos(&back);
    ScreenToClient(w, &back);
    EXPECT_EQ(back.x, 400);
    EXPECT_EQ(back.y, 300);

    // Alt+F4 closes the window through the default procedure and ends the loop.
    bool quit = false;
    Shell("xdotool key alt+F4");
    EXPECT_TRUE(PumpUntil([&] { return quit; }, std::chrono::seconds(10), &quit));
    EXPECT_FALSE(IsWindow(w));
    EXPECT_TRUE(Shell("xdotool search --name '^Host Probe$' 2>/dev/null").empty());
}

TEST_F(HostOnX, CloseBoxGoesThroughCloseAndDestroy) {
    ASSERT_TRUE(Register("XvfbClose"));
    WindowHandle w = CreateWindowEx(0, "XvfbClose", "Host Close", kWsVisible | kWsSysMenu, 50, 50,
                                    646, 512, nullptr, ProgramInstance());
    ASSERT_NE(w, nullptr);
    std::string id;
    ASSERT_TRUE(PumpUntil(
        [&] {
            id = Shell("xdotool search --name '^Host Close$' 2>/dev/null | head -n1");
            return !id.empty();
        },
        std::chrono::seconds(10)));
    g_seen.clear();
    ASSERT_TRUE(SendCloseRequest(std::stoul(id)));
    bool quit = false;
    EXPECT_TRUE(PumpUntil([&] { return quit; }, std::chrono::seconds(10), &quit));
    std::vector<std::uint32_t> order;
    for (const auto& s : g_seen) {
        if (s.message == kWmSysCommand || s.message == kWmClose || s.message == kWmDestroy) {
            order.push_back(s.message);
        }
    }
    EXPECT_EQ(order, (std::vector<std::uint32_t>{kWmSysCommand, kWmClose, kWmDestroy}));
    EXPECT_FALSE(IsWindow(w));
}

// A drawing thread presents while the window thread sits in GetMessage (a window timer running),
// as in a game with a separate game thread: the newest frame still reaches the screen.
TEST_F(HostOnX, FrameFromAnotherThreadIsShownWhileWaiting) {
    ASSERT_TRUE(Register("XvfbThread"));
    WindowHandle w = CreateWindowEx(0, "XvfbThread", "Host Thread", kWsVisible | kWsSysMenu, 20, 20,
                                    646, 512, nullptr, ProgramInstance());
    ASSERT_NE(w, nullptr);
    SetTimer(w, 1, 33);
    std::string id;
    ASSERT_TRUE(PumpUntil(
        [&] {
            id = Shell("xdotool search --name '^Host Thread$' 2>/dev/null | head -n1");
            return !id.empty();
        },
        std::chrono::seconds(10)));

    std::atomic<bool> shown{false};
    std::thread drawer([&] {
        const std::string shot = (std::filesystem::temp_directory_path() /
                                  ("host_thread_" + std::to_string(getpid()) + ".png"))
                                     .string();
        std::vector<std::uint32_t> frame(640 * 480);
        const auto end = Clock::now() + std::chrono::seconds(10);
        for (std::uint32_t n = 0; Clock::now() < end && !shown; ++n) {
            const std::uint32_t colour = 0xFF000000u | ((n & 1) ? 0x00FF00u : 0x00FF01u);
            std::fill(frame.begin(), frame.end(), colour);
            PresentFrame(w, FrameView{frame.data(), 640, 480, 640});
            const Screenshot seen = Grab(id, shot);
            shown = seen.width == 640 && (seen.At(320, 240) & 0xFFFFFF) == (colour & 0xFFFFFF);
        }
        std::filesystem::remove(shot);
        PostMessage(w, kWmUser, 0, 0);
    });
    Message msg;
    while (GetMessage(&msg, nullptr, 0, 0) > 0 && msg.message != kWmUser) {
        DispatchMessage(&msg);
    }
    drawer.join();
    EXPECT_TRUE(shown);
    DestroyWindow(w);
}

// Windows created and destroyed on the window thread while another thread keeps posting to it:
// every posted message wakes the waiting thread and arrives, and nothing fails on the way.
TEST_F(HostOnX, WindowsComeAndGoWhileAnotherThreadPosts) {
    ASSERT_TRUE(Register("XvfbChurn", DefWindowProc));
    WindowHandle anchor = CreateWindowEx(0, "XvfbChurn", "Host Anchor", kWsVisible | kWsSysMenu, 0,
                                         0, 100, 100, nullptr, ProgramInstance());
    ASSERT_NE(anchor, nullptr);
    std::atomic<bool> stop{false};
    std::atomic<int> posted{0};
    std::thread poster([&] {
        while (!stop) {
            posted += PostMessage(anchor, kWmUser, 0, 0) ? 1 : 0;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    int received = 0;
    auto drain = [&](std::uint32_t for_ms) {
        const std::uint32_t start = GetTickCount();
        Message msg;
        while (GetTickCount() - start < for_ms) {
            if (PeekMessage(&msg, nullptr, 0, 0, kPmRemove)) {
                received += msg.message == kWmUser;
                DispatchMessage(&msg);
            }
        }
    };
    for (int i = 0; i < 60; ++i) {
        WindowHandle w = CreateWindowEx(0, "XvfbChurn", "Host Churn", kWsVisible | kWsSysMenu,
                                        20 + i, 20, 200, 150, nullptr, ProgramInstance());
        ASSERT_NE(w, nullptr);
        drain(5);
        DestroyWindow(w);
    }
    stop = true;
    poster.join();
    drain(50);
    EXPECT_GT(posted.load(), 0);
    EXPECT_EQ(received, posted.load());
    DestroyWindow(anchor);
}

TEST_F(HostOnX, PopupStyleGoesFullScreenLetterboxed) {
    ASSERT_TRUE(Register("XvfbFull"));
    WindowHandle w = CreateWindowEx(0, "XvfbFull", "Host Full", kWsCaption | kWsSysMenu, 0, 0, 646,
                                    512, nullptr, ProgramInstance());
    ASSERT_NE(w, nullptr);
    ShowWindow(w, kSwShow);
    // The way a game switches to full screen.
    SetWindowLong(w, kGwlStyle, static_cast<std::int32_t>(kWsPopup | kWsVisible));
    SetWindowPos(w, kHwndTop, 0, 0, 640, 480, kSwpFrameChanged | kSwpNoMove);
    const std::vector<std::uint32_t> picture = TestPicture();
    ASSERT_TRUE(PresentFrame(w, FrameView{picture.data(), 640, 480, 640}));

    // 1280x1024 screen: the picture doubles to 1280x960 with black bars of 32 above and below,
    // linearly filtered as a GPU would show it.
    const std::string shot = (std::filesystem::temp_directory_path() /
                              ("host_full_" + std::to_string(getpid()) + ".png"))
                                 .string();
    Screenshot seen;
    const bool matched = PumpUntil(
        [&] {
            PresentFrame(w, FrameView{picture.data(), 640, 480, 640});
            seen = Grab("root", shot);
            if (seen.width != 1280 || seen.height != 1024) {
                return false;
            }
            for (int y = 0; y < 1024; ++y) {
                if (y == 32) {
                    y = 992;
                }
                for (int x = 0; x < 1280; ++x) {
                    if ((seen.At(x, y) & 0xFFFFFF) != 0) {
                        return false;
                    }
                }
            }
            return xtest::WorstScaledDifference(seen, picture.data(), 640, 480, 0, 32, 1280, 960) <=
                   2;
        },
        std::chrono::seconds(10));
    if (const char* keep = std::getenv("HOST_SHOT_DIR")) {
        std::filesystem::copy_file(shot, std::string(keep) + "/host_full.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::remove(shot);
    EXPECT_TRUE(matched);

    // Mouse positions come back in picture pixels whatever the scale.
    Shell("xdotool mousemove 640 512");
    EXPECT_TRUE(PumpUntil(
        [] {
            return Saw(kWmMouseMove,
                       [](const Seen& s) { return s.lparam == MakeLParam(320, 240); });
        },
        std::chrono::seconds(10)));
    DestroyWindow(w);
}

// A box raised by another thread while the window thread waits in GetMessage: the window thread
// shows it (SDL's video stays on its thread), a key answers it, and the raiser gets the answer.
// A box still up when another thread destroys its owner closes with it.
TEST_F(HostOnX, BoxFromAnotherThreadIsShownByTheWindowThread) {
    ASSERT_TRUE(Register("XvfbBoxOwner", DefWindowProc));
    struct Case {
        bool destroy_owner;
        int answer;
    };
    for (const Case c : {Case{false, kIdYes}, Case{true, kIdNo}}) {
        SCOPED_TRACE(c.destroy_owner);
        WindowHandle w = CreateWindowEx(0, "XvfbBoxOwner", "Box Owner", kWsVisible | kWsSysMenu, 40,
                                        40, 646, 512, nullptr, ProgramInstance());
        ASSERT_NE(w, nullptr);
        SetTimer(w, 1, 33);
        const std::string caption = c.destroy_owner ? "所有者なし" : "別スレッド";
        int answer = 0;
        std::thread raiser([&] {
            answer = MessageBox(w, "続けますか？", caption, kMbYesNo | kMbIconQuestion);
            PostMessage(w, kWmUser, 0, 0);
        });
        std::string box;
        std::thread user([&] {
            box = xtest::FindWindowTitled(caption, std::chrono::seconds(10));
            if (!box.empty() && !c.destroy_owner) {
                Shell("xdotool key Return");
            } else {
                DestroyWindow(w);  // also what ends a box that never appeared
            }
        });
        Message msg;
        while (GetMessage(&msg, w, 0, 0) > 0 && msg.message != kWmUser) {
            DispatchMessage(&msg);
        }
        raiser.join();
        user.join();
        EXPECT_FALSE(box.empty()) << "no box titled " << caption;
        EXPECT_EQ(answer, c.answer);
        DestroyWindow(w);
        EXPECT_TRUE(PumpUntil([&] { return xtest::FindWindowTitled(caption, 0ms).empty(); },
                              std::chrono::seconds(5)))
            << "the box stayed up";
    }
}

// The dialog's procedure: it ends the dialog on its close with g_close_end when that is not 0,
// else ignores the close; once g_give_up is set it ends it on any command with -2.
std::intptr_t g_close_end = 0;
std::atomic<bool> g_give_up{false};

std::intptr_t CloseProc(DialogHandle dialog, std::uint32_t message, WParam wparam, LParam) {
    if (message != kWmCommand) {
        return 0;
    }
    if (g_give_up) {
        EndDialog(dialog, -2);
    } else if ((wparam & 0xFFFF) == kIdCancel && g_close_end != 0) {
        EndDialog(dialog, g_close_end);
    }
    return 0;
}

// A dialog whose window another program destroys (xdotool windowclose: an XDestroyWindow) is
// closed as by its close box, and ends with its close answer even when the procedure ignores
// the close.
TEST_F(HostOnX, DialogWhoseWindowIsDestroyedEndsWithItsCloseAnswer) {
    struct Case {
        const char* caption;
        std::intptr_t close_end;
        std::intptr_t result;
    } cases[] = {
        {"閉じるを無視", 0, kIdCancel},
        {"閉じるで終了", 77, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        g_close_end = c.close_end;
        g_give_up = false;
        const DialogTemplate dialog{
            c.caption, "ＭＳ Ｐゴシック",
            9,         0,
            0,         120,
            60,        {{1, DialogControlKind::kDefaultPushButton, "OK", 40, 40, 40, 14}}};
        std::promise<void> ended;
        std::string window;
        // Destroys the dialog's window; a dialog still running 10 s later is ended through a
        // quit request (its close), so that a hang fails the test.
        std::thread outsider([&, done = ended.get_future()] {
            window = xtest::FindWindowTitled(c.caption, 10s);
            if (!window.empty()) {
                Shell("xdotool windowclose " + window);
            }
            if (done.wait_for(10s) != std::future_status::ready) {
                g_give_up = true;
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
        });
        const std::intptr_t result = DialogBoxIndirect(dialog, nullptr, CloseProc);
        ended.set_value();
        outsider.join();
        EXPECT_FALSE(window.empty()) << "no dialog window appeared";
        EXPECT_EQ(result, c.result);
    }
}

}  // namespace
