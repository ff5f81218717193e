#pragma once
// Test support: the real game and loop on a headless host (virtual clock, scripted keys, kept
// frames), a per-test working directory, and a graphics system for drawing checks.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/graphics_system.h"
#include "paddle_game.h"
#include "platform/headless_host.h"

namespace virek::testing {

// Makes a fresh directory under the test run directory current (config.txt belongs to one
// test), with data/ linked to the generated pictures when asked; the old directory is restored.
class ScratchDir {
  public:
    ScratchDir(const std::string& name, bool with_pictures);
    ~ScratchDir();
    void WriteFile(const std::string& name, const std::string& contents) const;
    // Empty when the file does not exist.
    std::string ReadFile(const std::string& name) const;
    bool Exists(const std::string& name) const;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
    std::string old_cwd_;
};

class GameRun;
using StepHook = std::function<void(GameRun& run, PaddleGame& game, int step)>;

// One run of the program's entry on a headless host. The hook runs after every update.
class GameRun {
  public:
    // start_time: the host clock's first reading.
    explicit GameRun(std::uint32_t start_time = 3'600'000);
    ~GameRun();

    // Runs the game until Escape (Stop) or max_steps updates; returns the entry's result.
    int Run(const StepHook& hook, int max_steps);

    // Key events reach the game in a later pass. Hold holds a key for the given number of
    // updates and then releases it.
    void Press(int virtual_key);
    void Release(int virtual_key);
    void Hold(int virtual_key, int steps);
    void Stop();
    // Draw only every n-th frame (0: none). Long replays that check rules, not pictures, skip
    // most of the software rasteriser's work.
    void SetDrawInterval(int n) { draw_interval_ = n; }

    platform::HeadlessHost& Host() { return *host_; }
    int Steps() const { return steps_; }

  private:
    class ObservedGame;
    struct PendingRelease {
        int key;
        int at_step;
    };
    void OnStep(PaddleGame& game);
    bool ShouldDraw();

    std::unique_ptr<platform::HeadlessHost> host_;
    const StepHook* hook_ = nullptr;
    int max_steps_ = 0;
    int steps_ = 0;
    bool stopping_ = false;
    int draw_interval_ = 1;
    int frames_ = 0;
    std::vector<PendingRelease> releases_;
};

// Taps keys one after another, each held for 3 updates with 6 updates between presses, so that
// latched menus see every tap once.
class KeyTaps {
  public:
    explicit KeyTaps(std::vector<int> keys) : keys_(std::move(keys)) {}
    // Call once per update while the game should take the taps; true once all are done.
    bool Step(GameRun& run);
    bool Done() const { return index_ >= keys_.size() && wait_ == 0; }

  private:
    std::vector<int> keys_;
    std::size_t index_ = 0;
    int wait_ = 0;
};

// Gives the tests the game's parts to arrange situations.
}  // namespace virek::testing

namespace virek {
struct PaddleGameTestAccess {
    static Ball& BallOf(PaddleGame& g) { return g.ball_; }
    static Paddle& RedOf(PaddleGame& g) { return g.red_; }
    static Paddle& BlueOf(PaddleGame& g) { return g.blue_; }
    static MatchState& MatchOf(PaddleGame& g) { return g.match_; }
    static Settings& SettingsOf(PaddleGame& g) { return g.settings_; }
};
}  // namespace virek

namespace virek::testing {

// A headless host with a window and a graphics system, for drawing checks.
class DrawingTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    platform::gfx::Device* Device() { return graphics_->GetDevice(); }
    framework::GraphicsSystem& Graphics() { return *graphics_; }
    // Clear to black and begin; End presents nothing, the back buffer is read directly.
    void BeginFrame();
    void EndFrame();
    std::uint32_t Pixel(int x, int y) const;
    // Sum of one colour channel (16 = red, 8 = green, 0 = blue) over the back buffer.
    std::uint64_t ChannelSum(int shift) const;

    std::unique_ptr<platform::HeadlessHost> host_;
    platform::WindowHandle window_ = nullptr;
    std::unique_ptr<framework::GraphicsSystem> graphics_;
};

// Counts the pixels of a frame that are not the clear colour.
int CountPixelsNot(const platform::HeadlessHost::CapturedFrame& frame, std::uint32_t rgb);

}  // namespace virek::testing
