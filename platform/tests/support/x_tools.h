#pragma once
// Helpers for tests on a real X display (scripts/with-xvfb): shell commands, xdotool window
// look-ups and screenshots through imagemagick's import, as installed by scripts/setup.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform::image {
struct Image;
}  // namespace platform::image

namespace platform::xtest {

// Runs `command` through the shell; its standard output without trailing newlines and spaces.
std::string Shell(const std::string& command);

// Why X tests cannot run here (no display, xdotool or import missing); empty when they can.
std::string MissingXTools();

// The first visible window titled exactly `title` (of process `pid` when it is not 0), waiting up
// to `timeout`; empty when none appears. Titles are compared here: xdotool's own pattern search
// misses UTF-8 titles.
std::string FindWindowTitled(const std::string& title, std::chrono::milliseconds timeout,
                             pid_t pid = 0);

// The exit status of child `pid` once it ends; -1 when it has not ended within `timeout` (it is
// then killed and reaped) or ended by a signal.
int WaitForExit(pid_t pid, std::chrono::milliseconds timeout);

// Moves the pointer to (x, y) of `window` and waits until it stays there. A program that puts
// the pointer back where it last read it (to keep it inside its picture) undoes a move landing
// between its read and its write; the move is then made again, as a hand would. False when the
// pointer never stayed there.
bool MovePointer(const std::string& window, int x, int y);

// Moves the pointer to (x, y) of `window` and clicks the left button there, held long enough
// for a game's 16 ms steps to see it down even on a busy machine.
void ClickAt(const std::string& window, int x, int y);

// Where tests leave pictures for people: $ARTIFACT_DIR when set, else `fallback`.
std::filesystem::path ArtifactDir(const std::filesystem::path& fallback);

// A program run in a process of its own (in `dir` when given), killed at destruction if it is
// still running.
class ChildProgram {
  public:
    ChildProgram() = default;
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;
    bool Start(const std::string& path, const std::filesystem::path& dir = {});
    pid_t pid() const { return pid_; }
    // The exit status (128 + signal when killed), or -1 when it is still running after `timeout`.
    int WaitForExit(std::chrono::milliseconds timeout);

  private:
    pid_t pid_ = -1;
};

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, rows top to bottom

    std::uint32_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    // Pixels within `tolerance` of `rgb` in every channel.
    int Matching(std::uint32_t rgb, int tolerance) const;
    // Pixels with at least one channel of `threshold` or more.
    int Lit(std::uint32_t threshold) const;
    int DistinctColors() const;
};

// Of `picture`'s bright pixels (any channel over 120, sampled every 4 from (2, 2) to 2 pixels
// short of the smaller size), the share `shot` shows within 12 in every channel: the dark parts
// a program's screens share count for nothing.
double ShowsPicture(const Screenshot& shot, const platform::image::Image& picture);

// Saves `window` (an xdotool id, or "root" for the screen) as the PNG `png` and reads it back;
// an empty screenshot when either step fails.
Screenshot Grab(const std::string& window, const std::filesystem::path& png);

// Grabs `window` into `png` until `shows` holds for the picture or `timeout` has passed: a program
// on a busy machine may take a while to draw what its input asked for. The last screenshot
// either way.
Screenshot GrabUntil(const std::string& window, const std::filesystem::path& png,
                     const std::function<bool(const Screenshot&)>& shows,
                     std::chrono::milliseconds timeout = std::chrono::seconds(20));

// Calls `done` until it holds or `timeout` has passed; its last answer.
bool WaitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(20));

}  // namespace platform::xtest
