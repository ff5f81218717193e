// The seven programs started as a person starts them: from another folder (their pictures are
// still found), on a machine without a display (one line and an end, not an invisible run),
// without a sound device (one line, not the sound library's own chatter), and with their display
// ended under them (one line and status 1, not an abort).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/image/image.h"
#include "x_tools.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using platform::xtest::FindWindowTitled;
using platform::xtest::MissingXTools;
using platform::xtest::Screenshot;
using platform::xtest::ShowsPicture;

std::filesystem::path ProgramPath(const std::string& game) {
    return std::filesystem::path(GAMES_RUN_ROOT) / game / game;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// A program in a process of its own, in folder `dir`, with environment variables changed (an
// empty value removes one), its stderr collected. Killed at destruction if still running.
class Started {
  public:
    Started(const std::filesystem::path& program, const std::filesystem::path& dir,
            const std::map<std::string, std::string>& env) {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            for (const auto& [name, value] : env) {
                if (value.empty()) {
                    unsetenv(name.c_str());
                } else {
                    setenv(name.c_str(), value.c_str(), 1);
                }
            }
            dup2(fds[1], STDERR_FILENO);
            close(fds[0]);
            close(fds[1]);
            if (chdir(dir.c_str()) != 0) {
                _exit(126);
            }
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        stderr_ = fds[0];
        fcntl(stderr_, F_SETFL, O_NONBLOCK);
    }
    ~Started() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (stderr_ >= 0) {
            close(stderr_);
        }
    }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

    pid_t pid() const { return pid_; }

    // What the program wrote to stderr so far.
    const std::string& Stderr() {
        Read(0);
        return text_;
    }

    // The exit status (128 + signal when it ended by one), or -1 when it still runs after
    // `timeout`. The rest of its stderr is read.
    int WaitForExit(std::chrono::milliseconds timeout) {
        const auto end = Clock::now() + timeout;
        while (pid_ > 0 && Clock::now() < end) {
            Read(10);
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                while (Read(100)) {  // what is left in the pipe
                }
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
        }
        return -1;
    }

    // Ends the program now; its stderr up to then.
    const std::string& Kill() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
        }
        WaitForExit(10s);
        return text_;
    }

  private:
    // Reads what is waiting, waiting up to `wait_ms` for it; false when nothing came.
    bool Read(int wait_ms) {
        pollfd p{stderr_, POLLIN, 0};
        if (stderr_ < 0 || poll(&p, 1, wait_ms) <= 0) {
            return false;
        }
        char buffer[4096];
        const ssize_t n = read(stderr_, buffer, sizeof buffer);
        if (n <= 0) {
            return false;
        }
        text_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int stderr_ = -1;
    std::string text_;
};

struct NoDisplayCase {
    std::string game;
    std::string line_start;  // the program's own line
};

class WithoutDisplay : public testing::TestWithParam<NoDisplayCase> {};

