// The tirowan program on a real X display, played as a person would with keyboard and mouse
// (no window focus or activation requests): the full-screen question is answered No, the title
// shows, a click sequence starts a round, the bomb is dragged and flies back when let go, Escape
// ends the program cleanly.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "x_tools.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using platform::xtest::FindWindowTitled;
using platform::xtest::Grab;
using platform::xtest::Screenshot;
using platform::xtest::Shell;

fs::path ShotDir() {
    return platform::xtest::ArtifactDir(fs::current_path() / "xvfb_shots");
}

// A press long enough for the game's 16 ms steps to see the button down, even on a busy machine.
void ClickAt(const std::string& window, int x, int y) {
    Shell("xdotool mousemove --window " + window + " " + std::to_string(x) + " " +
          std::to_string(y));
    std::this_thread::sleep_for(100ms);
    Shell("xdotool mousedown 1");
    std::this_thread::sleep_for(400ms);
    Shell("xdotool mouseup 1");
    std::this_thread::sleep_for(300ms);
}

// The bomb's yellow centre (a disc of 255, 210, 90) inside `area`: how many pixels, and where.
struct Spot {
    int pixels = 0;
    double x = 0;
    double y = 0;
};
Spot BombCentreIn(const Screenshot& shot, int left, int top, int right, int bottom) {
    Spot s;
    for (int y = std::max(top, 0); y < std::min(bottom, shot.height); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, shot.width); ++x) {
            const std::uint32_t p = shot.At(x, y);
            if (std::abs(static_cast<int>((p >> 16) & 0xFF) - 255) <= 20 &&
                std::abs(static_cast<int>((p >> 8) & 0xFF) - 210) <= 20 &&
                std::abs(static_cast<int>(p & 0xFF) - 90) <= 30) {
                ++s.pixels;
                s.x += x;
                s.y += y;
            }
        }
    }
    if (s.pixels > 0) {
        s.x /= s.pixels;
        s.y /= s.pixels;
    }
    return s;
}

class TirowanOnX : public testing::Test {
  protected:
    void SetUp() override {
        if (const std::string missing = platform::xtest::MissingXTools(); !missing.empty()) {
            GTEST_SKIP() << missing;
        }
    }
    void TearDown() override {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    void Start() {
        pid_ = fork();
        if (pid_ == 0) {
            execl(GAME_PROGRAM_PATH, GAME_PROGRAM_PATH, static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(pid_, 0);
    }
    // The exit status, or -1 when the program has not ended within the time given.
    int WaitForExit(std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(50ms);
        }
        return -1;
    }
    pid_t pid_ = -1;
};

TEST_F(TirowanOnX, AnswersNoShowsTheTitleStartsARoundAndQuitsWithEscape) {
    Start();
    const std::string box = FindWindowTitled("質問", 15s, pid_);
    ASSERT_FALSE(box.empty()) << "the full-screen question did not appear";
    Shell("xdotool key n");  // the box has the keyboard

    const std::string game = FindWindowTitled("Tirowan", 15s, pid_);
    ASSERT_FALSE(game.empty()) << "the game window did not appear";
    std::this_thread::sleep_for(1500ms);
    const Screenshot title = Grab(game, ShotDir() / "xvfb_title.png");
    ASSERT_EQ(title.width, 640);
    ASSERT_EQ(title.height, 480);
    // The title's pale yellow background with the logo and menu over it.
    EXPECT_GT(title.Matching(0xFFFF80, 4), 640 * 480 / 5);
    EXPECT_GT(title.DistinctColors(), 200);

    ClickAt(game, 300, 266);  // START
    ClickAt(game, 300, 386);  // NO: straight into a round
    std::this_thread::sleep_for(4000ms);
    const Screenshot round = Grab(game, ShotDir() / "xvfb_round.png");
    ASSERT_EQ(round.pixels.size(), title.pixels.size());
    EXPECT_LT(round.Matching(0xFFFF80, 4), 640 * 480 / 20) << "still on the title";
    EXPECT_GT(round.DistinctColors(), 200);

    // The bomb rests on the core at the picture's centre. Pressed there, moved (synthetic motion,
    // as remote desktops and tablets give) and held: it follows the pointer.
    Shell("xdotool mousemove --window " + game + " 320 240");
    std::this_thread::sleep_for(100ms);
    Shell("xdotool mousedown 1");
    std::this_thread::sleep_for(150ms);
    for (int step = 1; step <= 6; ++step) {
        Shell("xdotool mousemove --window " + game + " " + std::to_string(320 - 20 * step) + " " +
              std::to_string(240 - 15 * step));
        std::this_thread::sleep_for(50ms);
    }
    std::this_thread::sleep_for(300ms);
    const Screenshot held = Grab(game, ShotDir() / "xvfb_bomb_held.png");
    Shell("xdotool mouseup 1");
    std::this_thread::sleep_for(100ms);  // well inside the quarter swing (about 16 steps)
    const Screenshot flying = Grab(game, ShotDir() / "xvfb_bomb_flying.png");
    // Held at (200, 150), where the pointer is.
    const Spot at_pointer = BombCentreIn(held, 160, 110, 240, 190);
    EXPECT_GT(at_pointer.pixels, 40) << "the bomb did not follow the pointer";
    EXPECT_NEAR(at_pointer.x, 200, 4);
    EXPECT_NEAR(at_pointer.y, 150, 4);
    // Let go, it springs back toward the centre: gone from the pointer, on its way in.
    EXPECT_LT(BombCentreIn(flying, 192, 142, 208, 158).pixels, 10) << "the bomb stayed put";
    const Spot on_way = BombCentreIn(flying, 185, 135, 335, 255);
    EXPECT_GT(on_way.pixels, 40);
    EXPECT_GT(on_way.x, 206);
    EXPECT_GT(on_way.y, 154);

    Shell("xdotool keydown Escape");  // the game window has the keyboard again
    std::this_thread::sleep_for(200ms);
    Shell("xdotool keyup Escape");
    EXPECT_EQ(WaitForExit(10s), 0);
}

}  // namespace
