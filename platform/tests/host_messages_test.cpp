// Window and message semantics on the headless host: creation order, queue priorities, timers,
// paint, close, input messages, threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/headless_host.h"
#include "platform/keys.h"
#include "platform/message.h"
#include "platform/message_box.h"
#include "platform/window.h"

namespace {

using namespace platform;

// One call to RecordingProc, kept in the order the procedure received it.
struct Seen {
    WindowHandle window;
    std::uint32_t message;
    WParam wparam;
    LParam lparam;
};
// Globals so the plain function procedure can reach them; SetUp resets all three because they
// outlive each test.
std::vector<Seen> g_seen;
// Returned for WM_CREATE; -1 makes CreateWindowEx fail and destroy the new window.
LResult g_create_result = 0;
// When true, WM_DESTROY posts a quit with exit code 7, which the close tests read back from the
// quit message's wparam.
bool g_quit_on_destroy = true;

// Records every message first, including those the default procedure then handles; WM_CREATE and
// WM_DESTROY are answered here and never reach DefWindowProc.
LResult RecordingProc(WindowHandle w, std::uint32_t m, WParam wp, LParam lp) {
    g_seen.push_back({w, m, wp, lp});
    if (m == kWmCreate) {
        return g_create_result;
    }
    if (m == kWmDestroy) {
        if (g_quit_on_destroy) {
            PostQuitMessage(7);
        }
        return 0;
    }
    return DefWindowProc(w, m, wp, lp);
}

std::vector<std::uint32_t> Messages() {
    std::vector<std::uint32_t> out;
    for (const Seen& s : g_seen) {
        out.push_back(s.message);
    }
    return out;
}

class HostMessages : public ::testing::Test {
  protected:
    void SetUp() override {
        g_seen.clear();
        g_create_result = 0;
        g_quit_on_destroy = true;
        SetCurrentHost(&host);
        WindowClass wc;
        wc.procedure = RecordingProc;
        wc.class_name = "probe";
        ASSERT_TRUE(RegisterClassEx(wc));
    }
    void TearDown() override { SetCurrentHost(nullptr); }

    // Adds the dialog frame on both sides and the caption on top so the client area is 640 x 480;
    // with the frame of 3 and caption of 26 that the conversion test expects, the window is 646 x
    // 512. The record is cleared after showing and painting so each test sees only its own
    // messages.
    WindowHandle MakeWindow(std::uint32_t style = kWsCaption | kWsSysMenu | kWsMinimizeBox) {
        const int w = 640 + 2 * GetSystemMetrics(kSmCxDlgFrame);
        const int h = 480 + 2 * GetSystemMetrics(kSmCyDlgFrame) + GetSystemMetrics(kSmCyCaption);
        WindowHandle window =
            CreateWindowEx(0, "probe", "Probe", style, 100, 100, w, h, nullptr, ProgramInstance());
        ShowWindow(window, kSwShow);
        UpdateWindow(window);
        g_seen.clear();
        return window;
    }

    // Reads everything queued now (no waiting beyond the 1 ms an empty peek takes).
    std::vector<std::uint32_t> Drain() {
        std::vector<std::uint32_t> out;
        Message msg;
        // TranslateMessage runs before dispatch so key downs also yield WM_CHAR, which the key
        // test depends on; messages sent rather than posted never appear in the returned list.
        while (PeekMessage(&msg, nullptr, 0, 0, kPmRemove)) {
            out.push_back(msg.message);
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        return out;
    }

    HeadlessHost host;
};

TEST_F(HostMessages, CreationSendsCreateThenShowAndActivation) {
    WindowHandle w = CreateWindowEx(0, "probe", "Probe", kWsVisible | kWsSysMenu, 100, 100, 646,
                                    512, nullptr, ProgramInstance());
    ASSERT_NE(w, nullptr);
    // These arrive by direct send during creation, before any read of the queue.
    const std::vector<std::uint32_t> expected = {kWmCreate, kWmShowWindow, kWmActivateApp,
                                                 kWmActivate, kWmSetFocus};
    EXPECT_EQ(Messages(), expected);
    EXPECT_EQ(GetActiveWindow(), w);
    // Created visible and never painted: the first read of the queue gives WM_PAINT.
    Message msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, kPmRemove));
    EXPECT_EQ(msg.message, kWmPaint);
}

