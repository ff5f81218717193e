// brickfall: the cost of one timer tick with a full stage, against the 25 ms the timer allows,
// and (--idle) the processor use of the program resting on its title screen.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "game.h"
#include "platform/headless_host.h"
#include "platform/keys.h"
#include "platform/message.h"
#include "platform/sdl_host.h"
#include "win_main.h"

namespace {

using namespace platform;
using namespace brickfall;

// Every cell filled with a mix of tiles and overlays.
void FillStage(Game& game) {
    const char kinds[] = "123456ABCDEFGabcdefg";
    std::string text = "4900";
    for (int i = 0; i < kCells; ++i) {
        text += kinds[i % 20];
    }
    game.stage.LoadText(text, true);
    game.stage.lives = 100;
    game.state = kPlay;
    game.StageNumber = 1;
    game.ball = {300, 200, 4, -4, 0};
}

// A window of the game on the headless host (the frame is copied there, as a real host does).
class HeadlessWindow {
  public:
    HeadlessWindow() {
        SetCurrentHost(&host_);
        RegisterResources(EmbeddedResources());
        WindowClass wc;
        wc.procedure = GameWindowProc;
        wc.class_name = std::string(kClassName);
        RegisterClassEx(wc);
        window_ = CreateWindowEx(0, kClassName, kWindowTitle, kWsCaption | kWsSysMenu, 0, 0, 646,
                                 512, nullptr, ProgramInstance());
        ShowWindow(window_, kSwShow);
        host_.PushMouseMove(300, 470);
    }
    ~HeadlessWindow() {
        DestroyWindow(window_);
        UnregisterClass(kClassName);
        SetCurrentHost(nullptr);
    }
    // The timer message as the loop dispatches it: tick, invalidate, paint, present.
    void Tick() { SendMessage(window_, kWmTimer, 1, 0); }
    std::uint64_t Frames() const { return host_.FrameCount(); }

  private:
    HeadlessHost host_;
    WindowHandle window_ = nullptr;
};

void BM_TickWithFullStage(benchmark::State& state) {
    HeadlessWindow window;
    Game& game = TheGame();
    FillStage(game);
    for (auto _ : state) {
        window.Tick();
        if (game.state != kPlay || game.stage.HitPointsLeft() < kCells) {
            FillStage(game);
        }
    }
    state.counters["frames"] = static_cast<double>(window.Frames());
}
BENCHMARK(BM_TickWithFullStage)->Unit(benchmark::kMicrosecond)->Repetitions(9);

// The title screen's tick: what the program itself spends while it waits for Enter.
void BM_TickOnTitle(benchmark::State& state) {
    HeadlessWindow window;
    for (auto _ : state) {
        window.Tick();
    }
}
BENCHMARK(BM_TickOnTitle)->Unit(benchmark::kMicrosecond)->Repetitions(9);

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The real program on the title for five seconds, after a second to settle.
int IdleOnTitle() {
    SdlHost host;
    if (!host.Ok()) {
        std::fprintf(stderr, "brickfall_tick: no display\n");
        return 1;
    }
    SetCurrentHost(&host);
    double cpu_start = 0;
    std::chrono::steady_clock::time_point wall_start;
    int ticks = 0;
    SetTickHook([&](Game&) {
        ++ticks;
        if (ticks == 40) {
            cpu_start = CpuSeconds();
            wall_start = std::chrono::steady_clock::now();
        } else if (ticks == 240) {
            PostMessage(FindWindow(kClassName, kWindowTitle), kWmClose, 0, 0);
        }
    });
    WinMain(ProgramInstance());
    const double cpu = CpuSeconds() - cpu_start;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    std::printf("title_idle_cpu_percent_of_core %.2f\n", 100.0 * cpu / wall);
    std::printf("title_ticks_per_second %.1f\n", 200.0 / wall);
    SetCurrentHost(nullptr);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--idle") == 0) {
        return IdleOnTitle();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
