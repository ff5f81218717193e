// Message boxes raised on a thread other than the window's: the window thread shows them when it
// reads its queue (woken from GetMessage) while the caller waits, and a box whose owner window
// goes answers as closed, whether it was still waiting or already up.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/headless_host.h"
#include "platform/message.h"
#include "platform/message_box.h"
#include "platform/window.h"

namespace {

using namespace platform;
using namespace std::chrono_literals;

constexpr std::uint32_t kRaiserDone = kWmUser + 1;
constexpr std::uint32_t kWatchdog = kWmUser + 2;

// Posts kWatchdog to the window after a few seconds unless stopped first, so that a missing
// wake-up fails the test instead of hanging it.
class Watchdog {
  public:
    explicit Watchdog(WindowHandle window)
        : thread_([this, window] {
              std::unique_lock lock(mutex_);
              if (!stopped_.wait_for(lock, 10s, [this] { return stop_; })) {
                  PostMessage(window, kWatchdog, 0, 0);
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        stopped_.notify_all();
        thread_.join();
    }

  private:
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stop_ = false;
    std::thread thread_;
};

class BoxFromAnotherThread : public testing::Test {
  protected:
    void SetUp() override {
        SetCurrentHost(&host_);
        WindowClass wc;
        wc.procedure = DefWindowProc;
        wc.class_name = "box_owner";
        ASSERT_TRUE(RegisterClassEx(wc));
        MakeWindow();
    }
    void MakeWindow() {
        window_ = CreateWindowEx(0, "box_owner", "Owner", kWsVisible | kWsSysMenu, 10, 10, 646, 512,
                                 nullptr, ProgramInstance());
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override {
        DestroyWindow(window_);
        SetCurrentHost(nullptr);
    }

    // Reads this thread's queue until `last` arrives or the window goes; returns what ended it.
    std::uint32_t RunLoopUntil(std::uint32_t last) {
        Message msg;
        while (GetMessage(&msg, window_, 0, 0) > 0) {
            if (msg.message == last || msg.message == kWatchdog) {
                return msg.message;
            }
            DispatchMessage(&msg);
        }
        return kWmNull;
    }

    bool WaitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 10'000 && !done(); ++i) {
            std::this_thread::sleep_for(1ms);
        }
        return done();
    }

    HeadlessHost host_;
    WindowHandle window_ = nullptr;
};

// In lockstep, with no timer, the window thread waits in GetMessage until something wakes it:
// only the box request can, and the box is shown there, answered from the script.
TEST_F(BoxFromAnotherThread, WindowThreadIsWokenShowsItAndTheCallerGetsTheAnswer) {
    host_.SetLockstep(true);
    host_.QueueMessageBoxAnswer(kIdYes);
    Watchdog watchdog(window_);
    int answer = 0;
    std::thread raiser([&] {
        answer = MessageBox(window_, "デバイス生成に失敗", "3D Device", kMbYesNo | kMbIconWarning);
        PostMessage(window_, kRaiserDone, 0, 0);
    });
    EXPECT_EQ(RunLoopUntil(kRaiserDone), kRaiserDone) << "the window thread was never woken";
    raiser.join();
    EXPECT_EQ(answer, kIdYes);
    const auto boxes = host_.MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "3D Device");
    EXPECT_EQ(boxes[0].shown_on, std::this_thread::get_id());
}

TEST_F(BoxFromAnotherThread, BoxesFromTwoThreadsAreShownOneAfterTheOther) {
    host_.QueueMessageBoxAnswer(kIdOk);
    host_.QueueMessageBoxAnswer(kIdOk);
    Watchdog watchdog(window_);
    std::vector<int> answers(2, 0);
    std::vector<std::thread> raisers;
    for (int i = 0; i < 2; ++i) {
        raisers.emplace_back([&, i] {
            answers[static_cast<std::size_t>(i)] = MessageBox(window_, "text", "caption", kMbOk);
            PostMessage(window_, kWmUser + 10 + static_cast<std::uint32_t>(i), 0, 0);
        });
    }
    int done = 0;
    Message msg;
    while (done < 2 && GetMessage(&msg, window_, 0, 0) > 0 && msg.message != kWatchdog) {
        done += msg.message >= kWmUser + 10 ? 1 : 0;
    }
    for (auto& t : raisers) {
        t.join();
    }
    EXPECT_EQ(answers, (std::vector<int>{kIdOk, kIdOk}));
    for (const auto& box : host_.MessageBoxesShown()) {
        EXPECT_EQ(box.shown_on, std::this_thread::get_id());
    }
    EXPECT_EQ(host_.MessageBoxesShown().size(), 2u);
}

// The window thread is busy elsewhere and destroys the window before reading its queue: the
// waiting request answers as a closed box and is never shown, so the caller does not hang.
TEST_F(BoxFromAnotherThread, OwnerDestroyedBeforeTheBoxIsShownAnswersAsClosed) {
    struct Case {
        std::uint32_t type;
        int closed;
    };
    for (const Case c : {Case{kMbYesNo, kIdNo}, Case{kMbOkCancel, kIdCancel}, Case{kMbOk, kIdOk}}) {
        SCOPED_TRACE(c.type);
        MakeWindow();
        host_.QueueMessageBoxAnswer(kIdYes);  // would be taken had the box been shown
        const std::size_t shown_before = host_.MessageBoxesShown().size();
        int answer = 0;
        std::thread raiser([&] { answer = MessageBox(window_, "text", "caption", c.type); });
        ASSERT_TRUE(WaitFor([&] { return host_.MessageBoxesWaiting() == 1; }));
        DestroyWindow(window_);
        raiser.join();
        EXPECT_EQ(answer, c.closed);
        EXPECT_EQ(host_.MessageBoxesShown().size(), shown_before);
        EXPECT_EQ(host_.MessageBoxesWaiting(), 0u);
    }
}

// The box is up on the window thread when another thread destroys its owner: it closes, the
// caller gets the closed answer and the window thread's loop ends.
TEST_F(BoxFromAnotherThread, OwnerDestroyedWhileTheBoxIsUpClosesIt) {
    host_.QueueMessageBoxAnswer(HeadlessHost::kStaysOpen);
    Watchdog watchdog(window_);
    int answer = 0;
    std::thread raiser([&] { answer = MessageBox(window_, "text", "caption", kMbOkCancel); });
    std::thread closer([&] {
        WaitFor([&] { return host_.MessageBoxesShown().size() == 1; });
        DestroyWindow(window_);
    });
    EXPECT_EQ(RunLoopUntil(kWatchdog), kWmNull);  // GetMessage fails once the window is gone
    raiser.join();
    closer.join();
    EXPECT_EQ(answer, kIdCancel);
    const auto boxes = host_.MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].answer, kIdCancel);
    EXPECT_EQ(boxes[0].shown_on, std::this_thread::get_id());
}

// With no window at all there is no thread to hand the box to: it is shown where it is raised.
TEST_F(BoxFromAnotherThread, WithoutAnyWindowTheCallerShowsItItself) {
    DestroyWindow(window_);
    std::thread::id caller;
    std::thread raiser([&] {
        caller = std::this_thread::get_id();
        MessageBox(nullptr, "text", "caption", kMbOk);
    });
    raiser.join();
    const auto boxes = host_.MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].shown_on, caller);
}

}  // namespace
