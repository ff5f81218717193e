// The brickfall program in a real window on a private X server, played as a person plays it:
// the mouse moved over the window and clicked, keys held for a moment. Title, serve, a stage in
// play, game over, back to the title; a second start ends at once; a missing next stage;
// screenshots are kept.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "program_harness.h"
#include "win_main.h"
#include "x_tools.h"

namespace brickfall {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using platform::xtest::ArtifactDir;
using platform::xtest::FindWindowTitled;
using platform::xtest::Grab;
using platform::xtest::GrabUntil;
using platform::xtest::Screenshot;
using platform::xtest::Shell;

// Held long enough for a 25 ms tick to see it, as a player's press is.
void Tap(const std::string& keys) {
    std::string down;
    std::string up;
    for (std::size_t start = 0; start <= keys.size();) {
        const std::size_t end = std::min(keys.find(' ', start), keys.size());
        const std::string key = keys.substr(start, end - start);
        down += " keydown " + key;
        up = " keyup " + key + up;
        start = end + 1;
    }
    Shell("xdotool" + down + "; sleep 0.15; xdotool" + up + "; sleep 0.25");
}

// Pixels of the status band (0, 400)-(640, 445), or of its rows y0 ... y1 - 1, near a colour.
int StatusPixels(const Screenshot& s, bool cyan, int y0 = 400, int y1 = 445) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < 640; ++x) {
            const std::uint32_t p = s.At(x, y);
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            n += cyan ? (g > 150 && b > 150 && r < 90) : (r > 150 && g < 90 && b < 90);
        }
    }
    return n;
}

// Lit pixels in the grid area, where the blocks are.
int GridPixels(const Screenshot& s) {
    int n = 0;
    for (int y = 0; y < 320; ++y) {
        for (int x = 0; x < 640; ++x) {
            const std::uint32_t p = s.At(x, y);
            n += (((p >> 16) & 0xFF) > 120 || ((p >> 8) & 0xFF) > 120 || (p & 0xFF) > 120);
        }
    }
    return n;
}

// The ball's centre on a screenshot: its warm yellow between the blocks and the paddle line;
// x -1 when not seen there.
Ball FindBall(const Screenshot& s) {
    for (int y = 320; y < 458; ++y) {
        for (int x = 0; x < 640; ++x) {
            const std::uint32_t p = s.At(x, y);
            if (((p >> 16) & 0xFF) > 230 && ((p >> 8) & 0xFF) > 170 && ((p >> 8) & 0xFF) < 230 &&
                (p & 0xFF) < 90) {
                return {x + 2, y + 2, 0, 0, 0};
            }
        }
    }
    return {-1, -1, 0, 0, 0};
}

TEST(WindowPlay, TitleServePlayGameOverAndASecondStart) {
    if (const std::string missing = platform::xtest::MissingXTools(); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    testing::StageDir dir("window_play");
    fs::copy_file(GAME_PROGRAM_PATH, "brickfall");
    const fs::path shots = ArtifactDir(fs::current_path());

    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl("./brickfall", "brickfall", static_cast<char*>(nullptr));
        _exit(127);
    }
    const std::string window = FindWindowTitled(std::string(kWindowTitle), 20s, pid);
    ASSERT_FALSE(window.empty()) << "no game window";
    const std::string geometry = Shell("xdotool getwindowgeometry --shell " + window);
    int wx = 0;
    int wy = 0;
    ASSERT_EQ(std::sscanf(geometry.c_str() + geometry.find("X="), "X=%d\nY=%d", &wx, &wy), 2);
    const auto move = [&](int x, int y) {
        Shell("xdotool mousemove " + std::to_string(wx + x) + " " + std::to_string(wy + y) +
              "; sleep 0.1");
    };
    // The title: the red status line, no blocks.
    const auto shows_title = [](const Screenshot& s) {
        return s.width == 640 && s.height == 480 && StatusPixels(s, false) > 150 &&
               GridPixels(s) == 0;
    };
    const Screenshot title = GrabUntil(window, shots / "brickfall_title.png", shows_title);
    ASSERT_EQ(title.width, 640);
    ASSERT_EQ(title.height, 480);
    EXPECT_GT(StatusPixels(title, false), 150);  // the red line
    EXPECT_EQ(GridPixels(title), 0);             // quiet: no blocks

    // A second start while the first runs ends at once, silently.
    const auto second_start = std::chrono::steady_clock::now();
    const std::string second = Shell("./brickfall; echo exit=$?");
    const auto second_time = std::chrono::steady_clock::now() - second_start;
    EXPECT_EQ(second, "exit=0");
    EXPECT_LT(second_time, 5s);
    EXPECT_EQ(Shell("xdotool search --name 'Brickfall for' | wc -l"), "1");

    // Into the window, click, Enter: stage 1 waits for the serve.
    move(320, 470);
    Shell("xdotool click 1; sleep 0.2");
    Tap("Return");
    move(200, 470);
    // The paddle follows the mouse: its blue bar centred near x 200 on y 460 ... 469.
    const auto paddle_at_200 = [&](const Screenshot& s) {
        return (s.At(200, 464) & 0xFFFFFF) != (title.At(200, 464) & 0xFFFFFF) &&
               (s.At(420, 464) & 0xFFFFFF) == (title.At(420, 464) & 0xFFFFFF);
    };
    const Screenshot serve =
        GrabUntil(window, shots / "brickfall_serve.png", [&](const Screenshot& s) {
            return s.width == 640 && s.height == 480 && StatusPixels(s, true) > 150 &&
                   GridPixels(s) > 20000 && paddle_at_200(s);
        });
    ASSERT_EQ(serve.pixels.size(), title.pixels.size());
    EXPECT_GT(StatusPixels(serve, true), 150);
    EXPECT_GT(GridPixels(serve), 20000);  // the rows of tiles
    EXPECT_NE(serve.At(200, 464) & 0xFFFFFF, title.At(200, 464) & 0xFFFFFF);
    EXPECT_EQ(serve.At(420, 464) & 0xFFFFFF, title.At(420, 464) & 0xFFFFFF);

    // Serve and follow the ball by eye for a while: where the screen shows it, the mouse goes.
    Tap("space");
    const auto play_start = std::chrono::steady_clock::now();
    int followed = 0;
    while (std::chrono::steady_clock::now() - play_start < 12s) {
        const Screenshot look = Grab(window, shots / "brickfall_look.png");
        const Ball seen = FindBall(look);
        if (seen.x >= 0) {
            move(seen.x, 470);
            ++followed;
        }
        if (seen.y >= 416 && seen.y <= 424) {
            Tap("space");  // a ball waiting on the paddle is served again
        }
    }
    EXPECT_GT(followed, 0);
    const Screenshot mid = Grab(window, shots / "brickfall_mid_stage.png");
    EXPECT_GT(StatusPixels(mid, true), 150);
    EXPECT_GT(GridPixels(mid), 10000);

    // The chord's G ends the game (in play); the text keeps the play colour.
    Tap("space");
    Tap("ctrl shift alt g");
    const Screenshot over =
        GrabUntil(window, shots / "brickfall_game_over.png", [](const Screenshot& s) {
            return s.width == 640 && s.height == 480 && StatusPixels(s, true) > 150 &&
                   StatusPixels(s, false) == 0 && GridPixels(s) == 0;
        });
    EXPECT_GT(StatusPixels(over, true), 150);
    EXPECT_EQ(StatusPixels(over, false), 0);
    EXPECT_EQ(GridPixels(over), 0);

    Tap("space");
    const Screenshot again =
        GrabUntil(window, shots / "brickfall_title_again.png", [](const Screenshot& s) {
            return s.width == 640 && s.height == 480 && StatusPixels(s, false) > 150;
        });
    EXPECT_GT(StatusPixels(again, false), 150);

    // The window's close (SIGTERM reaches the program as a close request) ends it cleanly.
    kill(pid, SIGTERM);
    EXPECT_EQ(platform::xtest::WaitForExit(pid, 5s), 0);
}

