#pragma once
// Test support: the real program (WinMain, window procedure, timer, paint) on a headless host
// with a virtual clock; a hook after every tick reads the game and the frame and scripts input.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game.h"
#include "platform/headless_host.h"

namespace brickfall::testing {

// A fresh working directory with the given stage files copied from the test run directory's
// StageData (all ten when the list is empty); the old directory is restored after.
class StageDir {
  public:
    StageDir(const std::string& name, const std::vector<int>& stages = {});
    ~StageDir();
    void Write(const std::string& relative, const std::string& contents) const;

  private:
    std::string old_cwd_;
};

class ProgramRun;
using TickHook = std::function<void(ProgramRun& run, Game& game, int tick)>;

class ProgramRun {
  public:
    ProgramRun();
    ~ProgramRun();

    // Runs WinMain until Stop or max_ticks ticks; returns its result.
    int Run(const TickHook& hook, int max_ticks);

    // Input scripted from the hook reaches the next tick.
    void Press(int virtual_key) { host_->PushKey(virtual_key, true); }
    void Release(int virtual_key) { host_->PushKey(virtual_key, false); }
    void MoveMouse(int x, int y = 470) { host_->PushMouseMove(x, y); }
    void Stop();

    platform::HeadlessHost& Host() { return *host_; }
    int Ticks() const { return ticks_; }

  private:
    std::unique_ptr<platform::HeadlessHost> host_;
    int ticks_ = 0;
    bool stopping_ = false;
};

// Client pixels of the last frame as 0xRRGGBB.
std::uint32_t FramePixel(const platform::HeadlessHost& host, int x, int y);

}  // namespace brickfall::testing
