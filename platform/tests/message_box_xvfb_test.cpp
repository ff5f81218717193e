// The SDL message box on a real X server: it appears with its caption, shows the text service's
// picture of the box, and answers keys and clicks sent through xdotool.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "../src/sdl/lost_windows.h"
#include "../src/sdl/message_box.h"
#include "../src/text/message_box_view.h"
#include "platform/message_box.h"
#include "x_tools.h"

namespace {

namespace fs = std::filesystem;
using platform::text::MessageBoxView;
namespace xtest = platform::xtest;

fs::path ArtifactDir() {
    return xtest::ArtifactDir(fs::read_symlink("/proc/self/exe").parent_path().parent_path() /
                              "artifacts");
}

// A window mapped a moment ago may not be painted yet: grab until it shows something.
xtest::Screenshot GrabPainted(const std::string& window, const fs::path& png) {
    return xtest::GrabUntil(window, png,
                            [](const xtest::Screenshot& s) { return s.DistinctColors() > 1; });
}

class MessageBoxOnX : public testing::Test {
  protected:
    void SetUp() override {
        if (const std::string missing = xtest::MissingXTools(); !missing.empty()) {
            GTEST_SKIP() << missing;
        }
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        xtest::Shell("xdotool mousemove 0 0");  // keep the pointer off the box
    }
    void TearDown() override {
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    // Shows a box on this thread while `user` acts on its window from another one. A box still up
    // 10 s later is closed through a quit request, so that a lost key fails instead of hanging.
    template <typename User>
    int Show(SDL_Window* owner, const std::string& text, const std::string& caption,
             std::uint32_t type, User user) {
        std::promise<void> answered;
        auto acting = std::async(std::launch::async, [&, done = answered.get_future()] {
            const std::string window = xtest::FindWindowTitled(caption, std::chrono::seconds(10));
            if (!window.empty()) {
                // The box takes the keyboard as it is mapped; keys sent before would go astray.
                xtest::WaitUntil(
                    [&] { return xtest::Shell("xdotool getwindowfocus 2>/dev/null") == window; });
                user(window);
            }
            if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready) {
                return window;
            }
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            return "still up: " + window;
        });
        const int answer = platform::sdl::ShowMessageBox(owner, text, caption, type);
        answered.set_value();
        const std::string window = acting.get();
        EXPECT_FALSE(window.empty()) << "no window titled " << caption;
        EXPECT_EQ(window.find("still up"), std::string::npos) << caption << " did not answer";
        SDL_FlushEvent(SDL_QUIT);
        return answer;
    }
};

TEST_F(MessageBoxOnX, FullScreenQuestionShowsItsPictureAndTakesReturn) {
    const std::string text = "フルスクリーンで起動しますか？";
    const std::uint32_t type = platform::kMbYesNo | platform::kMbIconQuestion;
    const fs::path png = ArtifactDir() / "message_box_question.png";
    xtest::Screenshot shot;
    const int answer = Show(nullptr, text, "質問", type, [&](const std::string& window) {
        shot = GrabPainted(window, png);
        xtest::Shell("xdotool key Return");
    });
    EXPECT_EQ(answer, platform::kIdYes);

    // The window shows exactly the painted box: text, question icon and the two buttons.
    const MessageBoxView view(text, type);
    ASSERT_EQ(shot.width, view.size().width);
    ASSERT_EQ(shot.height, view.size().height);
    std::vector<std::uint32_t> painted(shot.pixels.size());
    view.Paint({painted.data(), shot.width, shot.height, shot.width}, view.default_button(), -1,
               -1);
    EXPECT_EQ(shot.pixels, painted);
    int dark = 0, blue = 0;
    for (std::uint32_t p : shot.pixels) {
        dark += (p & 0xFFFFFFu) < 0x404040u;
        blue += (p & 0xFF) > 0xC0 && ((p >> 16) & 0xFF) < 0x60;
    }
    EXPECT_GT(dark, 300);  // body text and button labels
    EXPECT_GT(blue, 300);  // icon and the focused button's frame
    ASSERT_EQ(view.buttons().size(), 2u);
    EXPECT_EQ(view.buttons()[0].id, platform::kIdYes);
    EXPECT_EQ(view.buttons()[1].id, platform::kIdNo);
    std::printf("screenshot: %s\n", png.c_str());
}

TEST_F(MessageBoxOnX, KeysChooseTheAnswer) {
    struct Case {
        std::uint32_t type;
        const char* keys;
        int answer;
    } cases[] = {
        {platform::kMbYesNo | platform::kMbIconQuestion, "Escape", platform::kIdNo},
        {platform::kMbYesNo, "n", platform::kIdNo},
        {platform::kMbYesNo, "y", platform::kIdYes},
        {platform::kMbYesNo, "Tab Return", platform::kIdNo},
        {platform::kMbYesNo, "Right Left space", platform::kIdYes},
        {platform::kMbOk | platform::kMbIconWarning, "Return", platform::kIdOk},
        {platform::kMbOk | platform::kMbIconError, "Escape", platform::kIdOk},
        {platform::kMbOkCancel, "Escape", platform::kIdCancel},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string caption = "キー" + std::to_string(++n);
        SCOPED_TRACE(caption + " " + c.keys);
        const int answer = Show(
            nullptr, "主要デバイス生成に失敗", caption, c.type, [&](const std::string& window) {
                GrabPainted(window, ArtifactDir() / ("message_box_" + std::to_string(n) + ".png"));
                xtest::Shell(std::string("xdotool key --delay 50 ") + c.keys);
            });
        EXPECT_EQ(answer, c.answer);
    }
}

// With an owner: clicks on the owner while the box is up are not delivered to it, other events
// (a wake-up posted by another thread) wait for it; a click on No answers No.
TEST_F(MessageBoxOnX, ClickOnNoOverAnOwnerWindow) {
    SDL_Window* owner = SDL_CreateWindow("owner", 100, 100, 640, 480, SDL_WINDOW_SHOWN);
    ASSERT_NE(owner, nullptr) << SDL_GetError();
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    const std::string text = "フルスクリーンで起動しますか？";
    const std::uint32_t type = platform::kMbYesNo | platform::kMbIconQuestion;
    const MessageBoxView view(text, type);
    const platform::text::Rect no = view.buttons()[1].rect;
    const int answer = Show(owner, text, "質問(所有)", type, [&](const std::string& window) {
        xtest::Shell("xdotool mousemove 110 110 click 1");  // the owner's corner, clear of the box
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
        GrabPainted(window, ArtifactDir() / "message_box_owned.png");  // the box is up and drawn
        xtest::Shell("xdotool mousemove --window " + window + " " +
                     std::to_string((no.left + no.right) / 2) + " " +
                     std::to_string((no.top + no.bottom) / 2) + " click 1");
    });
    EXPECT_EQ(answer, platform::kIdNo);
    SDL_PumpEvents();
    EXPECT_FALSE(SDL_HasEvent(SDL_MOUSEBUTTONDOWN));
    EXPECT_TRUE(SDL_HasEvent(SDL_USEREVENT));
    SDL_DestroyWindow(owner);
}

// Without a window manager nobody hands the keyboard focus back when the box goes: the box
// gives it to its owner, so the keys after it reach the program.
TEST_F(MessageBoxOnX, FocusGoesBackToTheOwner) {
    SDL_Window* owner = SDL_CreateWindow("owner", 100, 100, 640, 480, SDL_WINDOW_SHOWN);
    ASSERT_NE(owner, nullptr) << SDL_GetError();
    SDL_RaiseWindow(owner);
    SDL_SetWindowInputFocus(owner);
    const auto owner_focused = [] {
        SDL_PumpEvents();
        return xtest::Shell("xdotool getwindowfocus getwindowname 2>/dev/null") == "owner";
    };
    ASSERT_TRUE(xtest::WaitUntil(owner_focused));
    const int answer = Show(owner, "設定を変更しました。", "変更", platform::kMbOk,
                            [&](const std::string&) { xtest::Shell("xdotool key Escape"); });
    EXPECT_EQ(answer, platform::kIdOk);
    EXPECT_TRUE(xtest::WaitUntil(owner_focused)) << "the owner did not get the keyboard back";
    SDL_DestroyWindow(owner);
}

// The close box: SDL reports the window's close and, as it was the only window, a quit request
// right after it; the box answers No and swallows that quit.
TEST_F(MessageBoxOnX, ClosingTheBoxAnswersNoAndLeavesNoQuit) {
    const std::string caption = "閉じる箱";
    const int answer =
        Show(nullptr, "閉じますか？", caption, platform::kMbYesNo, [&](const std::string&) {
            for (Uint32 id = 1; id < 1000; ++id) {
                SDL_Window* w = SDL_GetWindowFromID(id);
                if (w != nullptr && caption == SDL_GetWindowTitle(w)) {
                    SDL_Event e{};
                    e.type = SDL_WINDOWEVENT;
                    e.window.event = SDL_WINDOWEVENT_CLOSE;
                    e.window.windowID = id;
                    SDL_PushEvent(&e);
                    e = {};
                    e.type = SDL_QUIT;
                    SDL_PushEvent(&e);
                    return;
                }
            }
        });
    EXPECT_EQ(answer, platform::kIdNo);
    SDL_PumpEvents();
    EXPECT_FALSE(SDL_HasEvent(SDL_QUIT));
}

// Two boxes in a row, as a program raises them at its start, with a quit request and a key
// release queued before them: each box closes at the quit, and afterwards both events are still
// there for the program (the key would stay held for the owner without its release).
TEST_F(MessageBoxOnX, EventsQueuedBeforeTwoBoxesOutlastThem) {
    SDL_Window* owner = SDL_CreateWindow("owner", 100, 100, 640, 480, SDL_WINDOW_SHOWN);
    ASSERT_NE(owner, nullptr) << SDL_GetError();
    platform::sdl::WatchForLostWindows();  // as the host does when it starts
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event up{};
    up.type = SDL_KEYUP;
    up.key.windowID = SDL_GetWindowID(owner);
    up.key.keysym.scancode = SDL_SCANCODE_LEFT;
    up.key.keysym.sym = SDLK_LEFT;
    ASSERT_EQ(SDL_PushEvent(&up), 1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);

    // A box that lost the quit would wait for ever: it gives up after 10 s as if its owner went.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool gave_up = false;
    const auto give_up = [&] {
        gave_up = gave_up || std::chrono::steady_clock::now() > deadline;
        return gave_up;
    };
    for (const char* caption : {"一つ目", "二つ目"}) {
        EXPECT_EQ(platform::sdl::ShowMessageBox(owner, "続けますか？", caption, platform::kMbYesNo,
                                                give_up),
                  platform::kIdNo)
            << caption;
    }
    EXPECT_FALSE(gave_up) << "a box did not see the quit";

    int quits = 0;
    int owner_ups = 0;
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        quits += e.type == SDL_QUIT;
        owner_ups += e.type == SDL_KEYUP && e.key.windowID == SDL_GetWindowID(owner) &&
                     e.key.keysym.sym == SDLK_LEFT;
    }
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(owner_ups, 1);
    SDL_DestroyWindow(owner);
}

// Without a display nobody can answer: the box says so on stderr and returns 0 at once.
TEST(MessageBoxWithoutDisplay, ReportsAndReturnsZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
            const int answer = platform::sdl::ShowMessageBox(nullptr, "設定を変更しました。",
                                                             "変更", platform::kMbOk);
            std::exit(answer == 0 ? 3 : 1);
        },
        testing::ExitedWithCode(3), "message box \"変更\" cannot be shown.*設定を変更しました。");
}

}  // namespace
