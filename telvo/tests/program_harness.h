#pragma once
// Test support: the real program (window thread, game thread, timer, paint) on a headless host
// whose virtual clock runs both threads in lockstep and in turn, so a rerun takes the same course.
// A hook on the game thread after every frame reads the run and scripts input.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless_host.h"
#include "run_state.h"

namespace telvo::testing {

// A fresh working directory holding only the listed files of the test run directory.
class ScratchDir {
  public:
    ScratchDir(const std::string& name, const std::vector<std::string>& files);
    ~ScratchDir();

  private:
    std::string old_cwd_;
};

class ProgramRun;
// frame: 1 for the first frame. Called on the game thread.
using FrameStep = std::function<void(ProgramRun& run, RunState& state, std::uint64_t frame)>;

class ProgramRun {
  public:
    ProgramRun();
    ~ProgramRun();

    // Runs WinMain until it returns; closes the window after max_frames frames.
    int Run(const FrameStep& step, std::uint64_t max_frames);

    void Press(int virtual_key) { host_->PushKey(virtual_key, true); }
    void Release(int virtual_key) { host_->PushKey(virtual_key, false); }
    void Close();

    platform::HeadlessHost& Host() { return *host_; }
    std::uint64_t Frames() const { return frames_; }

  private:
    std::unique_ptr<platform::HeadlessHost> host_;
    std::uint64_t frames_ = 0;
    bool closing_ = false;
};

// The memory picture's pixel as 0x00BBGGRR.
std::uint32_t MemoryPixel(RunState& state, int x, int y);

}  // namespace telvo::testing
