// CPU cost of a loop spinning on an empty message queue, and the timing it still delivers.
// Runs on a real display (scripts/with-xvfb build/bench/host_spin). Prints one line per figure.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/clock.h"
#include "platform/message.h"
#include "platform/sdl_host.h"
#include "platform/window.h"

namespace {

using namespace platform;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

std::vector<std::uint32_t> g_ticks;

LResult Proc(WindowHandle w, std::uint32_t m, WParam wp, LParam lp) {
    if (m == kWmTimer) {
        g_ticks.push_back(GetTime());
        return 0;
    }
    return DefWindowProc(w, m, wp, lp);
}

}  // namespace

int main() {
    SdlHost host;
    SetCurrentHost(&host);
    if (!host.Ok()) {
        std::fprintf(stderr, "host_spin: no display\n");
    }
    WindowClass wc;
    wc.procedure = Proc;
    wc.class_name = "spin";
    RegisterClassEx(wc);
    WindowHandle w = CreateWindowEx(0, "spin", "spin", kWsCaption | kWsSysMenu, 0, 0, 646, 512,
                                    nullptr, ProgramInstance());
    ShowWindow(w, kSwShow);
    SetTimer(w, 1, 25);

    // A loop in the shape of a game that peeks and dispatches, doing nothing else (3 s).
    const auto wall_start = std::chrono::steady_clock::now();
    const double cpu_start = CpuSeconds();
    long passes = 0;
    while (std::chrono::steady_clock::now() - wall_start < std::chrono::seconds(3)) {
        Message msg;
        if (PeekMessage(&msg, nullptr, 0, 0, kPmRemove)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        ++passes;
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    const double cpu = CpuSeconds() - cpu_start;
    std::printf("spin_cpu_percent_of_core %.2f\n", 100.0 * cpu / wall);
    std::printf("spin_passes_per_second %.0f\n", static_cast<double>(passes) / wall);

    // The 25 ms window timer as the spinning loop sees it.
    std::vector<std::uint32_t> gaps;
    for (std::size_t i = 1; i < g_ticks.size(); ++i) {
        gaps.push_back(g_ticks[i] - g_ticks[i - 1]);
    }
    std::sort(gaps.begin(), gaps.end());
    if (!gaps.empty()) {
        std::printf("timer25_gap_ms_median %u\n", gaps[gaps.size() / 2]);
        std::printf("timer25_gap_ms_max %u\n", gaps.back());
        std::printf("timer25_ticks %zu\n", g_ticks.size());
    }

    // Sleep(1) and Sleep(16) accuracy (the frame loops' short sleeps).
    for (std::uint32_t ms : {1u, 16u}) {
        std::vector<double> took;
        for (int i = 0; i < 50; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            Sleep(ms);
            took.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count());
        }
        std::sort(took.begin(), took.end());
        std::printf("sleep%u_ms_median %.3f\n", ms, took[took.size() / 2]);
        std::printf("sleep%u_ms_max %.3f\n", ms, took.back());
    }
    DestroyWindow(w);
    SetCurrentHost(nullptr);
    return 0;
}
