/*
 * Sets up whole-program test runs: StageDir copies the chosen stage files into a fresh scratch
 * directory and works there until destroyed, while ProgramRun installs a headless host and a
 * per-tick hook, then runs WinMain until Stop pushes a close.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "program_harness.h"
#include "stage.h"
#include "win_main.h"

namespace brickfall::testing {

namespace fs = std::filesystem;

StageDir::StageDir(const std::string& name, const std::vector<int>& stages) {
    old_cwd_ = fs::current_path().string();
    const fs::path dir = fs::path(old_cwd_) / "scratch" / name;
    // Clears what an earlier run with the same name left, so only the listed files exist.
    fs::remove_all(dir);
    fs::create_directories(dir / "StageData");
    std::vector<int> list = stages;
    if (list.empty()) {
        list = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    }
    for (const int n : list) {
        const std::string file =
            "stage" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".dat";
        fs::copy_file(fs::path(old_cwd_) / "StageData" / file, dir / "StageData" / file);
    }
    // The program's relative stage paths now resolve inside the scratch directory.
    fs::current_path(dir);
}

StageDir::~StageDir() {
    fs::current_path(old_cwd_);
}

void StageDir::Write(const std::string& relative, const std::string& contents) const {
    std::ofstream(relative, std::ios::binary) << contents;
}

ProgramRun::ProgramRun() : host_(std::make_unique<platform::HeadlessHost>()) {
    // A private lock directory: test processes run side by side, each its own single instance.
    static const std::string runtime = [] {
        const fs::path dir =
            fs::temp_directory_path() / ("brickfall-test-" + std::to_string(getpid()));
        fs::create_directories(dir);
        chmod(dir.c_str(), 0700);
        return dir.string();
    }();
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    platform::SetCurrentHost(host_.get());
}

ProgramRun::~ProgramRun() {
    SetTickHook(nullptr);
    platform::SetCurrentHost(nullptr);
}

void ProgramRun::Stop() {
    // Hook and tick limit may both call Stop on one tick; only one close is pushed.
    if (!stopping_) {
        stopping_ = true;
        host_->PushClose();
    }
}

int ProgramRun::Run(const TickHook& hook, int max_ticks) {
    ticks_ = 0;
    stopping_ = false;
    // Captures hook and max_ticks by reference, valid until WinMain returns; the destructor clears
    // it.
    SetTickHook([&](Game& game) {
        ++ticks_;
        if (hook) {
            hook(*this, game, ticks_);
        }
        // With max_ticks 3, the third tick's hook still runs before the close.
        if (ticks_ >= max_ticks) {
            Stop();
        }
    });
    return WinMain(platform::ProgramInstance());
}

std::uint32_t FramePixel(const platform::HeadlessHost& host, int x, int y) {
    return host.LastFrame().Pixel(x, y) & 0xFFFFFF;
}

}  // namespace brickfall::testing
