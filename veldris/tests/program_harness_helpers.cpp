/*
 * Runs the real program for tests on a headless host and supports its checks. ScratchDir copies
 * the run directory's Image tree and two sky pictures into scratch/<name>, leaving out the omitted
 * files, and makes that copy the working directory until it is destroyed. ProgramRun registers its
 * host as the current one. Run wraps WinMain in a pass hook that counts passes, releases keys
 * queued before the first pass, calls the test's hook and requests a close once max_passes is
 * reached. The remaining helpers downcast scene states, load pictures, and read a digit by
 * comparing the frame with each sheet cell blended over the background.
 */
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "program_harness.h"
#include "result_state.h"
#include "scene_factory.h"
#include "title_state.h"
#include "win_main.h"

namespace veldris_test {

namespace fs = std::filesystem;

ScratchDir::ScratchDir(const std::string& name, const std::vector<std::string>& omit) {
    old_cwd_ = fs::current_path().string();
    const fs::path dir = fs::path(old_cwd_) / "scratch" / name;
    // Clears a previous run's copy, so files omitted this time cannot be left over from before.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The scratch tree lies under old_cwd_ too, but its relative paths begin with "scratch/", so
    // the filter below skips them.
    for (const auto& entry : fs::recursive_directory_iterator(old_cwd_)) {
        const fs::path relative = fs::relative(entry.path(), old_cwd_);
        // generic_string uses '/' on every platform, which is the form the omit entries are
        // written in.
        const std::string text = relative.generic_string();
        const bool wanted =
            text.rfind("Image/", 0) == 0 || text == "Sora.bmp" || text == "Mori.bmp";
        if (!entry.is_regular_file() || !wanted) {
            continue;
        }
        bool skip = false;
        for (const std::string& o : omit) {
            // An entry is skipped only on an exact match with its full relative path, such as
            // "Image/X1.x".
            skip = skip || o == text;
        }
        if (!skip) {
            fs::create_directories((dir / relative).parent_path());
            fs::copy_file(entry.path(), dir / relative);
        }
    }
    fs::current_path(dir);
}

ScratchDir::~ScratchDir() {
    fs::current_path(old_cwd_);
}

ProgramRun::ProgramRun() : host_(std::make_unique<platform::HeadlessHost>()) {
    platform::SetCurrentHost(host_.get());
}

// The pass hook captures this object, so it is cleared before the host is unregistered.
ProgramRun::~ProgramRun() {
    veldris::SetPassHook(nullptr);
    platform::SetCurrentHost(nullptr);
}

void ProgramRun::Stop() {
    // Only one close message is pushed per Run. Run resets the flag at its start.
    if (!stopping_) {
        stopping_ = true;
        host_->PushClose();
    }
}

void ProgramRun::Key(int vk, bool down, std::uint32_t at_time) {
    // Before the first pass there is no window to receive input, so keys wait in pending_ until
    // the hook flushes them.
    if (running_) {
        host_->PushKey(vk, down, at_time);
    } else {
        pending_.push_back({vk, down, at_time});
    }
}

int ProgramRun::Run(const PassHook& hook, int max_passes) {
    stopping_ = false;
    int pass = 0;
    // The lambda captures pass, hook and max_passes by reference, so it is valid only inside this
    // call; it is removed again after WinMain returns.
    veldris::SetPassHook([&](veldris::SceneState* state) {
        ++pass;
        if (!running_) {
            running_ = true;
            for (const PendingKey& k : pending_) {
                host_->PushKey(k.vk, k.down, k.at_time);
            }
            pending_.clear();
        }
        if (hook) {
            hook(*this, state, pass);
        }
        // Passes count from 1, so a max_passes of 1 requests the close from within the first
        // pass's hook.
        if (pass >= max_passes) {
            Stop();
        }
    });
    const int result = veldris::WinMain(platform::ProgramInstance());
    veldris::SetPassHook(nullptr);
    // Keys pressed after Run returns are queued again for the next Run.
    running_ = false;
    return result;
}

veldris::BattleState* AsBattle(veldris::SceneState* state) {
    return dynamic_cast<veldris::BattleState*>(state);
}

bool IsTitle(veldris::SceneState* state) {
    return dynamic_cast<veldris::TitleState*>(state) != nullptr;
}

bool IsResult(veldris::SceneState* state) {
    return dynamic_cast<veldris::ResultState*>(state) != nullptr;
}

platform::image::Image LoadPicture(const std::string& path) {
    platform::image::Image image;
    platform::image::LoadImageFile(path, &image);
    return image;
}

int ReadDigit(const platform::HeadlessHost::CapturedFrame& frame,
              const platform::image::Image& sheet, const platform::image::Image& background, int x,
              int y, double tolerance) {
    int best = -1;
    double best_error = std::numeric_limits<double>::max();
    for (int d = 0; d < 10; ++d) {
        // Cells are 32×64 and laid out eight to a row: digit 9 sits at (32, 64).
        const int sx = (d % 8) * 32, sy = (d / 8) * 64;
        double error = 0;
        for (int j = 0; j < 63; ++j) {
            for (int i = 0; i < 31; ++i) {
                const std::uint32_t s = sheet.At(sx + i, sy + j);
                const std::uint32_t b = background.At(x + i, y + j);
                const std::uint32_t f = frame.Pixel(x + i, y + j);
                // The sheet's top byte is its alpha. Each of the three low bytes is blended over
                // the background and compared with the frame, and the absolute differences are
                // summed.
                const double a = static_cast<double>(s >> 24) / 255.0;
                for (int shift : {0, 8, 16}) {
                    const double want = static_cast<double>((s >> shift) & 0xFF) * a +
                                        static_cast<double>((b >> shift) & 0xFF) * (1 - a);
                    error += std::abs(want - static_cast<double>((f >> shift) & 0xFF));
                }
            }
        }
        if (error < best_error) {
            best_error = error;
            best = d;
        }
    }
    // Divides by 31·63·3 = 5859 samples; with a tolerance of 4, the best total error must stay
    // under 23436. Because of the strict < above, ties keep the lower digit.
    return best_error / (31.0 * 63.0 * 3.0) < tolerance ? best : -1;
}

}  // namespace veldris_test