// A run whose next stage file is missing ends on its clear screen, which names the file, however
// long Enter is held; Space then leads to the title, which names it too.
TEST(WindowPlay, MissingNextStageIsNamedAndTheRunKept) {
    if (const std::string missing = platform::xtest::MissingXTools(); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    testing::StageDir dir("window_missing_next", {1});
    fs::copy_file(GAME_PROGRAM_PATH, "brickfall");
    const fs::path shots = ArtifactDir(fs::current_path());
    platform::xtest::ChildProgram game;
    ASSERT_TRUE(game.Start("./brickfall"));
    const std::string window = FindWindowTitled(std::string(kWindowTitle), 20s, game.pid());
    ASSERT_FALSE(window.empty()) << "no game window";
    ASSERT_TRUE(platform::xtest::MovePointer(window, 320, 470));
    Shell("xdotool click 1; sleep 0.2");

    Tap("Return");
    GrabUntil(window, shots / "brickfall_next_serve.png", [](const Screenshot& s) {
        return s.width == 640 && StatusPixels(s, true) > 150 && GridPixels(s) > 20000;
    });
    Tap("space");
    Tap("ctrl shift alt c");
    // The ordinary clear screen: two lines in the play colour.
    const Screenshot cleared =
        GrabUntil(window, shots / "brickfall_next_clear.png", [](const Screenshot& s) {
            return s.width == 640 && StatusPixels(s, true) > 150 && GridPixels(s) == 0;
        });
    EXPECT_EQ(StatusPixels(cleared, true, 425, 445), 0);

    // Enter held for a second, as a hand may: the missing file is named, the run stays.
    Shell("xdotool keydown Return; sleep 1; xdotool keyup Return; sleep 0.25");
    const auto names_it = [](const Screenshot& s) {
        return s.width == 640 && StatusPixels(s, true, 425, 445) > 100 &&
               StatusPixels(s, false) == 0 && GridPixels(s) == 0;
    };
    const Screenshot ended = GrabUntil(window, shots / "brickfall_next_missing.png", names_it);
    EXPECT_TRUE(names_it(ended));
    EXPECT_GT(StatusPixels(ended, true), StatusPixels(cleared, true) + 100);

    Tap("space");
    const Screenshot title =
        GrabUntil(window, shots / "brickfall_next_missing_title.png", [](const Screenshot& s) {
            return s.width == 640 && StatusPixels(s, false, 400, 412) > 100 &&
                   StatusPixels(s, false, 412, 424) > 100;
        });
    EXPECT_GT(StatusPixels(title, false, 412, 424), 100);  // the file's line above the title's
    EXPECT_EQ(GridPixels(title), 0);

    kill(game.pid(), SIGTERM);
    EXPECT_EQ(game.WaitForExit(5s), 0);
}

}  // namespace
}  // namespace brickfall