TEST_F(HostMessages, CreateReturningMinusOneFailsAndDestroys) {
    g_create_result = -1;
    // Cleared so the WM_DESTROY sent during the failed creation posts no quit message.
    g_quit_on_destroy = false;
    EXPECT_EQ(
        CreateWindowEx(0, "probe", "Probe", kWsPopup, 0, 0, 640, 480, nullptr, ProgramInstance()),
        nullptr);
    const std::vector<std::uint32_t> expected = {kWmCreate, kWmDestroy};
    EXPECT_EQ(Messages(), expected);
    // An unregistered class name fails as well.
    EXPECT_EQ(CreateWindowEx(0, "unknown", "x", kWsPopup, 0, 0, 640, 480, nullptr, nullptr),
              nullptr);
}

TEST_F(HostMessages, FrameMetricsGiveA640x480ClientForCaptionedStyles) {
    struct Case {
        std::uint32_t style;
        int width, height;
        int client_w, client_h;
        bool full_screen;
    };
    // Third row worked through: 640 - 2 * 3 = 634 wide and 480 - 2 * 3 - 26 = 448 high. The second
    // row has no caption bit yet gets one, and the popup row has no frame and runs full screen.
    const Case cases[] = {
        {kWsCaption | kWsSysMenu | kWsMinimizeBox, 646, 512, 640, 480, false},
        {kWsVisible | kWsSysMenu, 646, 512, 640, 480, false},  // overlapped: caption implied
        {kWsVisible | kWsSysMenu | kWsMinimizeBox, 640, 480, 634, 448, false},
        {kWsPopup, 640, 480, 640, 480, true},
    };
    for (const Case& c : cases) {
        WindowHandle w = CreateWindowEx(0, "probe", "Probe", c.style, 10, 20, c.width, c.height,
                                        nullptr, ProgramInstance());
        ASSERT_NE(w, nullptr);
        Rect r;
        ASSERT_TRUE(GetClientRect(w, &r));
        // std::hex prints the failing style in hex.
        EXPECT_EQ(r.right, c.client_w) << std::hex << c.style;
        EXPECT_EQ(r.bottom, c.client_h) << std::hex << c.style;
        EXPECT_EQ(host.WindowState(w).full_screen, c.full_screen) << std::hex << c.style;
        DestroyWindow(w);
    }
}

TEST_F(HostMessages, ScreenAndClientConversionRoundTrips) {
    WindowHandle w = MakeWindow();
    Point p{0, 0};
    ASSERT_TRUE(ClientToScreen(w, &p));
    // The client origin sits 3 right of the window's left edge and 3 + 26 below its top.
    EXPECT_EQ(p.x, 100 + 3);
    EXPECT_EQ(p.y, 100 + 3 + 26);
    ASSERT_TRUE(ScreenToClient(w, &p));
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    // A position outside the window converts to negative or large client coordinates.
    ASSERT_TRUE(SetCursorPos(50, 2000));
    Point c;
    ASSERT_TRUE(GetCursorPos(&c));
    ASSERT_TRUE(ScreenToClient(w, &c));
    // So a cursor at (50, 2000) maps to (-53, 1871); the conversion does not clamp to the client
    // area.
    EXPECT_EQ(c.x, 50 - 103);
    EXPECT_EQ(c.y, 2000 - 129);
}

