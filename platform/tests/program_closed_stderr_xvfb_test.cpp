// A game started with stderr closed (`2>&-`): the display connection must not take descriptor 2,
// or the first line the game says (here: its settings file cannot be read) goes into the
// connection, and the game neither draws nor answers SIGTERM.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "x_tools.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace xtest = platform::xtest;

TEST(ClosedStderr, TheGameDrawsAndAnswersSigterm) {
    if (const std::string missing = xtest::MissingXTools(); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    // A copy of VIREK's run folder (the program reads the files beside itself) whose config.txt
    // is a folder: reading it fails and is said on stderr at the start.
    const fs::path run =
        fs::temp_directory_path() / ("program_closed_stderr_xvfb_test_" + std::to_string(getpid()));
    fs::remove_all(run);
    fs::copy(fs::path(GAMES_RUN_ROOT) / "virek", run, fs::copy_options::recursive);
    fs::create_directory(run / "config.txt");

    const pid_t pid = fork();
    if (pid == 0) {
        close(STDERR_FILENO);
        const std::string program = (run / "virek").string();
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    // The full-screen question first: "No" (いいえ), as a player answers it.
    const std::string question = xtest::FindWindowTitled("質問", 20s, pid);
    ASSERT_FALSE(question.empty()) << "no question asked";
    xtest::ClickAt(question, 185, 86);
    const std::string window = xtest::FindWindowTitled("V I R E K", 20s, pid);
    ASSERT_FALSE(window.empty());
    // The title's white letters "V I R E K", in the band above where the question was.
    const auto title_letters = [](const xtest::Screenshot& shot) {
        int lit = 0;
        for (int y = 0; y < std::min(shot.height, 160); ++y) {
            for (int x = 0; x < shot.width; ++x) {
                lit += (shot.At(x, y) & 0xFF) >= 0xF0;
            }
        }
        return lit;
    };
    const fs::path shots = xtest::ArtifactDir(fs::current_path() / "xvfb_shots");
    fs::create_directories(shots);
    const xtest::Screenshot title =
        xtest::GrabUntil(window, shots / "virek_closed_stderr_title.png",
                         [&](const xtest::Screenshot& shot) { return title_letters(shot) > 3000; });
    EXPECT_GT(title_letters(title), 3000) << "the title was never drawn";

    kill(pid, SIGTERM);
    EXPECT_EQ(xtest::WaitForExit(pid, 20s), 0) << "SIGTERM did not end the game";
    fs::remove_all(run);
}

}  // namespace
