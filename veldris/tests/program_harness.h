#pragma once
// Test support: the real program (RunVeldris with the game's states) on a headless host with a
// virtual clock; a hook after every pass sees the current state and scripts input. Pixels of
// the generated pictures, and a scratch working directory with some of them left out.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle_state.h"
#include "platform/headless_host.h"
#include "platform/image/image.h"
#include "scene_state.h"

namespace veldris_test {

// A copy of the run directory's pictures and meshes without the given files ("Image/X1.x");
// the working directory until destroyed.
class ScratchDir {
  public:
    explicit ScratchDir(const std::string& name, const std::vector<std::string>& omit = {});
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

  private:
    std::string old_cwd_;
};

class ProgramRun;
using PassHook = std::function<void(ProgramRun& run, veldris::SceneState* state, int pass)>;

class ProgramRun {
  public:
    ProgramRun();
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // RunVeldris until Stop or max_passes passes; its result.
    int Run(const PassHook& hook, int max_passes);
    // Input reaches the program one message per pass, from at_time on (0: the next pass);
    // keys pressed before Run reach its first pass, once the window is there.
    void Press(int vk, std::uint32_t at_time = 0) { Key(vk, true, at_time); }
    void Release(int vk, std::uint32_t at_time = 0) { Key(vk, false, at_time); }
    void Stop();
    platform::HeadlessHost& Host() { return *host_; }

  private:
    struct PendingKey {
        int vk;
        bool down;
        std::uint32_t at_time;
    };
    void Key(int vk, bool down, std::uint32_t at_time);

    std::unique_ptr<platform::HeadlessHost> host_;
    bool stopping_ = false;
    bool running_ = false;
    std::vector<PendingKey> pending_;
};

veldris::BattleState* AsBattle(veldris::SceneState* state);
bool IsTitle(veldris::SceneState* state);
bool IsResult(veldris::SceneState* state);

platform::image::Image LoadPicture(const std::string& path);

// The digit (0-9) whose cell of the digit sheet, blended over the background at (x, y),
// comes nearest to what the frame shows there; -1 when none comes within a mean difference
// of `tolerance` per channel.
int ReadDigit(const platform::HeadlessHost::CapturedFrame& frame,
              const platform::image::Image& sheet, const platform::image::Image& background, int x,
              int y, double tolerance = 4.0);

}  // namespace veldris_test