TEST_F(HostMessages, TimerMessageIsCoalescedAndYieldsToPostedMessages) {
    WindowHandle w = MakeWindow();
    ASSERT_EQ(SetTimer(w, 1, 33), 1u);
    host.AdvanceTime(500);  // fifteen periods pass unread
    PostMessage(w, kWmUser, 0, 0);
    Message msg;
    // Although 500 ms covers 15 periods of 33 ms (495 ms), only one WM_TIMER comes out, and only
    // after the posted message.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, kPmRemove));
    EXPECT_EQ(msg.message, kWmUser);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, kPmRemove));
    EXPECT_EQ(msg.message, kWmTimer);
    EXPECT_EQ(msg.wparam, 1u);
    EXPECT_EQ(msg.window, w);
    // One timer message for all the missed periods; the next comes a period later.
    const std::uint32_t taken = host.Time();
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, kPmRemove));
    ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, kWmTimer);
    // The queue is empty, so GetMessage returns once the host clock has moved on to the next
    // period, exactly 33 ms after the previous take.
    EXPECT_EQ(host.Time() - taken, 33u);

    EXPECT_TRUE(KillTimer(w, 1));
    // A second kill of the same id finds nothing, and after 100 ms no timer message is produced.
    EXPECT_FALSE(KillTimer(w, 1));
    host.AdvanceTime(100);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, kPmRemove));
}

TEST_F(HostMessages, PeekWithoutRemovalLeavesTheMessage) {
    WindowHandle w = MakeWindow();
    SetTimer(w, 5, 25);
    PostMessage(w, kWmUser + 1, 11, 22);
    Message msg;
    // Two non-removing peeks both see the posted message, so the later GetMessage removes it with
    // its parameters intact.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, kPmNoRemove));
    EXPECT_EQ(msg.message, kWmUser + 1);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, kPmNoRemove));
    EXPECT_EQ(msg.message, kWmUser + 1);
    ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, kWmUser + 1);
    EXPECT_EQ(msg.wparam, 11u);
    EXPECT_EQ(msg.lparam, 22);
    // A due timer seen without removal stays due, and is not duplicated.
    host.AdvanceTime(30);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, kPmNoRemove));
    EXPECT_EQ(msg.message, kWmTimer);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, kPmRemove));
    EXPECT_EQ(msg.message, kWmTimer);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, kPmRemove));
}

TEST_F(HostMessages, FilterByRangeAndWindow) {
    WindowHandle a = MakeWindow();
    WindowHandle b = MakeWindow();
    PostMessage(a, kWmUser + 1, 0, 0);
    PostMessage(b, kWmUser + 2, 0, 0);
    PostMessage(a, kWmUser + 3, 0, 0);
    Message msg;
    // The window filter skips a's first message, the range filter skips it again, and an
    // unfiltered peek still finds it.
    ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, kPmRemove));
    EXPECT_EQ(msg.message, kWmUser + 2);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, kWmUser + 3, kWmUser + 3, kPmRemove));
    EXPECT_EQ(msg.message, kWmUser + 3);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, kPmRemove));
    EXPECT_EQ(msg.message, kWmUser + 1);
}

TEST_F(HostMessages, UpdateWindowPaintsAtOnceAndOnlyWhenInvalid) {
    WindowHandle w = MakeWindow();
    // A window that is already valid gets no paint from UpdateWindow.
    EXPECT_TRUE(UpdateWindow(w));
    EXPECT_TRUE(g_seen.empty());
    ASSERT_TRUE(InvalidateRect(w, nullptr, false));
    ASSERT_TRUE(UpdateWindow(w));
    ASSERT_EQ(g_seen.size(), 1u);  // sent before UpdateWindow returned
    EXPECT_EQ(g_seen[0].message, kWmPaint);
    // The paint handled by the default procedure left the window valid, so this call sends nothing
    // more.
    UpdateWindow(w);
    EXPECT_EQ(g_seen.size(), 1u);
    // Invalid and left to the queue: paint comes after posted messages, before timers.
    SetTimer(w, 1, 10);
    host.AdvanceTime(20);
    InvalidateRect(w, nullptr, false);
    PostMessage(w, kWmUser, 0, 0);
    // Both the due timer and the invalid region are pending before the post, yet the post is read
    // first, so this order comes from priority, not arrival.
    const std::vector<std::uint32_t> order = Drain();
    const std::vector<std::uint32_t> expected = {kWmUser, kWmPaint, kWmTimer};
    EXPECT_EQ(order, expected);
}

