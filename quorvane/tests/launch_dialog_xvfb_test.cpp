// The quorvane program on a real X display: its launch dialog appears in a window of its own,
// the log check box is clicked and Enter launches, as a person would do it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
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
    }
    void TearDown() override {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        fs::remove_all(dir_);
    }
    void Start() {
        pid_ = fork();
        if (pid_ == 0) {
            if (chdir(dir_.c_str()) != 0) {
                _exit(126);
            }
            execl(GAME_PROGRAM_PATH, GAME_PROGRAM_PATH, static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(pid_, 0);
    }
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
    fs::path dir_;
    pid_t pid_ = -1;
};

TEST_F(QuorvaneOnX, TheLaunchDialogTakesAClickAndEnter) {
    Start();
    const std::string window = xtest::FindWindowTitled("起動オプション", 20s, pid_);
    ASSERT_FALSE(window.empty()) << "the launch dialog did not appear";
    std::this_thread::sleep_for(300ms);
    const fs::path shots = xtest::ArtifactDir(fs::current_path() / "xvfb_shots");
    fs::create_directories(shots);
    const xtest::Screenshot before = xtest::Grab(window, shots / "launch_dialog.png");
    const platform::DialogLayout layout = platform::LayoutDialog(LaunchDialogTemplate());
    ASSERT_EQ(before.width, layout.width);
    ASSERT_EQ(before.height, layout.height);
    EXPECT_GT(before.Matching(0x000000, 0x40), 200);  // the labels' ink

    // The check box is the fourth control; click its box, as a person aims at it.
    const platform::Rect box = layout.controls[3];
    const int x = box.left + 6;
    const int y = (box.top + box.bottom) / 2;
    xtest::Shell("xdotool mousemove --window " + window + " " + std::to_string(x) + " " +
                 std::to_string(y));
    std::this_thread::sleep_for(150ms);
    xtest::Shell("xdotool click 1");
    std::this_thread::sleep_for(400ms);
    const xtest::Screenshot after = xtest::Grab(window, shots / "launch_dialog_checked.png");
    int marked = 0;
    for (int py = y - 3; py <= y + 3; ++py) {
        for (int px = box.left + 3; px <= box.left + 9; ++px) {
            marked += (after.At(px, py) & 0xFF) < 0x80;
        }
    }
    EXPECT_GT(marked, 6) << "no check mark after the click";
    xtest::Shell("xdotool key Return");
    EXPECT_EQ(WaitForExit(15s), 0);
    EXPECT_EQ(ReadFile(dir_ / "custom.ini"), "[dialog]\r\nLOG=1\r\nWINDOWMODE=0\r\n");
    EXPECT_EQ(
        ReadFile(dir_ / "Log.txt")
            .rfind(platform::text::Utf8ToCp932("Quorvane ver1.01\nログ記録を開始します\n"), 0),
        0u);
    std::printf("screenshots: %s\n", shots.c_str());
}

}  // namespace
}  // namespace quorvane
