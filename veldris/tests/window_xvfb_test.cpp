// The veldris program in a real window on a private X server, played as a person plays it:
// the pointer over the window and a click, keys held for a while. The title, Enter, a battle
// with Space held and the arrows steering, the result with its count, Enter to the title, then
// Alt+F4 with exit status 0. Screenshots are kept.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "program_harness.h"
#include "x_tools.h"

namespace {

using namespace std::chrono_literals;
using platform::xtest::ArtifactDir;
using platform::xtest::FindWindowTitled;
using platform::xtest::Grab;
using platform::xtest::GrabUntil;
using platform::xtest::MissingXTools;
using platform::xtest::Screenshot;
using platform::xtest::Shell;
using platform::xtest::ShowsPicture;

// Held long enough for a pass of the loop to see it, as a player's press is.
void Tap(const std::string& key) {
    Shell("xdotool keydown " + key + "; sleep 0.2; xdotool keyup " + key + "; sleep 0.2");
}

// Three digits at (x, y), (x + 32, y), (x + 64, y) as the screenshot shows them.
std::string Digits(const Screenshot& s, const platform::image::Image& background, int x, int y) {
    static const auto sheet = veldris_test::LoadPicture("Image/number.dds");
    platform::HeadlessHost::CapturedFrame frame;
    frame.width = s.width;
    frame.height = s.height;
    frame.pixels = s.pixels;
    std::string digits;
    for (int i = 0; i < 3; ++i) {
        const int d = veldris_test::ReadDigit(frame, sheet, background, x + 32 * i, y, 12.0);
        digits += d < 0 ? '?' : static_cast<char>('0' + d);
    }
    return digits;
}

TEST(WindowTest, VeldrisPlayedFromTitleThroughABattleToTheResultAndBack) {
    const std::string missing = MissingXTools();
    if (!missing.empty()) {
        GTEST_SKIP() << missing;
    }
    const auto title_picture = veldris_test::LoadPicture("Image/title.bmp");
    const auto result_picture = veldris_test::LoadPicture("Image/result4.bmp");
    const auto space = veldris_test::LoadPicture("Image/space2.bmp");
    const auto shots = ArtifactDir(".");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl(GAME_PROGRAM_PATH, "veldris", static_cast<char*>(nullptr));
        _exit(127);
    }
    const std::string window = FindWindowTitled("Veldris", 15s, pid);
    ASSERT_FALSE(window.empty()) << "no game window";
    const auto shows = [](const platform::image::Image& picture) {
        return [&picture](const Screenshot& s) {
            return s.width == 640 && s.height == 480 && ShowsPicture(s, picture) > 0.95;
        };
    };
    const Screenshot title = GrabUntil(window, shots / "veldris_title.png", shows(title_picture));
    ASSERT_EQ(title.width, 640);
    ASSERT_EQ(title.height, 480);
    EXPECT_GT(ShowsPicture(title, title_picture), 0.95);

    // Into the window, then Enter: the battle, the banner fading in its first second.
    const std::string geometry = Shell("xdotool getwindowgeometry --shell " + window);
    int wx = 0, wy = 0;
    ASSERT_EQ(std::sscanf(geometry.c_str() + geometry.find("X="), "X=%d\nY=%d", &wx, &wy), 2);
    Shell("xdotool mousemove " + std::to_string(wx + 320) + " " + std::to_string(wy + 400) +
          "; sleep 0.1; xdotool click 1; sleep 0.1");
    // The title takes Enter after its first second, read once a pass: on a busy machine a short
    // press can fall between two passes, and a person presses again.
    std::this_thread::sleep_for(1200ms);
    const auto battle = [&](const Screenshot& s) {
        return s.width == 640 && s.height == 480 && ShowsPicture(s, title_picture) < 0.3 &&
               s.Matching(0x00FF00, 0) > 40 && s.Matching(0xFF0000, 0) > 500;
    };
    Screenshot early;
    for (int press = 0; press < 5 && !battle(early); ++press) {
        Shell("xdotool keydown Return; sleep 0.15; xdotool keyup Return");
        early = GrabUntil(window, shots / "veldris_battle_first_second.png", battle, 3s);
    }
    const auto battle_start = std::chrono::steady_clock::now();
    EXPECT_LT(ShowsPicture(early, title_picture), 0.3);
    EXPECT_GT(early.Matching(0x00FF00, 0), 40);   // the reticle
    EXPECT_GT(early.Matching(0xFF0000, 0), 500);  // the grid

    // Space held, the arrows in turn, to 40 s (Up dives, Down climbs).
    Shell("xdotool keydown space");
    const char* arrows[] = {"Right", "Down", "Left", "Up"};
    int turn = 0;
    auto steer_until = [&](std::chrono::seconds until) {
        while (std::chrono::steady_clock::now() - battle_start < until) {
            const std::string key = arrows[turn++ % 4];
            Shell("xdotool keydown " + key + "; sleep 0.6; xdotool keyup " + key);
        }
    };
    steer_until(38s);
    Shell("xdotool keydown Up; sleep 1.5; xdotool keyup Up");  // down, clear of the score
    const Screenshot mid = Grab(window, shots / "veldris_battle_40s.png");
    const std::string score = Digits(mid, space, 0, 0);
    EXPECT_EQ(score.find('?'), std::string::npos) << score;
    EXPECT_NE(score, "000");

    // On to the result, a little after 110 s.
    steer_until(108s);
    const Screenshot result =
        GrabUntil(window, shots / "veldris_result.png", shows(result_picture), 30s);
    Shell("xdotool keyup space");
    EXPECT_GT(ShowsPicture(result, result_picture), 0.95);
    const std::string count = Digits(result, result_picture, 200, 210);
    EXPECT_EQ(count.find('?'), std::string::npos) << count;
    EXPECT_GE(count, score);
    std::printf("score at 40 s: %s, result: %s\n", score.c_str(), count.c_str());

    std::this_thread::sleep_for(1200ms);  // the result takes Enter after its first second
    Tap("Return");
    const Screenshot again =
        GrabUntil(window, shots / "veldris_title_again.png", shows(title_picture));
    EXPECT_GT(ShowsPicture(again, title_picture), 0.95);

    Shell("xdotool key alt+F4");
    int status = -1;
    pid_t done = 0;
    for (int i = 0; i < 100 && (done = waitpid(pid, &status, WNOHANG)) == 0; ++i) {
        std::this_thread::sleep_for(100ms);
    }
    if (done != pid) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "the program did not end after Alt+F4";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