TEST_F(HostMessages, CloseBoxGoesThroughCloseAndDestroyToQuit) {
    WindowHandle w = MakeWindow();
    SetTimer(w, 1, 33);
    // Simulates the close box: the default procedure turns WM_SYSCOMMAND into WM_CLOSE and
    // WM_CLOSE into destruction, whose WM_DESTROY posts the quit code 7.
    host.PushClose();
    Message msg;
    int result = 0;
    // GetMessage returns 0 for WM_QUIT, which ends the loop with msg still holding the quit
    // message.
    while ((result = GetMessage(&msg, nullptr, 0, 0)) > 0) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(msg.message, kWmQuit);
    EXPECT_EQ(msg.wparam, 7u);
    const std::vector<std::uint32_t> expected = {kWmSysCommand, kWmClose, kWmDestroy};
    EXPECT_EQ(Messages(), expected);
    EXPECT_FALSE(IsWindow(w));
    // Its timer died with it.
    EXPECT_FALSE(KillTimer(w, 1));
    // A destroyed window also refuses posted messages.
    EXPECT_FALSE(PostMessage(w, kWmUser, 0, 0));
}

TEST_F(HostMessages, QuitComesAfterPostedMessagesAndOnlyOnce) {
    WindowHandle w = MakeWindow();
    // Posted before the user message, the quit is still read after it: the quit waits until no
    // posted message remains.
    PostQuitMessage(3);
    PostMessage(w, kWmUser, 0, 0);
    Message msg;
    ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, kWmUser);
    ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.wparam, 3u);
    // A window filter does not see the quit message.
    PostQuitMessage(4);
    EXPECT_FALSE(PeekMessage(&msg, w, 0, 0, kPmRemove));
    // An unfiltered peek then takes the quit once, and afterwards it is gone.
    EXPECT_TRUE(PeekMessage(&msg, nullptr, 0, 0, kPmRemove));
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, kPmRemove));
}

TEST_F(HostMessages, AltF4ClosesThroughTheDefaultProcedure) {
    MakeWindow();
    host.PushKey(kVkMenu, true);
    // F1 + 3 is F4. With Alt held both keys come as WM_SYSKEYDOWN; the second becomes
    // WM_SYSCOMMAND, close and destroy by direct send, so the queue read shows only the keys and
    // the quit posted on destroy.
    host.PushKey(kVkF1 + 3, true);
    const std::vector<std::uint32_t> read = Drain();
    const std::vector<std::uint32_t> expected_read = {kWmSysKeyDown, kWmSysKeyDown, kWmQuit};
    EXPECT_EQ(read, expected_read);
    const std::vector<std::uint32_t> expected = {kWmSysKeyDown, kWmSysKeyDown, kWmSysCommand,
                                                 kWmClose, kWmDestroy};
    EXPECT_EQ(Messages(), expected);
}

TEST_F(HostMessages, KeysBecomeKeyAndCharMessages) {
    WindowHandle w = MakeWindow();
    host.PushKey('A', true);
    host.PushKey('A', false);
    host.PushKey(kVkShift, true);
    host.PushKey('A', true);
    // Shift is pressed and never released, so the second 'A' gives 'A' rather than 'a'. Of the
    // other keys only Return yields a character, '\r', and no key up yields one.
    host.PushKey(kVkReturn, true);
    host.PushKey(kVkLeft, true);
    Drain();
    std::vector<std::pair<std::uint32_t, WParam>> got;
    for (const Seen& s : g_seen) {
        EXPECT_EQ(s.window, w);
        got.emplace_back(s.message, s.wparam);
    }
    const std::vector<std::pair<std::uint32_t, WParam>> expected = {
        {kWmKeyDown, 'A'},       {kWmChar, 'a'},    {kWmKeyUp, 'A'},
        {kWmKeyDown, kVkShift},  {kWmKeyDown, 'A'}, {kWmChar, 'A'},
        {kWmKeyDown, kVkReturn}, {kWmChar, '\r'},   {kWmKeyDown, kVkLeft}};
    EXPECT_EQ(got, expected);
    // lParam: repeat 1, scan code, release bits on the up message.
    EXPECT_EQ(g_seen[0].lparam & 0xFFFF, 1);
    EXPECT_EQ((g_seen[0].lparam >> 16) & 0xFF, 0x1E);
    // On the key up, bits 30 and 31 are both set, so the top two bits read 3.
    EXPECT_EQ(static_cast<std::uint32_t>(g_seen[2].lparam) >> 30, 3u);
}

