/*
 * Drives a real X display from tests by running xdotool and imagemagick's import through Shell,
 * which returns each command's trimmed output. Window look-ups, pointer moves and clicks are built
 * from those output strings. Waiting is done by polling against a steady-clock deadline with short
 * sleeps: FindWindowTitled loops on its own, while MovePointer and GrabUntil go through WaitUntil.
 * Grab has import write a PNG and reads it back into a Screenshot, whose counting methods and
 * ShowsPicture compare pixels channel by channel. Child processes are forked and reaped by
 * WaitForExit or ChildProgram, which kill a child still running when they give up.
 */
#include "x_tools.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "platform/image/image.h"

namespace platform::xtest {

// When popen fails the result is empty, the same as a command that prints nothing, so a "command
// -v" that cannot start reads as a missing tool.
std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        // fgets may split a long line over several reads; appending each chunk puts it back
        // together.
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            out += buffer;
        }
        pclose(pipe);
    }
    // Only trailing newlines and spaces are trimmed, so newlines inside the output stay, and
    // FindWindowTitled splits window ids on them.
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) {
        out.pop_back();
    }
    return out;
}

std::string MissingXTools() {
    // An empty DISPLAY counts the same as an unset one.
    if (const char* display = std::getenv("DISPLAY"); display == nullptr || *display == '\0') {
        return "no X display";
    }
    if (Shell("command -v xdotool").empty() || Shell("command -v import").empty()) {
        return "xdotool and imagemagick are needed (scripts/setup)";
    }
    return {};
}

