// The tirowan program on a real X display: it starts, the full-screen question is answered No,
// the title shows, a click sequence starts a round, Escape ends the program cleanly.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 256> buffer;
        while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
            out += buffer.data();
        }
        pclose(pipe);
    }
    return out;
}

fs::path ShotDir() {
    if (const char* dir = std::getenv("ARTIFACT_DIR"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    return fs::current_path() / "xvfb_shots";
}

// The first visible window of process `pid` titled exactly `title`, waiting up to 15 s; empty
// when none appears. (Window names are compared here: xdotool's own name search does not match
// every UTF-8 title.)
std::string FindWindow(pid_t pid, const std::string& title) {
    const auto end = std::chrono::steady_clock::now() + 15s;
    while (std::chrono::steady_clock::now() < end) {
        const std::string ids =
            Shell("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null");
        std::size_t start = 0;
        while (start < ids.size()) {
            const std::size_t stop = ids.find('\n', start);
            const std::string id = ids.substr(start, stop - start);
            start = stop == std::string::npos ? ids.size() : stop + 1;
            if (!id.empty() &&
                Shell("xdotool getwindowname " + id + " 2>/dev/null") == title + "\n") {
                return id;
            }
        }
        std::this_thread::sleep_for(100ms);
    }
    return {};
}

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB

    int Count(std::uint32_t rgb, int tolerance) const {
        int n = 0;
        for (std::uint32_t p : pixels) {
            const int dr =
                static_cast<int>((p >> 16) & 0xFF) - static_cast<int>((rgb >> 16) & 0xFF);
            const int dg = static_cast<int>((p >> 8) & 0xFF) - static_cast<int>((rgb >> 8) & 0xFF);
            const int db = static_cast<int>(p & 0xFF) - static_cast<int>(rgb & 0xFF);
            n +=
                std::abs(dr) <= tolerance && std::abs(dg) <= tolerance && std::abs(db) <= tolerance;
        }
        return n;
    }
    int DistinctColors() const {
        std::vector<std::uint32_t> seen(pixels);
        std::sort(seen.begin(), seen.end());
        return static_cast<int>(std::unique(seen.begin(), seen.end()) - seen.begin());
    }
};

Screenshot Grab(const std::string& window, const fs::path& png) {
    fs::create_directories(png.parent_path());
    Shell("import -window " + window + " " + png.string());
    Screenshot shot;
    const std::string size = Shell("identify -format '%w %h' " + png.string() + " 2>/dev/null");
    if (std::sscanf(size.c_str(), "%d %d", &shot.width, &shot.height) != 2) {
        return {};
    }
    const fs::path raw = png.string() + ".rgb";
    Shell("convert " + png.string() + " -depth 8 rgb:" + raw.string());
    std::ifstream in(raw, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    fs::remove(raw);
    if (bytes.size() != static_cast<std::size_t>(shot.width) * shot.height * 3) {
        return {};
    }
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        shot.pixels.push_back(std::uint32_t{bytes[i]} << 16 | std::uint32_t{bytes[i + 1]} << 8 |
                              bytes[i + 2]);
    }
    return shot;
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
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no X display";
        }
        if (Shell("command -v xdotool").empty() || Shell("command -v import").empty()) {
            GTEST_SKIP() << "xdotool and imagemagick are needed (scripts/setup)";
        }
    }
    void TearDown() override {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    void Start() {
        pid_ = fork();
        if (pid_ == 0) {
            execl(GAME_PROGRAM_PATH, GAME_PROGRAM_PATH, static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(pid_, 0);
    }
    // The exit status, or -1 when the program has not ended within the time given.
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
    pid_t pid_ = -1;
};

TEST_F(TirowanOnX, AnswersNoShowsTheTitleStartsARoundAndQuitsWithEscape) {
    Start();
    const std::string box = FindWindow(pid_, "質問");
    ASSERT_FALSE(box.empty()) << "the full-screen question did not appear";
    Shell("xdotool windowfocus --sync " + box + " 2>/dev/null");
    Shell("xdotool key --window " + box + " n 2>/dev/null");

    const std::string game = FindWindow(pid_, "Tirowan");
    ASSERT_FALSE(game.empty()) << "the game window did not appear";
    std::this_thread::sleep_for(1500ms);
    const Screenshot title = Grab(game, ShotDir() / "xvfb_title.png");
    ASSERT_EQ(title.width, 640);
    ASSERT_EQ(title.height, 480);
    // The title's pale yellow background with the logo and menu over it.
    EXPECT_GT(title.Count(0xFFFF80, 4), 640 * 480 / 5);
    EXPECT_GT(title.DistinctColors(), 200);

    ClickAt(game, 300, 266);  // START
    ClickAt(game, 300, 386);  // NO: straight into a round
    std::this_thread::sleep_for(4000ms);
    const Screenshot round = Grab(game, ShotDir() / "xvfb_round.png");
    ASSERT_EQ(round.pixels.size(), title.pixels.size());
    EXPECT_LT(round.Count(0xFFFF80, 4), 640 * 480 / 20) << "still on the title";
    EXPECT_GT(round.DistinctColors(), 200);

    Shell("xdotool windowfocus --sync " + game + " 2>/dev/null");
    Shell("xdotool keydown --window " + game + " Escape");
    std::this_thread::sleep_for(200ms);
    Shell("xdotool keyup --window " + game + " Escape 2>/dev/null");
    EXPECT_EQ(WaitForExit(10s), 0);
}

}  // namespace