TEST_F(HostMessages, MouseMessagesCarryPicturePixelsAndButtonBits) {
    WindowHandle w = MakeWindow();
    host.PushMouseMove(100, 200);
    host.PushMouseMove(320, 240);  // merged with the previous move
    host.PushMouseButton(kVkLButton, true);
    host.PushMouseButton(kVkLButton, false);
    host.PushMouseButton(kVkRButton, true);
    Drain();
    ASSERT_EQ(g_seen.size(), 4u);
    EXPECT_EQ(g_seen[0].message, kWmMouseMove);
    // Only the later move arrives, at the client point that was pushed.
    EXPECT_EQ(g_seen[0].lparam, MakeLParam(320, 240));
    EXPECT_EQ(g_seen[1].message, kWmLButtonDown);
    // Button messages take the position of the last move; wparam holds the buttons down after the
    // change, so the left up carries 0 and the right down only kMkRButton.
    EXPECT_EQ(g_seen[1].wparam, kMkLButton);
    EXPECT_EQ(GetXLParam(g_seen[1].lparam), 320);
    EXPECT_EQ(GetYLParam(g_seen[1].lparam), 240);
    EXPECT_EQ(g_seen[2].message, kWmLButtonUp);
    EXPECT_EQ(g_seen[2].wparam, 0u);
    EXPECT_EQ(g_seen[3].message, kWmRButtonDown);
    EXPECT_EQ(g_seen[3].wparam, kMkRButton);
    // The cursor follows in screen coordinates.
    Point p;
    // The pushed point is in client pixels; GetCursorPos gives it back in screen coordinates, and
    // converting returns the same point.
    GetCursorPos(&p);
    ScreenToClient(w, &p);
    EXPECT_EQ(p.x, 320);
    EXPECT_EQ(p.y, 240);
}

TEST_F(HostMessages, ScriptedEventsArriveAtTheirTime) {
    WindowHandle w = MakeWindow();
    SetTimer(w, 1, 1000);
    const std::uint32_t start = host.Time();
    // The key is due at 250 ms and the timer at 1000 ms, so GetMessage moves the clock to the
    // key's time and returns the key first.
    host.PushKey(kVkSpace, true, start + 250);
    Message msg;
    ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, kWmKeyDown);
    EXPECT_EQ(host.Time(), start + 250);
}

TEST_F(HostMessages, ActivationFollowsFocus) {
    WindowHandle w = MakeWindow();
    EXPECT_EQ(GetActiveWindow(), w);
    // Deactivation sends WM_ACTIVATE before WM_ACTIVATEAPP; activation below sends them the other
    // way round.
    host.PushActivate(false);
    Drain();
    EXPECT_EQ(GetActiveWindow(), nullptr);
    ASSERT_GE(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].message, kWmActivate);
    EXPECT_EQ(g_seen[0].wparam, kWaInactive);
    EXPECT_EQ(g_seen[1].message, kWmActivateApp);
    EXPECT_EQ(g_seen[1].wparam, 0u);
    g_seen.clear();
    host.PushActivate(true);
    Drain();
    EXPECT_EQ(GetActiveWindow(), w);
    EXPECT_EQ(GetForegroundWindow(), w);
    ASSERT_GE(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].message, kWmActivateApp);
    EXPECT_EQ(g_seen[1].message, kWmActivate);
    EXPECT_EQ(g_seen[1].wparam, kWaActive);
}

TEST_F(HostMessages, WindowThreadOwnsItsMessages) {
    WindowHandle w = MakeWindow();
    // Starts true so the check fails if the thread never stores a result.
    std::atomic<bool> other_saw_message{true};
    std::thread other([&] {
        PostMessage(w, kWmUser + 9, 0, 0);  // lands in the window thread's queue
        Message msg;
        // A peek on the other thread reads that thread's own queue, which is empty.
        other_saw_message = PeekMessage(&msg, nullptr, 0, 0, kPmRemove);
    });
    other.join();
    EXPECT_FALSE(other_saw_message);
    Message msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, kPmRemove));
    EXPECT_EQ(msg.message, kWmUser + 9);
}

