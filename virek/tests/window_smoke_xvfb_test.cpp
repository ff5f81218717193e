// The virek program in a real window on a private X server, played with keyboard and mouse as a
// person would (no window focus or activation requests): the full-screen question answered No,
// menus driven with keys, a match on screen, config.txt written, Escape ends it; the welcome
// screen's cursor follows the pointer.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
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
using platform::xtest::GrabUntil;
using platform::xtest::Screenshot;
using platform::xtest::Shell;

// The title menu, shown once the title has dropped into place: its unselected lines' grey
// below the title's lowest reach (the title itself passes through that grey as it fades in).
bool ShowsTitleMenu(const Screenshot& s) {
    if (s.width != 640 || s.height != 480) {
        return false;
    }
    int dimmed = 0;
    for (int y = 200; y < 360; ++y) {
        for (int x = 0; x < 640; ++x) {
            const std::uint32_t p = s.At(x, y);
            dimmed += std::abs(static_cast<int>((p >> 16) & 0xFF) - 0x70) <= 8 &&
                      std::abs(static_cast<int>((p >> 8) & 0xFF) - 0x70) <= 8 &&
                      std::abs(static_cast<int>(p & 0xFF) - 0x70) <= 8;
        }
    }
    return dimmed > 500;
}

// Held long enough for the game's steps to see it, as a player's press is, even on a busy
// machine.
void Tap(const std::string& key) {
    Shell("xdotool keydown " + key + "; sleep 0.2; xdotool keyup " + key + "; sleep 0.2");
}

// The program started in a scratch folder, its question closed with Escape (the box has the
// keyboard, then the game window), the title dropped into place.
class VirekOnX : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::string missing = platform::xtest::MissingXTools(); !missing.empty()) {
            GTEST_SKIP() << missing;
        }
        fs::copy_file(GAME_PROGRAM_PATH, fs::path(dir_.Path()) / "virek");
        pid_ = fork();
        ASSERT_GE(pid_, 0);
        if (pid_ == 0) {
            execl("./virek", "virek", static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_FALSE(FindWindowTitled("質問", 15s, pid_).empty()) << "no full-screen question";
        // Escape answers No as it goes down; held on a while, it must not reach the game (where
        // it would end the program) once the window has the keyboard again.
        Shell("xdotool keydown Escape; sleep 0.5; xdotool keyup Escape");
        window_ = FindWindowTitled("V I R E K", 15s, pid_);
        ASSERT_FALSE(window_.empty()) << "no game window";
        ASSERT_TRUE(ShowsTitleMenu(GrabUntil(window_, "menu.png", ShowsTitleMenu)))
            << "no title menu";
    }
    void TearDown() override {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // Escape ends the program with status 0 within five seconds.
    void ExpectEscapeEnds() {
        Tap("Escape");
        int status = -1;
        for (int i = 0; i < 50; ++i) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            std::this_thread::sleep_for(100ms);
        }
        ASSERT_EQ(pid_, -1) << "Escape did not end the program";
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }

    testing::ScratchDir dir_{"window_smoke", true};
    pid_t pid_ = -1;
    std::string window_;
};

TEST_F(VirekOnX, MenusMatchAndEscapeRightAfterTheQuestion) {
    const Screenshot title = Grab(window_, "title.png");
    EXPECT_EQ(title.width, 640);
    EXPECT_EQ(title.height, 480);
    EXPECT_GT(title.Lit(200), 5000);  // "V I R E K" and the menu

    Tap("Down");
    Tap("Return");  // CONFIG
    Tap("Right");   // FESTIVAL -> 11 MATCH
    const Screenshot settings = Grab(window_, "settings.png");
    EXPECT_GT(settings.Lit(200), 5000);
    Tap("Down");
    Tap("Down");
    Tap("Return");  // BACK writes config.txt
    platform::xtest::WaitUntil([&] { return dir_.ReadFile("config.txt") == "1\n0\n"; });
    EXPECT_EQ(dir_.ReadFile("config.txt"), "1\n0\n");

    Tap("Up");
    Tap("Return");  // START
    Tap("Down");
    Tap("Return");  // START on the start page
    // The match: both paddles (64 x 16) and their scores, red and blue, while keys are held.
    Shell("xdotool keydown Left keydown d");
    const Screenshot match = GrabUntil(window_, "match.png", [](const Screenshot& s) {
        return s.Matching(0xFF2020, 8) > 600 && s.Matching(0x2020FF, 8) > 600;
    });
    Shell("xdotool keyup Left keyup d");
    EXPECT_GT(match.Matching(0xFF2020, 8), 600);
    EXPECT_GT(match.Matching(0x2020FF, 8), 600);

    ExpectEscapeEnds();
}

// The 16-pixel cursor square centred on (x, y): one bright colour over the dark background.
bool CursorSquareAt(const Screenshot& shot, int x, int y) {
    const std::uint32_t colour = shot.At(x, y) & 0xFFFFFF;
    if (((colour >> 16) & 0xFF) + ((colour >> 8) & 0xFF) + (colour & 0xFF) < 3 * 0x60) {
        return false;
    }
    for (int dy = -8; dy < 8; ++dy) {
        for (int dx = -8; dx < 8; ++dx) {
            if ((shot.At(x + dx, y + dy) & 0xFFFFFF) != colour) {
                return false;
            }
        }
    }
    return true;
}

TEST_F(VirekOnX, WelcomeScreenCursorFollowsThePointer) {
    for (const char* key : {"q", "w", "e", "r", "t", "y", "u", "i", "o", "p"}) {
        Tap(key);  // the hidden sequence turns the title into the welcome screen
    }
    const struct {
        int x;
        int y;
    } spots[] = {{100, 120}, {480, 360}, {300, 200}};
    for (const auto& spot : spots) {
        SCOPED_TRACE(std::to_string(spot.x) + "," + std::to_string(spot.y));
        Shell("xdotool mousemove --window " + window_ + " " + std::to_string(spot.x) + " " +
              std::to_string(spot.y));
        const auto only_at_spot = [&](const Screenshot& s) {
            if (s.width != 640 || !CursorSquareAt(s, spot.x, spot.y)) {
                return false;
            }
            return std::none_of(std::begin(spots), std::end(spots), [&](const auto& other) {
                return &other != &spot && CursorSquareAt(s, other.x, other.y);
            });
        };
        const Screenshot shot =
            GrabUntil(window_, "welcome_" + std::to_string(spot.x) + ".png", only_at_spot);
        ASSERT_EQ(shot.width, 640);
        EXPECT_TRUE(CursorSquareAt(shot, spot.x, spot.y));
        for (const auto& other : spots) {
            if (&other != &spot) {
                EXPECT_FALSE(CursorSquareAt(shot, other.x, other.y));
            }
        }
    }
    ExpectEscapeEnds();
}

}  // namespace
}  // namespace virek