// No X server, no Wayland socket: the video start fails instead of running on an invisible
// driver, the program says so in one line and ends with a failure status. Wayland's client
// library complains on stderr when XDG_RUNTIME_DIR is missing: it must not be asked then.
TEST_P(WithoutDisplay, OneLineAndAFailureStatus) {
    const NoDisplayCase& c = GetParam();
    const auto start = Clock::now();
    Started program(ProgramPath(c.game), "/",
                    {{"DISPLAY", ""},
                     {"WAYLAND_DISPLAY", ""},
                     {"WAYLAND_SOCKET", ""},
                     {"XDG_RUNTIME_DIR", ""},
                     {"SDL_VIDEODRIVER", ""}});
    ASSERT_GT(program.pid(), 0);
    const int status = program.WaitForExit(10s);  // ends at once; the bound only stops a hang
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    std::printf("%s without a display: status %d after %lld ms, stderr: %s", c.game.c_str(), status,
                static_cast<long long>(ms.count()), program.Stderr().c_str());
    EXPECT_EQ(status, 1) << "still running after 10 s, or ended another way";
    const auto lines = Lines(program.Stderr());
    ASSERT_EQ(lines.size(), 1u) << program.Stderr();
    EXPECT_EQ(lines[0].rfind(c.line_start, 0), 0u) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(
    Programs, WithoutDisplay,
    testing::Values(
        NoDisplayCase{"tirowan", "tirowan: no display is available for the game window ("},
        NoDisplayCase{"virek", "virek: no display is available for the game window ("},
        NoDisplayCase{"telvo", "telvo: no display is available for the game window ("},
        NoDisplayCase{"veldris", "veldris: no display is available for the game window ("},
        NoDisplayCase{"quorvane", "quorvane: no display is available for the game window ("},
        NoDisplayCase{"tavulora", "tavulora: no display is available for the game window ("},
        NoDisplayCase{"brickfall", "brickfall: no display is available for the game window ("}),
    [](const testing::TestParamInfo<NoDisplayCase>& param) { return param.param.game; });

// An X server of the test's own (Xvfb), to be ended under a program. display() is empty when it
// did not start.
class OwnXServer {
  public:
    OwnXServer() {
        // Xvfb picks a free display and names it on the pipe; two servers starting at once may
        // race for one, and the loser ends: try again.
        for (int attempt = 0; attempt < 5 && display_.empty(); ++attempt) {
            Start();
        }
    }
    ~OwnXServer() { End(); }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    const std::string& display() const { return display_; }

    // Ends the server as a person ending their session does.
    void End() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

  private:
    void Start() {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (pid_ > 0 && poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(fds[0]);
        if (number.empty() || waitpid(pid_, nullptr, WNOHANG) != 0) {
            End();
            return;
        }
        display_ = ":" + number;
    }

    pid_t pid_ = -1;
    std::string display_;
};

// DISPLAY set to `display` while it lives, for the window look-ups.
class DisplayFor {
  public:
    explicit DisplayFor(const std::string& display) {
        if (const char* old = std::getenv("DISPLAY")) {
            old_ = old;
        }
        setenv("DISPLAY", display.c_str(), 1);
    }
    ~DisplayFor() {
        if (old_.empty()) {
            unsetenv("DISPLAY");
        } else {
            setenv("DISPLAY", old_.c_str(), 1);
        }
    }
    DisplayFor(const DisplayFor&) = delete;
    DisplayFor& operator=(const DisplayFor&) = delete;

  private:
    std::string old_;
};

struct LostDisplayCase {
    std::string game;
    std::string window;             // the title of the first window it shows
    std::string key;                // when not empty, pressed in that window: the game then shows
    std::string game_window_start;  // a window whose title starts so
};

// The first visible window of `pid` whose title starts with `start`, waiting up to 20 s.
std::string WindowTitledFrom(pid_t pid, const std::string& start) {
    std::string found;
    platform::xtest::WaitUntil([&] {
        for (const std::string& id : Lines(platform::xtest::Shell(
                 "xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null"))) {
            if (!id.empty() &&
                platform::xtest::Shell("xdotool getwindowname " + id + " 2>/dev/null")
                        .rfind(start, 0) == 0) {
                found = id;
                return true;
            }
        }
        return false;
    });
    return found;
}

class DisplayLost : public testing::TestWithParam<LostDisplayCase> {};

// The X server ends under the running program (as when a session ends or a forwarded
// connection drops): the program says so in one line and ends with status 1, not by a signal
// (an abort leaves a core). The program runs from a copy of its folder, where a core would land.
TEST_P(DisplayLost, OneLineAndStatusOne) {
    const LostDisplayCase& c = GetParam();
    if (platform::xtest::Shell("command -v Xvfb").empty() ||
        platform::xtest::Shell("command -v xdotool").empty()) {
        GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/setup)";
    }
    const auto dir = std::filesystem::temp_directory_path() /
                     ("display_lost_" + c.game + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::copy(std::filesystem::path(GAMES_RUN_ROOT) / c.game, dir,
                          std::filesystem::copy_options::recursive);
    {
        OwnXServer server;
        ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
        const DisplayFor on(server.display());
        Started program(dir / c.game, dir,
                        {{"DISPLAY", server.display()},
                         {"WAYLAND_DISPLAY", ""},
                         {"SDL_VIDEODRIVER", ""},
                         {"SDL_AUDIODRIVER", "dummy"}});
        ASSERT_GT(program.pid(), 0);
        const std::string window = FindWindowTitled(c.window, 20s, program.pid());
        ASSERT_FALSE(window.empty()) << "no window " << c.window << "; " << program.Stderr();
        if (!c.key.empty()) {
            platform::xtest::Shell("xdotool windowfocus --sync " + window + " key " + c.key);
            ASSERT_FALSE(WindowTitledFrom(program.pid(), c.game_window_start).empty())
                << "no window " << c.game_window_start << "; " << program.Stderr();
        }
        server.End();
        const int status = program.WaitForExit(20s);
        std::printf("%s with its display ended: status %d, stderr: %s", c.game.c_str(), status,
                    program.Stderr().c_str());
        EXPECT_EQ(status, 1) << "-1: still running after 20 s; over 128: ended by a signal";
        EXPECT_EQ(Lines(program.Stderr()),
                  std::vector<std::string>{c.game + ": the display connection was lost"});
    }
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, DisplayLost,
    testing::Values(
        // Under the full-screen question.
        LostDisplayCase{"tirowan", "Tirowan", "", ""},
        LostDisplayCase{"virek", "V I R E K", "", ""},
        // Its game thread draws on while the window thread pumps.
        LostDisplayCase{"telvo", "Telvo", "", ""}, LostDisplayCase{"veldris", "Veldris", "", ""},
        // Past the launch dialog, in the game's own loop.
        LostDisplayCase{"quorvane", "起動オプション", "Return", "Quorvane"},
        LostDisplayCase{"tavulora", "Tavulora", "", ""},
        LostDisplayCase{"brickfall", "Brickfall for \"Vandorix\" in Q-Lum 58th", "", ""}),
    [](const testing::TestParamInfo<LostDisplayCase>& param) { return param.param.game; });

// Started from the root folder and from an empty one, Veldris still shows its title picture:
// the program reads its files from its own folder, not from where it was started.
TEST(FromAnotherFolder, VeldrisShowsItsTitlePicture) {
    const std::string missing = MissingXTools();
    if (!missing.empty()) {
        GTEST_SKIP() << missing;
    }
    platform::image::Image title;
    ASSERT_TRUE(platform::image::LoadImageFile(
        (std::filesystem::path(GAMES_RUN_ROOT) / "veldris" / "Image" / "title.bmp").string(),
        &title));
    const auto empty = std::filesystem::temp_directory_path() / "program_start_empty_folder";
    std::filesystem::create_directories(empty);
    const auto shots = platform::xtest::ArtifactDir(".");
    for (const std::filesystem::path& dir : {std::filesystem::path("/"), empty}) {
        SCOPED_TRACE(dir.string());
        Started program(ProgramPath("veldris"), dir, {});
        ASSERT_GT(program.pid(), 0);
        const std::string window = FindWindowTitled("Veldris", 15s, program.pid());
        ASSERT_FALSE(window.empty()) << "no game window; stderr: " << program.Stderr();
        const Screenshot shot = platform::xtest::GrabUntil(
            window, shots / "veldris_started_elsewhere.png",
            [&](const Screenshot& s) { return ShowsPicture(s, title) > 0.95; });
        EXPECT_GT(ShowsPicture(shot, title), 0.95) << "stderr: " << program.Stderr();
        EXPECT_EQ(program.Kill(), "");
    }
    std::filesystem::remove(empty);
}

// Telvo, the one program with sounds, on a machine whose sound library finds no device (ALSA
// with an empty configuration has none, whatever cards the machine has): one line says it plays
// silently; none of the library's own lines reach stderr.
TEST(WithoutSoundDevice, TelvoSaysSoInOneLine) {
    const std::string missing = MissingXTools();
    if (!missing.empty()) {
        GTEST_SKIP() << missing;
    }
    const auto config = std::filesystem::temp_directory_path() / "program_start_empty_alsa.conf";
    std::ofstream(config).close();
    Started program(ProgramPath("telvo"), "/",
                    {{"SDL_AUDIODRIVER", "alsa"}, {"ALSA_CONFIG_PATH", config.string()}});
    ASSERT_GT(program.pid(), 0);
    ASSERT_FALSE(FindWindowTitled("Telvo", 15s, program.pid()).empty())
        << "no game window; stderr: " << program.Stderr();
    // The device is opened by the first sound: the select's cursor moving down.
    EXPECT_TRUE(platform::xtest::WaitUntil([&] {
        platform::xtest::Shell("xdotool keydown Down; sleep 0.2; xdotool keyup Down");
        return program.Stderr().find("sound:") != std::string::npos;
    })) << program.Stderr();
    std::this_thread::sleep_for(1s);  // anything the failed opening printed late
    const auto lines = Lines(program.Kill());
    std::filesystem::remove(config);
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    EXPECT_EQ(lines[0].rfind("sound: no audio device (", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("playing silently"), std::string::npos) << lines[0];
}

}  // namespace