TEST_F(HostMessages, GetMessageWakesForAPostFromAnotherThread) {
    WindowHandle w = MakeWindow();
    std::thread other([&] {
        // The delay makes it likely that the main thread is already blocked in GetMessage when the
        // post lands, so the wake-up path is what gets tested.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        PostMessage(w, kWmUser + 4, 0, 0);
    });
    Message msg;
    ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, kWmUser + 4);
    other.join();
}

TEST_F(HostMessages, ShowCursorCountsAndHidesBelowZero) {
    // The counter starts at 0, false lowers and true raises it, and the cursor shows only at 0 or
    // above: -1 hidden, 0 shown.
    EXPECT_EQ(ShowCursor(false), -1);
    EXPECT_FALSE(host.CursorVisible());
    EXPECT_EQ(ShowCursor(false), -2);
    EXPECT_EQ(ShowCursor(true), -1);
    EXPECT_FALSE(host.CursorVisible());
    EXPECT_EQ(ShowCursor(true), 0);
    EXPECT_TRUE(host.CursorVisible());
}

TEST_F(HostMessages, FindWindowByClassAndTitle) {
    WindowHandle w = MakeWindow();
    EXPECT_EQ(FindWindow("probe", "Probe"), w);
    // An empty title matches any title, here and below.
    EXPECT_EQ(FindWindow("PROBE", ""), w);  // class names ignore case
    EXPECT_EQ(FindWindow("probe", "Other"), nullptr);
    SetWindowText(w, "Other");
    EXPECT_EQ(FindWindow("probe", "Other"), w);
    // A foreign window is found by class and title, yet IsWindow does not accept its handle as a
    // window of this program.
    host.AddForeignWindow("KEVO", "Elsewhere");
    WindowHandle foreign = FindWindow("KEVO", "Elsewhere");
    EXPECT_NE(foreign, nullptr);
    EXPECT_FALSE(IsWindow(foreign));
    DestroyWindow(w);
    EXPECT_EQ(FindWindow("probe", ""), nullptr);
}

TEST_F(HostMessages, PopupStyleSwitchesToFullScreen) {
    WindowHandle w = MakeWindow();
    EXPECT_FALSE(host.WindowState(w).full_screen);
    SetWindowLong(w, kGwlStyle, static_cast<std::int32_t>(kWsPopup | kWsVisible));
    // After the style change, SetWindowPos with kSwpFrameChanged leaves the window full screen
    // with a 640 x 480 client, and the style reads back unchanged.
    SetWindowPos(w, kHwndTop, 0, 0, 640, 480, kSwpFrameChanged | kSwpNoMove);
    const NativeWindow n = host.WindowState(w);
    EXPECT_TRUE(n.full_screen);
    EXPECT_EQ(n.client_width, 640);
    EXPECT_EQ(n.client_height, 480);
    EXPECT_EQ(static_cast<std::uint32_t>(GetWindowLong(w, kGwlStyle)), kWsPopup | kWsVisible);
}

TEST_F(HostMessages, MessageBoxAnswersFromTheScriptThenDefaults) {
    // Queued answers are used once, in order; once they run out a Yes/No box answers No and an OK
    // box answers OK. Every box is recorded with its text, caption, type and answer, defaulted
    // ones too.
    host.QueueMessageBoxAnswer(kIdYes);
    EXPECT_EQ(MessageBox(nullptr, "フルスクリーンで起動しますか？", "質問", kMbYesNo), kIdYes);
    EXPECT_EQ(MessageBox(nullptr, "again", "質問", kMbYesNo), kIdNo);
    EXPECT_EQ(MessageBox(nullptr, "失敗ッスー", "ERROR", kMbOk), kIdOk);
    const auto boxes = host.MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "フルスクリーンで起動しますか？");
    EXPECT_EQ(boxes[0].caption, "質問");
    EXPECT_EQ(boxes[0].type, kMbYesNo);
    EXPECT_EQ(boxes[2].answer, kIdOk);
}

}  // namespace
