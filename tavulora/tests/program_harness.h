#pragma once
// Test support: the real program (window, device, pictures, loop) on a headless host with a
// virtual clock, a fixed calendar time and scripted keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "globals.h"
#include "platform/headless_host.h"

namespace tavulora::testing {

inline constexpr std::int64_t kCalendarTime = 1'800'000'000;

class ProgramRun {
  public:
    ProgramRun();
    ~ProgramRun();

    // Runs the program until its window is destroyed, `frames` frames have run, or the hook
    // (called after every frame with the frame's number, from 1) returns false. Returns the
    // number of frames run.
    using Hook = std::function<bool(Globals& g, int frame)>;
    int Run(int frames, const Hook& hook = {});

    // Key messages: the game handles at most one message per frame.
    void Press(int virtual_key) { host_->PushKey(virtual_key, true); }
    void Release(int virtual_key) { host_->PushKey(virtual_key, false); }

    platform::HeadlessHost& Host() { return *host_; }
    Globals& State() { return g_; }
    // The last presented frame's pixel, 0xRRGGBB.
    std::uint32_t Pixel(int x, int y) const;

  private:
    std::unique_ptr<platform::HeadlessHost> host_;
    Globals g_;
};

}  // namespace tavulora::testing
