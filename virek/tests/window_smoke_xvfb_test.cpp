// The virek program in a real window on a private X server: the full-screen question answered
// No, menus driven with keys, a match on screen, config.txt written, Escape ends it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "game_harness.h"
#include "x_tools.h"

namespace virek {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using platform::xtest::FindWindowTitled;
using platform::xtest::Grab;
using platform::xtest::Screenshot;
using platform::xtest::Shell;

// Held long enough for the game's steps to see it, as a player's press is.
void Tap(const std::string& key) {
    Shell("xdotool keydown " + key + "; sleep 0.12; xdotool keyup " + key + "; sleep 0.2");
}

TEST(WindowSmokeTest, MenusMatchAndEscapeInARealWindow) {
    testing::ScratchDir dir("window_smoke", true);
    fs::copy_file(GAME_PROGRAM_PATH, fs::path(dir.Path()) / "virek");

    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl("./virek", "virek", static_cast<char*>(nullptr));
        _exit(127);
    }

    const std::string box = FindWindowTitled("質問", 15s, pid);
    ASSERT_FALSE(box.empty()) << "no full-screen question";
    Shell("xdotool windowfocus --sync " + box + " 2>/dev/null; sleep 0.3");
    Tap("Escape");  // closing the question answers No

    const std::string window = FindWindowTitled("V I R E K", 15s, pid);
    ASSERT_FALSE(window.empty()) << "no game window";
    Shell("xdotool windowfocus --sync " + window + " 2>/dev/null");
    std::this_thread::sleep_for(4s);  // the title drops into place

    const Screenshot title = Grab(window, "title.png");
    EXPECT_EQ(title.width, 640);
    EXPECT_EQ(title.height, 480);
    EXPECT_GT(title.Lit(200), 5000);  // "V I R E K" and the menu

    Tap("Down");
    Tap("Return");  // CONFIG
    Tap("Right");   // FESTIVAL -> 11 MATCH
    const Screenshot settings = Grab(window, "settings.png");
    EXPECT_GT(settings.Lit(200), 5000);
    Tap("Down");
    Tap("Down");
    Tap("Return");  // BACK writes config.txt
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(dir.ReadFile("config.txt"), "1\n0\n");

    Tap("Up");
    Tap("Return");  // START
    Tap("Down");
    Tap("Return");  // START on the start page
    Shell("xdotool keydown Left keydown d; sleep 1.5; xdotool keyup Left keyup d");
    const Screenshot match = Grab(window, "match.png");
    EXPECT_GT(match.Matching(0xFF2020, 8), 600);  // the red paddle (64 x 16) and its score
    EXPECT_GT(match.Matching(0x2020FF, 8), 600);  // the blue paddle

    Tap("Escape");
    int status = -1;
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            break;
        }
        std::this_thread::sleep_for(100ms);
    }
    if (!WIFEXITED(status)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "Escape did not end the program";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace virek
