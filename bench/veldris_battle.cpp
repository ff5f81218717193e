// A veldris battle at its busiest, with the generator's meshes and pictures: a replay without
// keys fast-forwarded (updates only, in virtual time) to the first pass with the most enemies
// alive (18, near 48 s), then that pass's update and draw timed again and again with the clock
// held. Also the time from the program's start to its first presented frame (the title) on the
// headless host. Run from anywhere; it works in the generated run directory.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "battle_state.h"
#include "device_holder.h"
#include "device_setup.h"
#include "platform/gfx/device.h"
#include "platform/headless_host.h"
#include "scene_factory.h"
#include "win_main.h"

namespace {

namespace gfx = platform::gfx;
using Clock = std::chrono::steady_clock;

double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The program from WinMain to its first present, closed right after.
double StartToFirstFrameMs() {
    platform::HeadlessHost host;
    platform::SetCurrentHost(&host);
    const Clock::time_point start = Clock::now();
    double first = -1;
    veldris::SetPassHook([&](veldris::SceneState*) {
        if (first < 0) {
            first = Ms(Clock::now() - start);
            host.PushClose();
        }
    });
    veldris::WinMain(platform::ProgramInstance());
    veldris::SetPassHook(nullptr);
    platform::SetCurrentHost(nullptr);
    return first;
}

}  // namespace

int main() {
    std::filesystem::current_path(VELDRIS_RUN_DIR);
    const double first_frame = StartToFirstFrameMs();

    platform::HeadlessHost host;
    platform::SetCurrentHost(&host);
    gfx::Direct3D* d3d = gfx::Direct3D::Create(32);
    gfx::Device* device = veldris::CreateGameDevice(d3d, nullptr);
    veldris::ActiveDevice = device;

    // Fast-forward at the loop's pace (33 ms, then 1 ms) to the first pass with the most alive.
    auto* battle = dynamic_cast<veldris::BattleState*>(veldris::SceneStateFactory(2));
    battle->Init();
    const std::uint32_t start = host.Time();
    int most = 0;
    std::uint32_t busiest = 0;
    for (int pass = 0; host.Time() - start < 100'000; ++pass) {
        host.AdvanceTime(pass % 2 == 0 ? 33 : 1);
        battle->Update();
        const int alive = battle->Battle()->Enemies()->LiveCount();
        if (alive > most) {
            most = alive;
            busiest = host.Time() - start;
        }
    }
    battle->Destroy();
    battle = dynamic_cast<veldris::BattleState*>(veldris::SceneStateFactory(2));
    host.SetTime(start);
    battle->Init();
    for (int pass = 0; host.Time() - start < busiest; ++pass) {
        host.AdvanceTime(pass % 2 == 0 ? 33 : 1);
        battle->Update();
    }
    const int alive = battle->Battle()->Enemies()->LiveCount();
    const int objects = battle->Objects()->LiveCount();

    constexpr int kWarmUp = 30, kFrames = 300;
    std::vector<double> times, cpu;
    for (int i = 0; i < kWarmUp + kFrames; ++i) {
        const Clock::time_point t0 = Clock::now();
        const double c0 = ThreadCpuMs();
        battle->Update();
        battle->Draw();
        device->Present(nullptr, nullptr, nullptr, nullptr);
        if (i >= kWarmUp) {
            times.push_back(Ms(Clock::now() - t0));
            cpu.push_back(ThreadCpuMs() - c0);
        }
    }
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    gfx::SaveFramePng(device->BackBuffer(), "veldris_busiest_frame.png");
    battle->Destroy();
    veldris::ActiveDevice = nullptr;
    device->Release();
    d3d->Release();
    platform::SetCurrentHost(nullptr);

    std::printf(
        "veldris battle at its busiest (battle clock %u ms: %d enemies alive, %d objects)\n",
        busiest, alive, objects);
    std::printf("  update + draw + present, median of %d: %.3f ms (p10 %.3f, p90 %.3f)\n", kFrames,
                times[times.size() / 2], times[times.size() / 10], times[times.size() * 9 / 10]);
    std::printf("  the same in processor time of this thread, median: %.3f ms\n",
                cpu[cpu.size() / 2]);
    std::printf("  start to first frame (title): %.1f ms\n", first_frame);
    std::printf("  frame saved: %s/veldris_busiest_frame.png\n", VELDRIS_RUN_DIR);
    return 0;
}
