// The tavulora program in a real window on a private X server, played with the keyboard as a
// person plays it: title, options and a setting message, a timed game, a clear, a loss, the
// failed screen's Title choice and EXIT. Screenshots go to the artifact folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "x_tools.h"

namespace tavulora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using platform::xtest::Grab;
using platform::xtest::Screenshot;
using platform::xtest::Shell;

fs::path Shots() {
    return platform::xtest::ArtifactDir(fs::current_path() / "xvfb_shots");
}

// A quick tap: the menus repeat a held key every 5.5 frames.
void Tap(const std::string& key) {
    Shell("xdotool key " + key + "; sleep 0.35");
}

void Hold(const std::string& key, double seconds) {
    Shell("xdotool keydown " + key + "; sleep " + std::to_string(seconds) + "; xdotool keyup " +
          key + "; sleep 0.1");
}

int Channel(std::uint32_t rgb, int shift) {
    return static_cast<int>((rgb >> shift) & 0xFF);
}

// The leftmost column of the catcher bar (its amber rows near the bottom of the window).
int CatcherLeft(const Screenshot& s) {
    const int y = s.height * 435 / 480;
    for (int x = 0; x < s.width; ++x) {
        const std::uint32_t p = s.At(x, y);
        if (Channel(p, 16) > 200 && Channel(p, 8) > 120 && Channel(p, 0) < 130) {
            return x;
        }
    }
    return -1;
}

// Grabs until `ready` holds or the time is up; the last screenshot either way.
Screenshot GrabWhen(const std::string& window, const std::string& name,
                    const std::function<bool(const Screenshot&)>& ready,
                    std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    Screenshot s = Grab(window, Shots() / name);
    while (!ready(s) && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(100ms);
        s = Grab(window, Shots() / name);
    }
    return s;
}

TEST(ProgramTest, TitleOptionsAGameAClearALossAndExitInARealWindow) {
    const std::string missing = platform::xtest::MissingXTools();
    if (!missing.empty()) {
        GTEST_SKIP() << missing;
    }
    fs::create_directories(Shots());
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl(GAME_PROGRAM_PATH, "tavulora", static_cast<char*>(nullptr));
        _exit(127);
    }
    const std::string window = platform::xtest::FindWindowTitled("Tavulora", 15s, pid);
    ASSERT_FALSE(window.empty()) << "no game window";
    std::this_thread::sleep_for(1s);

    // The title, scaled into the 634 x 448 client area; the marker beside START.
    const Screenshot title = Grab(window, Shots() / "title.png");
    EXPECT_EQ(title.width, 634);
    EXPECT_EQ(title.height, 448);
    const std::uint32_t sky = title.At(20, 120);
    EXPECT_GT(Channel(sky, 0), Channel(sky, 16)) << "blue sky";
    EXPECT_GT(title.Matching(0xFFD23C, 40), 150) << "the yellow marker";

    Tap("Down");
    Tap("z");  // OPTION
    const Screenshot options = Grab(window, Shots() / "options.png");
    EXPECT_LT(options.Matching(sky & 0xFFFFFF, 12), 1000) << "the options page replaced the sky";

    Tap("z");     // the play-mode row
    Tap("Down");  // TIME ATTACK
    Tap("z");
    const std::string box = platform::xtest::FindWindowTitled("変更", 5s, pid);
    EXPECT_FALSE(box.empty()) << "no setting message";
    Grab("root", Shots() / "setting_message.png");
    Tap("Return");
    bool closed = false;
    for (int i = 0; i < 30 && !closed; ++i) {
        closed = platform::xtest::FindWindowTitled("変更", 100ms, pid).empty();
    }
    EXPECT_TRUE(closed) << "Return closes the setting message";

    Tap("Down");
    Tap("Down");
    Tap("Down");
    Tap("z");  // BACK
    Tap("z");  // START
    std::this_thread::sleep_for(500ms);
    const Screenshot play = Grab(window, Shots() / "play.png");
    const int start_x = CatcherLeft(play);
    EXPECT_GE(start_x, 25);
    EXPECT_LE(start_x, 40);
    Hold("Right", 1.0);
    const Screenshot moved = Grab(window, Shots() / "play_moved.png");
    EXPECT_GT(CatcherLeft(moved), start_x + 60) << "Right moves the catcher";

    // Q adds 100 a frame while held in Play: a short press clears stage 1 (250); the clear screen
    // ignores it.
    Hold("q", 0.25);
    const Screenshot banner = Grab(window, Shots() / "clear_banner.png");
    EXPECT_GT(banner.Matching(0xF08C3C, 40), 3000) << "the orange STAGE CLEAR banner";
    std::this_thread::sleep_for(1800ms);
    const Screenshot result = Grab(window, Shots() / "clear_result.png");
    EXPECT_LT(result.Matching(0xF08C3C, 40), 500) << "the banner is over";
    Tap("z");
    std::this_thread::sleep_for(300ms);
    Grab(window, Shots() / "stage2.png");

    // W fills the gauge until the stage is lost: the failed banner, then the result.
    Shell("xdotool keydown w");
    // The banner crosses the middle of the play field, whose sky still shows above it.
    const auto failed_banner = [](const Screenshot& s) {
        const std::uint32_t in_banner = s.At(90, 224), above = s.At(20, 120);
        return Channel(in_banner, 16) < 130 && Channel(above, 16) > 120 &&
               Channel(above, 0) > Channel(above, 16) + 20;
    };
    const Screenshot failed = GrabWhen(window, "failed_banner.png", failed_banner, 12s);
    Shell("xdotool keyup w");
    EXPECT_TRUE(failed_banner(failed));
    std::this_thread::sleep_for(2s);
    const Screenshot over = Grab(window, Shots() / "failed_over.png");
    EXPECT_GT(over.Matching(0xFFD23C, 40), 100) << "the choice cursor";
    Tap("Down");  // TITLE
    Grab(window, Shots() / "failed_title.png");
    Tap("z");
    const Screenshot back = Grab(window, Shots() / "back_at_title.png");
    EXPECT_GT(back.Matching(sky & 0xFFFFFF, 12), 1000) << "the title again";

    Tap("Down");
    Tap("Down");
    Tap("z");  // EXIT
    int status = -1;
    for (int i = 0; i < 50 && waitpid(pid, &status, WNOHANG) != pid; ++i) {
        std::this_thread::sleep_for(100ms);
    }
    if (!WIFEXITED(status)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "EXIT did not end the program";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace tavulora
