/*
 * Sets up tests that drive the real program. ScratchDir moves the working directory into a freshly
 * emptied folder holding copies of chosen files, and moves back when it is destroyed. ProgramRun
 * installs a headless host with silent audio and runs WinMain on the calling thread, with a frame
 * hook that counts frames, calls the test's step and asks for a close at the frame limit.
 * MemoryPixel reads the memory picture under its guard.
 */
#include <filesystem>

#include "platform/audio/output.h"
#include "platform/clock.h"
#include "program_harness.h"
#include "win_main.h"

namespace telvo::testing {

namespace fs = std::filesystem;

ScratchDir::ScratchDir(const std::string& name, const std::vector<std::string>& files) {
    old_cwd_ = fs::current_path().string();
    const fs::path dir = fs::path(old_cwd_) / "scratch" / name;
    // Emptied first so files from an earlier run with the same name cannot survive; copy_file with
    // default options also fails when the target already exists.
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const std::string& file : files) {
        fs::copy_file(fs::path(old_cwd_) / file, dir / file);
    }
    fs::current_path(dir);
}

ScratchDir::~ScratchDir() {
    fs::current_path(old_cwd_);
}

ProgramRun::ProgramRun() : host_(std::make_unique<platform::HeadlessHost>()) {
    platform::audio::SelectBackend(platform::audio::Backend::kSilent);
    host_->SetLockstep(true, true);
    platform::SetCurrentHost(host_.get());
}

ProgramRun::~ProgramRun() {
    // The hook installed by Run captures this object, so it is dropped before the host goes away.
    SetFrameHook(nullptr);
    platform::SetCurrentHost(nullptr);
}

void ProgramRun::Close() {
    // The hook calls Close on every frame at or past the limit, and a step may call it too, so
    // only the first call pushes a close. For example, with max_frames 3000, frames 3000 and 3001
    // both call Close but only one close is pushed.
    if (!closing_) {
        closing_ = true;
        host_->PushClose();
    }
}

int ProgramRun::Run(const FrameStep& step, std::uint64_t max_frames) {
    // Reset so the same ProgramRun can run the program again.
    frames_ = 0;
    closing_ = false;
    // The lambda captures step and max_frames by reference, so it is only valid while Run is on
    // the stack; this is why the hook is cleared after WinMain returns.
    SetFrameHook([&](RunState& state) {
        ++frames_;
        if (step) {
            step(*this, state, frames_);
        }
        if (frames_ >= max_frames) {
            Close();
        }
    });
    // This thread becomes the window thread: taking part in the lockstep before the game thread
    // starts keeps the clock from running ahead while it loads the sounds.
    platform::Sleep(1);
    const int result = WinMain(platform::ProgramInstance());
    SetFrameHook(nullptr);
    return result;
}

std::uint32_t MemoryPixel(RunState& state, int x, int y) {
    // Reads happen while holding memory_picture_guard, so they are serialized with anything else
    // that holds that mutex.
    std::lock_guard guard(state.memory_picture_guard);
    return platform::gdi::GetPixel(state.params.memory_dc, x, y);
}

}  // namespace telvo::testing
