// Every game program on a real X display, with one of its windows destroyed by another client
// (`xdotool windowclose`, an XDestroyWindow on it): the program takes it as the window being
// closed, runs its own way out and ends with status 0 instead of dying of an X error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/encoding.h"
#include "x_tools.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
namespace xtest = platform::xtest;
using namespace std::chrono_literals;

// One thing a person or another program does to the running game.
struct Step {
    enum Kind { kDestroy, kKey } kind;
    std::string title;  // the window acted on: its exact title, or its start when it ends in '*'
    std::string key;    // for kKey, as xdotool names it
};

struct Case {
    std::string name;
    std::string game;
    std::string custom_ini;  // written beside the program first, when not empty
    std::vector<Step> steps;
    bool log_kept = false;  // Log.txt then ends with the lines of a closed window and a game end
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A visible window of process `pid` whose title matches `title` (see Step), waiting up to 20 s.
std::string FindWindow(pid_t pid, const std::string& title) {
    if (title.empty() || title.back() != '*') {
        return xtest::FindWindowTitled(title, 20s, pid);
    }
    const std::string start = title.substr(0, title.size() - 1);
    std::string found;
    xtest::WaitUntil([&] {
        std::istringstream ids(xtest::Shell("xdotool search --onlyvisible --pid " +
                                            std::to_string(pid) + " 2>/dev/null"));
        for (std::string id; std::getline(ids, id);) {
            if (!id.empty() &&
                xtest::Shell("xdotool getwindowname " + id + " 2>/dev/null").rfind(start, 0) == 0) {
                found = id;
                return true;
            }
        }
        return false;
    });
    return found;
}

// Something drawn in a window (a game window under its question box stays black until then).
bool Drawn(const xtest::Screenshot& s) {
    return s.Lit(0x30) > 0;
}

class WindowDestroyedFromOutside : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        if (const std::string missing = xtest::MissingXTools(); !missing.empty()) {
            GTEST_SKIP() << missing;
        }
        // The program with its files in a folder of its own, so that records it writes stay
        // out of the build's run folder.
        dir_ = fs::temp_directory_path() /
               ("window_destroyed_" + GetParam().name + "_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::copy(fs::path(GAMES_RUN_ROOT) / GetParam().game, dir_, fs::copy_options::recursive);
        if (!GetParam().custom_ini.empty()) {
            std::ofstream(dir_ / "custom.ini", std::ios::binary) << GetParam().custom_ini;
        }
        shots_ = xtest::ArtifactDir(fs::current_path() / "xvfb_shots");
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    fs::path shots_;
    xtest::ChildProgram program_;
};

TEST_P(WindowDestroyedFromOutside, EndsTheGameAsClosingIt) {
    const Case& c = GetParam();
    ASSERT_TRUE(program_.Start((dir_ / c.game).string(), dir_));
    int n = 0;
    for (const Step& step : c.steps) {
        const std::string window = FindWindow(program_.pid(), step.title);
        ASSERT_FALSE(window.empty()) << "no window " << step.title;
        const fs::path png = shots_ / (c.name + "_" + std::to_string(++n) + ".png");
        xtest::GrabUntil(window, png, Drawn, 3s);  // for people: what the step acted on
        if (step.kind == Step::kDestroy) {
            xtest::Shell("xdotool windowclose " + window);
        } else {
            xtest::Shell("xdotool windowfocus --sync " + window + " keydown " + step.key +
                         " sleep 0.12 keyup " + step.key);
        }
    }
    EXPECT_EQ(program_.WaitForExit(20s), 0);
    if (!c.log_kept) {
        return;
    }
    const std::string log = ReadFile(dir_ / "Log.txt");
    const auto line = [](const std::string& text) { return text::Utf8ToCp932(text + " \n"); };
    const std::string rule = line(std::string(41, '-'));
    const std::size_t closed = log.find(rule + line("終了する命令が出されました"));
    ASSERT_NE(closed, std::string::npos) << "no close lines in the log";
    EXPECT_NE(log.find(line("オブジェクトを解放しました") + line("正常終了"), closed),
              std::string::npos)
        << "no end lines after the close";
    const std::string ending = rule + line("ログ保存を終了します");
    ASSERT_GE(log.size(), ending.size());
    EXPECT_EQ(log.substr(log.size() - ending.size()), ending);
}

const std::string kQuestion = "質問";

INSTANTIATE_TEST_SUITE_P(
    Games, WindowDestroyedFromOutside,
    ::testing::Values(
        // The full-screen question gone: taken as its close box (no), then the game window.
        Case{"tirowan_question_then_window",
             "tirowan",
             "",
             {{Step::kDestroy, kQuestion, ""}, {Step::kDestroy, "Tirowan", ""}}},
        // The game window gone under the question: the question goes with it.
        Case{"tirowan_window_under_question", "tirowan", "", {{Step::kDestroy, "Tirowan", ""}}},
        Case{"virek_question_then_window",
             "virek",
             "",
             {{Step::kDestroy, kQuestion, ""}, {Step::kDestroy, "V I R E K", ""}}},
        Case{"virek_window_under_question", "virek", "", {{Step::kDestroy, "V I R E K", ""}}},
        Case{"telvo", "telvo", "", {{Step::kDestroy, "Telvo", ""}}},
        Case{"veldris", "veldris", "", {{Step::kDestroy, "Veldris", ""}}},
        // The launch dialog gone: its close, which quits before the game starts.
        Case{"quorvane_launch_dialog", "quorvane", "", {{Step::kDestroy, "起動オプション", ""}}},
        Case{"quorvane",
             "quorvane",
             "[dialog]\r\nLOG=1\r\nWINDOWMODE=0\r\n",
             {{Step::kKey, "起動オプション", "Return"}, {Step::kDestroy, "Quorvane*", ""}},
             true},
        Case{"tavulora", "tavulora", "", {{Step::kDestroy, "Tavulora", ""}}},
        Case{"brickfall",
             "brickfall",
             "",
             {{Step::kDestroy, "Brickfall for \"Vandorix\" in Q-Lum 58th", ""}}}),
    [](const ::testing::TestParamInfo<Case>& param) { return param.param.name; });

}  // namespace
}  // namespace platform
