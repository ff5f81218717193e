// The virek program in a real window on a private X server: the full-screen question answered
// No, menus driven with keys, a match on screen, config.txt written, Escape ends it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "game_harness.h"
#include "platform/image/image.h"

namespace virek {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
            out += buffer;
        }
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) {
        out.pop_back();
    }
    return out;
}

// The first window whose name matches, waiting up to the timeout; empty if none appeared.
std::string WaitForWindow(const std::string& name, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        // Compared by name rather than searched by pattern: the pattern search misses
        // Japanese titles.
        const std::string id = Shell(
            "for w in $(xdotool search --name . 2>/dev/null); do "
            "[ \"$(xdotool getwindowname $w)\" = '" +
            name + "' ] && echo $w && break; done");
        if (!id.empty()) {
            return id;
        }
        std::this_thread::sleep_for(100ms);
    }
    return {};
}

// Held long enough for the game's steps to see it, as a player's press is.
void Tap(const std::string& key) {
    Shell("xdotool keydown " + key + "; sleep 0.12; xdotool keyup " + key + "; sleep 0.2");
}

struct Shot {
    platform::image::Image image;
    // Pixels of at least this brightness in any channel.
    int Lit(std::uint32_t threshold) const {
        int n = 0;
        for (std::uint32_t p : image.pixels) {
            if (((p >> 16) & 0xFF) >= threshold || ((p >> 8) & 0xFF) >= threshold ||
                (p & 0xFF) >= threshold) {
                ++n;
            }
        }
        return n;
    }
    int Matching(std::uint32_t rgb, int tolerance) const {
        int n = 0;
        for (std::uint32_t p : image.pixels) {
            const int dr =
                static_cast<int>((p >> 16) & 0xFF) - static_cast<int>((rgb >> 16) & 0xFF);
            const int dg = static_cast<int>((p >> 8) & 0xFF) - static_cast<int>((rgb >> 8) & 0xFF);
            const int db = static_cast<int>(p & 0xFF) - static_cast<int>(rgb & 0xFF);
            if (std::abs(dr) <= tolerance && std::abs(dg) <= tolerance &&
                std::abs(db) <= tolerance) {
                ++n;
            }
        }
        return n;
    }
};

Shot TakeShot(const std::string& window, const std::string& path) {
    Shell("import -window " + window + " " + path);
    Shot shot;
    EXPECT_TRUE(platform::image::LoadImageFile(path, &shot.image)) << path;
    return shot;
}

TEST(WindowSmokeTest, MenusMatchAndEscapeInARealWindow) {
    testing::ScratchDir dir("window_smoke", true);
    fs::copy_file(GAME_PROGRAM_PATH, fs::path(dir.Path()) / "virek");

    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl("./virek", "virek", static_cast<char*>(nullptr));
        _exit(127);
    }

    const std::string box = WaitForWindow("質問", 15s);
    ASSERT_FALSE(box.empty()) << "no full-screen question";
    Shell("xdotool windowfocus --sync " + box + " 2>/dev/null; sleep 0.3");
    Tap("Escape");  // closing the question answers No

    const std::string window = WaitForWindow("V I R E K", 15s);
    ASSERT_FALSE(window.empty()) << "no game window";
    Shell("xdotool windowfocus --sync " + window + " 2>/dev/null");
    std::this_thread::sleep_for(4s);  // the title drops into place

    const Shot title = TakeShot(window, "title.png");
    EXPECT_EQ(title.image.width, 640);
    EXPECT_EQ(title.image.height, 480);
    EXPECT_GT(title.Lit(200), 5000);  // "V I R E K" and the menu

    Tap("Down");
    Tap("Return");  // CONFIG
    Tap("Right");   // FESTIVAL -> 11 MATCH
    const Shot settings = TakeShot(window, "settings.png");
    EXPECT_GT(settings.Lit(200), 5000);
    Tap("Down");
    Tap("Down");
    Tap("Return");  // BACK writes config.txt
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(dir.ReadFile("config.txt"), "1\n0\n");

    Tap("Up");
    Tap("Return");  // START
    Tap("Down");
    Tap("Return");  // START on the start page
    Shell("xdotool keydown Left keydown d; sleep 1.5; xdotool keyup Left keyup d");
    const Shot match = TakeShot(window, "match.png");
    EXPECT_GT(match.Matching(0xFF2020, 8), 600);  // the red paddle (64 x 16) and its score
    EXPECT_GT(match.Matching(0x2020FF, 8), 600);  // the blue paddle

    Tap("Escape");
    int status = -1;
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            break;
        }
        std::this_thread::sleep_for(100ms);
    }
    if (!WIFEXITED(status)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "Escape did not end the program";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace virek
