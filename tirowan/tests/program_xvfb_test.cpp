// The tirowan program on a real X display: it starts, the full-screen question is answered No,
// the title shows, a click sequence starts a round, Escape ends the program cleanly.
#include <gtest/gtest.h>

#include <chrono>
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
    Shell("xdotool windowfocus --sync " + box + " 2>/dev/null");
    Shell("xdotool key --window " + box + " n 2>/dev/null");

    const std::string game = FindWindowTitled("Tirowan", 15s, program_.pid());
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

    Shell("xdotool windowfocus --sync " + game + " 2>/dev/null");
    Shell("xdotool keydown --window " + game + " Escape");
    std::this_thread::sleep_for(200ms);
    Shell("xdotool keyup --window " + game + " Escape 2>/dev/null");
    EXPECT_EQ(WaitForExit(10s), 0);
}

}  // namespace
