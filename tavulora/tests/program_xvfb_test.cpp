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
                    std::chrono::milliseconds timeout = 20s) {
    return platform::xtest::GrabUntil(window, Shots() / name, ready, timeout);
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
    // The title, scaled into the 634 x 448 client area; the marker beside START.
    const Screenshot title = GrabWhen(window, "title.png", [](const Screenshot& s) {
        return s.width == 634 && s.height == 448 &&
               Channel(s.At(20, 120), 0) > Channel(s.At(20, 120), 16) &&
               s.Matching(0xFFD23C, 40) > 150;
    });
    ASSERT_FALSE(title.pixels.empty());
    EXPECT_EQ(title.width, 634);
    EXPECT_EQ(title.height, 448);
    const std::uint32_t sky = title.At(20, 120);
    EXPECT_GT(Channel(sky, 0), Channel(sky, 16)) << "blue sky";
    EXPECT_GT(title.Matching(0xFFD23C, 40), 150) << "the yellow marker";

    Tap("Down");
    Tap("z");  // OPTION
    const Screenshot options = GrabWhen(window, "options.png", [&](const Screenshot& s) {
        return s.Matching(sky & 0xFFFFFF, 12) < 1000;
    });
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
    const Screenshot play = GrabWhen(window, "play.png", [](const Screenshot& s) {
        return CatcherLeft(s) >= 25 && CatcherLeft(s) <= 40;
    });
    const int start_x = CatcherLeft(play);
    EXPECT_GE(start_x, 25);
    EXPECT_LE(start_x, 40);
    Hold("Right", 1.0);
    const Screenshot moved = GrabWhen(window, "play_moved.png", [&](const Screenshot& s) {
        return CatcherLeft(s) > start_x + 60;
    });
    EXPECT_GT(CatcherLeft(moved), start_x + 60) << "Right moves the catcher";

    // Q adds 100 a frame while held in Play: a short press clears stage 1 (250); the clear screen
    // ignores it.
    Hold("q", 0.25);
    const Screenshot banner = GrabWhen(window, "clear_banner.png", [](const Screenshot& s) {
        return s.Matching(0xF08C3C, 40) > 3000;
    });
    EXPECT_GT(banner.Matching(0xF08C3C, 40), 3000) << "the orange STAGE CLEAR banner";
    const Screenshot result = GrabWhen(window, "clear_result.png", [](const Screenshot& s) {
        return s.Matching(0xF08C3C, 40) < 500;
    });
    EXPECT_LT(result.Matching(0xF08C3C, 40), 500) << "the banner is over";
    Tap("z");
    const Screenshot stage2 =
        GrabWhen(window, "stage2.png", [](const Screenshot& s) { return CatcherLeft(s) >= 0; });
    EXPECT_GE(CatcherLeft(stage2), 0) << "Z starts stage 2";

    // W fills the gauge until the stage is lost: the failed banner, then the result.
    Shell("xdotool keydown w");
    // The banner's purple crosses the middle of the play field from end to end (not a cat's
    // outline), whose sky still shows above it.
    const auto failed_banner = [](const Screenshot& s) {
        const auto purple = [&](int x, int y) {
            const std::uint32_t p = s.At(x, y);
            return Channel(p, 16) < 130 && Channel(p, 0) > Channel(p, 16) + 30;
        };
        const std::uint32_t above = s.At(20, 120);
        return purple(90, 215) && purple(90, 224) && purple(545, 215) && purple(545, 224) &&
               Channel(above, 16) > 120 && Channel(above, 0) > Channel(above, 16) + 20;
    };
    const Screenshot failed = GrabWhen(window, "failed_banner.png", failed_banner, 12s);
    Shell("xdotool keyup w");
    EXPECT_TRUE(failed_banner(failed));
    // The result page: no sky (the gauge's marker in play has the cursor's yellow too).
    const auto result_page = [&](const Screenshot& s) {
        return s.Matching(sky & 0xFFFFFF, 12) < 1000 && s.Matching(0xFFD23C, 40) > 100;
    };
    const Screenshot over = GrabWhen(window, "failed_over.png", result_page);
    EXPECT_LT(over.Matching(sky & 0xFFFFFF, 12), 1000) << "the result page";
    EXPECT_GT(over.Matching(0xFFD23C, 40), 100) << "the choice cursor";
    Tap("Down");  // TITLE
    Grab(window, Shots() / "failed_title.png");
    Tap("z");
    // The title's sky, without the catcher of a new game.
    const Screenshot back = GrabWhen(window, "back_at_title.png", [&](const Screenshot& s) {
        return s.Matching(sky & 0xFFFFFF, 12) > 1000 && CatcherLeft(s) < 0;
    });
    EXPECT_GT(back.Matching(sky & 0xFFFFFF, 12), 1000) << "the title again";
    EXPECT_LT(CatcherLeft(back), 0) << "not a new game";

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
