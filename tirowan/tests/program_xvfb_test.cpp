// The tirowan program on a real X display, played as a person would with keyboard and mouse
// (no window focus or activation requests): the full-screen question is answered No, the title
// shows, a click sequence starts a round, the bomb is dragged and flies back when let go, Escape
// ends the program cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "x_tools.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using platform::xtest::ClickAt;
using platform::xtest::FindWindowTitled;
using platform::xtest::GrabUntil;
using platform::xtest::MovePointer;
using platform::xtest::Screenshot;
using platform::xtest::Shell;

fs::path ShotDir() {
    return platform::xtest::ArtifactDir(fs::current_path() / "xvfb_shots");
}

// The bomb on screen: its yellow centre (a disc of 255, 210, 90) inside an orange ring of radius
// 12, which nothing else on the field has. Pixels of centre found, and their mean position.
struct Spot {
    int pixels = 0;
    double x = 0;
    double y = 0;
};
Spot FindBomb(const Screenshot& shot) {
    auto channel = [](std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); };
    auto orange = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) {
            return false;
        }
        const std::uint32_t p = shot.At(x, y);
        return channel(p, 16) > 150 && channel(p, 16) > channel(p, 8) + 60 && channel(p, 0) < 100;
    };
    Spot s;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const std::uint32_t p = shot.At(x, y);
            if (std::abs(channel(p, 16) - 255) > 20 || std::abs(channel(p, 8) - 210) > 20 ||
                std::abs(channel(p, 0) - 90) > 30) {
                continue;
            }
            int ring = 0;
            for (int k = 0; k < 16; ++k) {
                const double a = k * 3.14159265 / 8;
                ring += orange(x + static_cast<int>(std::lround(12 * std::cos(a))),
                               y + static_cast<int>(std::lround(12 * std::sin(a))));
            }
            if (ring >= 6) {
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

double Distance(const Spot& s, double x, double y) {
    return std::hypot(s.x - x, s.y - y);
}

class TirowanOnX : public testing::Test {
  protected:
    void SetUp() override {
        if (const std::string missing = platform::xtest::MissingXTools(); !missing.empty()) {
            GTEST_SKIP() << missing;
        }
    }
    void Start() { ASSERT_TRUE(program_.Start(GAME_PROGRAM_PATH)); }
    int WaitForExit(std::chrono::milliseconds timeout) { return program_.WaitForExit(timeout); }
    platform::xtest::ChildProgram program_;
};

TEST_F(TirowanOnX, AnswersNoShowsTheTitleStartsARoundAndQuitsWithEscape) {
    Start();
    const std::string box = FindWindowTitled("質問", 15s, program_.pid());
    ASSERT_FALSE(box.empty()) << "the full-screen question did not appear";
    Shell("xdotool key n");  // the box has the keyboard

    const std::string game = FindWindowTitled("Tirowan", 15s, program_.pid());
    ASSERT_FALSE(game.empty()) << "the game window did not appear";
    // The title's pale yellow background with the logo and menu over it.
    const auto shows_title = [](const Screenshot& s) {
        return s.Matching(0xFFFF80, 4) > 640 * 480 / 5 && s.DistinctColors() > 200;
    };
    const Screenshot title = GrabUntil(game, ShotDir() / "xvfb_title.png", shows_title);
    ASSERT_EQ(title.width, 640);
    ASSERT_EQ(title.height, 480);
    EXPECT_TRUE(shows_title(title));

    ClickAt(game, 300, 266);  // START
    ClickAt(game, 300, 386);  // NO: straight into a round
    // The round, once its fade-in is over: the bomb rests on the core at the picture's centre.
    const auto shows_round = [](const Screenshot& s) {
        const Spot bomb = FindBomb(s);
        return s.Matching(0xFFFF80, 4) < 640 * 480 / 20 && s.DistinctColors() > 200 &&
               bomb.pixels > 0 && Distance(bomb, 320, 240) < 6;
    };
    const Screenshot round = GrabUntil(game, ShotDir() / "xvfb_round.png", shows_round);
    ASSERT_EQ(round.pixels.size(), title.pixels.size());
    EXPECT_LT(round.Matching(0xFFFF80, 4), 640 * 480 / 20) << "still on the title";
    EXPECT_GT(round.DistinctColors(), 200);
    ASSERT_TRUE(shows_round(round)) << "no bomb at rest on the core";

    // Pressed there, moved (synthetic motion, as remote desktops and tablets give) and held: it
    // follows the pointer. Each step stays within the bomb's grab radius of the last, and the
    // next waits until the picture shows the bomb under the pointer, however slow the game runs.
    ASSERT_TRUE(MovePointer(game, 320, 240));
    Shell("xdotool mousedown 1");
    // The press is taken where it happened only by a step that runs before the pointer moves on:
    // a step that first sees the button with the pointer already one step away grabs the bomb
    // with that offset, and it then keeps its distance from the pointer. A person's press also
    // lasts some frames before the hand moves.
    std::this_thread::sleep_for(300ms);
    Screenshot held;
    bool following = true;
    for (int step = 1; step <= 6 && following; ++step) {
        const int x = 320 - 20 * step;
        const int y = 240 - 15 * step;
        ASSERT_TRUE(MovePointer(game, x, y));
        const auto under_pointer = [&](const Screenshot& s) {
            const Spot bomb = FindBomb(s);
            return bomb.pixels > 0 && Distance(bomb, x, y) < 6;
        };
        held = GrabUntil(game, ShotDir() / ("xvfb_bomb_held_" + std::to_string(step) + ".png"),
                         under_pointer);
        following = under_pointer(held);
    }
    const Spot at_pointer = FindBomb(held);
    EXPECT_GT(at_pointer.pixels, 0) << "no bomb on the field";
    EXPECT_LT(Distance(at_pointer, 200, 150), 6)
        << "the bomb did not follow the pointer to "
        << "(200, 150): " << at_pointer.x << ", " << at_pointer.y;
    // Let go, it springs back toward the centre (320, 240): seen away from the pointer and
    // nearer the centre.
    Shell("xdotool mouseup 1");
    const auto flying = [](const Screenshot& s) {
        const Spot bomb = FindBomb(s);
        return bomb.pixels > 0 && Distance(bomb, 200, 150) > 15 && Distance(bomb, 320, 240) < 110;
    };
    const bool flew_back = flying(GrabUntil(game, ShotDir() / "xvfb_bomb_flying.png", flying));
    EXPECT_TRUE(flew_back) << "the bomb did not fly back when let go";

    Shell("xdotool keydown Escape");  // the game window has the keyboard again
    std::this_thread::sleep_for(200ms);
    Shell("xdotool keyup Escape");
    EXPECT_EQ(WaitForExit(10s), 0);
}

}  // namespace
