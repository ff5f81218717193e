// The quorvane program on a real X display: its launch dialog appears in a window of its own,
// the log check box is clicked and Enter launches, as a person would do it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "launch_dialog.h"
#include "platform/dialog.h"
#include "platform/text/encoding.h"
#include "x_tools.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
namespace xtest = platform::xtest;
using namespace std::chrono_literals;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class QuorvaneOnX : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::string missing = xtest::MissingXTools(); !missing.empty()) {
            GTEST_SKIP() << missing;
        }
        dir_ = fs::temp_directory_path() / ("quorvane_x_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The program with its pictures and maps beside it: it keeps its records in its own
        // folder.
        const fs::path run_dir = fs::path(GAME_PROGRAM_PATH).parent_path();
        for (const char* folder : {"image", "map"}) {
            fs::copy(run_dir / folder, dir_ / folder, fs::copy_options::recursive);
        }
        fs::copy_file(GAME_PROGRAM_PATH, dir_ / "quorvane");
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
    xtest::ChildProgram program_;
};

TEST_F(QuorvaneOnX, TheLaunchDialogTakesAClickAndEnter) {
    ASSERT_TRUE(program_.Start(dir_ / "quorvane", dir_));
    const std::string window = xtest::FindWindowTitled("起動オプション", 20s, program_.pid());
    ASSERT_FALSE(window.empty()) << "the launch dialog did not appear";
    const fs::path shots = xtest::ArtifactDir(fs::current_path() / "xvfb_shots");
    fs::create_directories(shots);
    const platform::DialogLayout layout = platform::LayoutDialog(LaunchDialogTemplate());
    const xtest::Screenshot before =
        xtest::GrabUntil(window, shots / "launch_dialog.png", [&](const xtest::Screenshot& s) {
            return s.width == layout.width && s.height == layout.height &&
                   s.Matching(0x000000, 0x40) > 200;
        });
    ASSERT_EQ(before.width, layout.width);
    ASSERT_EQ(before.height, layout.height);
    EXPECT_GT(before.Matching(0x000000, 0x40), 200);  // the labels' ink

    // The check box is the fourth control; click its box, as a person aims at it.
    const platform::Rect box = layout.controls[3];
    const int x = box.left + 6;
    const int y = (box.top + box.bottom) / 2;
    xtest::Shell("xdotool mousemove --window " + window + " " + std::to_string(x) + " " +
                 std::to_string(y));
    xtest::Shell("xdotool click 1");
    const auto marked = [&](const xtest::Screenshot& s) {
        int dark = 0;
        for (int py = y - 3; py <= y + 3; ++py) {
            for (int px = box.left + 3; px <= box.left + 9; ++px) {
                dark += (s.At(px, py) & 0xFF) < 0x80;
            }
        }
        return dark;
    };
    const xtest::Screenshot after = xtest::GrabUntil(
        window, shots / "launch_dialog_checked.png", [&](const xtest::Screenshot& s) {
            return s.width == layout.width && s.height == layout.height && marked(s) > 6;
        });
    ASSERT_EQ(after.width, layout.width);
    ASSERT_EQ(after.height, layout.height);
    EXPECT_GT(marked(after), 6) << "no check mark after the click";
    xtest::Shell("xdotool key Return");
    // The game window, titled with its frame rate (17 ms frames), shows the opening; Escape,
    // as a person presses it, quits.
    EXPECT_FALSE(xtest::FindWindowTitled("Quorvane  FPS58", 20s, program_.pid()).empty());
    std::this_thread::sleep_for(1500ms);
    xtest::Grab("root", shots / "opening.png");
    xtest::Shell("xdotool keydown Escape sleep 0.12 keyup Escape");  // a person's press
    EXPECT_EQ(program_.WaitForExit(15s), 0);
    EXPECT_EQ(ReadFile(dir_ / "custom.ini"), "[dialog]\r\nLOG=1\r\nWINDOWMODE=0\r\n");
    EXPECT_EQ(
        ReadFile(dir_ / "Log.txt")
            .rfind(platform::text::Utf8ToCp932("Quorvane ver1.01\nログ記録を開始します\n"), 0),
        0u);
    const std::string ending = platform::text::Utf8ToCp932("ログ保存を終了します \n");
    const std::string log = ReadFile(dir_ / "Log.txt");
    ASSERT_GE(log.size(), ending.size());
    EXPECT_EQ(log.substr(log.size() - ending.size()), ending);
    std::printf("screenshots: %s\n", shots.c_str());
}

}  // namespace
}  // namespace quorvane
