// The veldris program in a real window on a private X server: a 640 × 480 client titled
// "Veldris", black until the title screen arrives, closed by Alt+F4 with exit status 0.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "x_tools.h"

namespace {

using namespace std::chrono_literals;
using platform::xtest::ArtifactDir;
using platform::xtest::FindWindowTitled;
using platform::xtest::Grab;
using platform::xtest::MissingXTools;
using platform::xtest::Shell;

TEST(WindowTest, VeldrisWindowShowsAndClosesCleanly) {
    const std::string missing = MissingXTools();
    if (!missing.empty()) {
        GTEST_SKIP() << missing;
    }
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl(GAME_PROGRAM_PATH, "veldris", static_cast<char*>(nullptr));
        _exit(127);
    }
    const std::string window = FindWindowTitled("Veldris", 15s, pid);
    ASSERT_FALSE(window.empty()) << "no game window";
    std::this_thread::sleep_for(1s);
    const auto shot = Grab(window, ArtifactDir(".") / "veldris_window.png");
    EXPECT_EQ(shot.width, 640);
    EXPECT_EQ(shot.height, 480);
    EXPECT_EQ(shot.Lit(16), 0);  // the first state clears to black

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