std::string FindWindowTitled(const std::string& title, std::chrono::milliseconds timeout,
                             pid_t pid) {
    // With a pid, only that process's visible windows are listed; otherwise every visible window
    // whose name matches the pattern "." is listed, and the title is then compared here.
    const std::string search =
        pid != 0 ? "xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null"
                 : "xdotool search --onlyvisible --name . 2>/dev/null";
    const auto end = std::chrono::steady_clock::now() + timeout;
    // A do-while makes at least one search even with a zero timeout; each listed id costs one more
    // xdotool run to fetch its name, and the first exact match wins.
    do {
        std::istringstream ids(Shell(search));
        for (std::string id; std::getline(ids, id);) {
            if (!id.empty() && Shell("xdotool getwindowname " + id + " 2>/dev/null") == title) {
                return id;
            }
        }
        // The pause comes before the deadline check, so a search can overrun its timeout by about
        // 100 ms plus the time the commands take.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < end);
    return {};
}

int WaitForExit(pid_t pid, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    // Any return other than the child's pid, whether 0 (still running) or -1, keeps the loop
    // polling every 50 ms until the deadline.
    while (waitpid(pid, &status, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() > deadline) {
            // A child past its deadline is killed and then reaped with a blocking wait, so it is
            // not left behind as a zombie.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // A signal death also gives -1, so the caller cannot tell it from a timeout;
    // ChildProgram::WaitForExit reports 128 + signal instead.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

// X= and Y= of xdotool's --shell output.
bool ShellXY(const std::string& out, int* x, int* y) {
    const std::size_t at = out.find("X=");
    // The scan starts at "X=" and needs the Y line right after it, as xdotool's --shell output
    // prints them; fewer than two numbers give false.
    return at != std::string::npos && std::sscanf(out.c_str() + at, "X=%d\nY=%d", x, y) == 2;
}

}  // namespace

bool MovePointer(const std::string& window, int x, int y) {
    int wx = 0;
    int wy = 0;
    // The window's origin is read once, and the pointer is expected at that origin plus (x, y): a
    // window at (100, 50) with x 10, y 20 must read (110, 70).
    if (!ShellXY(Shell("xdotool getwindowgeometry --shell " + window), &wx, &wy)) {
        return false;
    }
    const std::string move =
        "xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y);
    return WaitUntil(
        [&] {
            // The move is repeated on every pass because a program may have warped the pointer
            // back. The 100 ms pause gives it time to do so before the position is read.
            Shell(move);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            int px = 0;
            int py = 0;
            return ShellXY(Shell("xdotool getmouselocation --shell"), &px, &py) && px == wx + x &&
                   py == wy + y;
        },
        std::chrono::seconds(10));
}

void ClickAt(const std::string& window, int x, int y) {
    // The result of MovePointer is ignored, so the click lands wherever the pointer ended up.
    MovePointer(window, x, y);
    Shell("xdotool mousedown 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // The 300 ms pause after release gives the program time to handle the click before the caller
    // goes on.
    Shell("xdotool mouseup 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

std::filesystem::path ArtifactDir(const std::filesystem::path& fallback) {
    // An empty ARTIFACT_DIR falls back the same as an unset one.
    if (const char* dir = std::getenv("ARTIFACT_DIR"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    return fallback;
}

int Screenshot::Matching(std::uint32_t rgb, int tolerance) const {
    // Only the red, green and blue bytes are compared, and alpha is ignored. With rgb 0xFF0000 and
    // tolerance 10, the pixel 0xFFF50805 matches, since its channels differ by 10, 8 and 5.
    auto near = [&](std::uint32_t p, int shift) {
        return std::abs(static_cast<int>((p >> shift) & 0xFF) -
                        static_cast<int>((rgb >> shift) & 0xFF)) <= tolerance;
    };
    return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [&](std::uint32_t p) {
        return near(p, 16) && near(p, 8) && near(p, 0);
    }));
}

int Screenshot::Lit(std::uint32_t threshold) const {
    return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [&](std::uint32_t p) {
        // A pixel counts when any one colour byte reaches the threshold; alpha is not looked at.
        return ((p >> 16) & 0xFF) >= threshold || ((p >> 8) & 0xFF) >= threshold ||
               (p & 0xFF) >= threshold;
    }));
}

int Screenshot::DistinctColors() const {
    // A sorted copy is counted with unique, which compares whole words, so the same colour with a
    // different alpha counts twice; no pixels give 0.
    std::vector<std::uint32_t> seen(pixels);
    std::sort(seen.begin(), seen.end());
    return static_cast<int>(std::unique(seen.begin(), seen.end()) - seen.begin());
}

double ShowsPicture(const Screenshot& shot, const platform::image::Image& picture) {
    const int width = std::min(shot.width, picture.width);
    const int height = std::min(shot.height, picture.height);
    int bright = 0, same = 0;
    // Samples lie on a 4-pixel grid from 2 inward: a width of 10 samples x = 2 and 6 only, since
    // 10 + 2 is not below 10.
    for (int y = 2; y + 2 < height; y += 4) {
        for (int x = 2; x + 2 < width; x += 4) {
            const std::uint32_t a = shot.At(x, y), b = picture.At(x, y);
            int brightest = 0;
            bool close = true;
            for (int shift : {0, 8, 16}) {
                const int pa = static_cast<int>((a >> shift) & 0xFF);
                const int pb = static_cast<int>((b >> shift) & 0xFF);
                brightest = std::max(brightest, pb);
                close = close && std::abs(pa - pb) <= 12;
            }
            // Brightness is judged on the picture alone, so the share only counts places where the
            // picture has light; a picture with no bright sample scores 0, never a match.
            if (brightest > 120) {
                ++bright;
                same += close ? 1 : 0;
            }
        }
    }
    return bright == 0 ? 0 : static_cast<double>(same) / bright;
}

Screenshot Grab(const std::string& window, const std::filesystem::path& png) {
    if (png.has_parent_path()) {
        // The folders are made first so that import can write the file.
        std::filesystem::create_directories(png.parent_path());
    }
    Shell("import -window " + window + " png:" + png.string() + " 2>/dev/null");
    image::Image picture;
    // A failed load returns a Screenshot with no pixels, which GrabUntil treats as not showing.
    if (!image::LoadImageFile(png.string(), &picture)) {
        return {};
    }
    return {picture.width, picture.height, std::move(picture.pixels)};
}

Screenshot GrabUntil(const std::string& window, const std::filesystem::path& png,
                     const std::function<bool(const Screenshot&)>& shows,
                     std::chrono::milliseconds timeout) {
    Screenshot shot;
    WaitUntil(
        [&] {
            // Every attempt overwrites the same PNG, so the file left on disk is the last grab.
            // The result of WaitUntil is dropped, and the caller tests the returned shot itself.
            shot = Grab(window, png);
            return !shot.pixels.empty() && shows(shot);
        },
        timeout);
    return shot;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    // done runs before the deadline is checked, so it is always called at least once, and the last
    // call can fall up to 100 ms after the timeout.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

ChildProgram::~ChildProgram() {
    // WaitForExit sets pid_ to -1 once the child has been reaped, so a child that already ended is
    // not signalled here.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool ChildProgram::Start(const std::string& path, const std::filesystem::path& dir) {
    pid_ = fork();
    if (pid_ == 0) {
        // The child exits with 126 when chdir fails and 127 when exec fails, and the parent sees
        // these as ordinary exit statuses through WaitForExit.
        if (!dir.empty() && chdir(dir.c_str()) != 0) {
            _exit(126);
        }
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // A failed fork leaves pid_ at -1, which gives false.
    return pid_ > 0;
}

int ChildProgram::WaitForExit(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (pid_ > 0 && std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            // A signalled child reports 128 plus the signal number: one killed by SIGKILL (9)
            // gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // On timeout the child is left running, and the destructor will kill it. A program never
    // started also returns -1 at once.
    return -1;
}

}  // namespace platform::xtest
