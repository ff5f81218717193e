// Quorvane's frames as the game runs them (one update and one draw on the software device):
// every Play frame of each stage on its recorded mouse path (the map's tiles, the magnets, the
// ball, the panel), a stage result (its frame picture and text) and the first final page (ten
// lines of text over the result picture). Runs in the game's run directory (its pictures and
// maps): QUORVANE_RUN_DIR or the path built in. Per stage, "worst_ms" is the slowest Play frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/keys.h"
#include "stage_replay.h"

namespace {

using quorvane::ScenePhase;
using quorvane::testing::MousePath;
using quorvane::testing::SceneDriver;

void InRunDirectory() {
    static const bool done = [] {
        const char* dir = std::getenv("QUORVANE_RUN_DIR");
        if (chdir(dir != nullptr ? dir : QUORVANE_RUN_DIR) != 0) {
            std::abort();
        }
        return true;
    }();
    (void)done;
}

MousePath PathOf(int stage) {
    std::ifstream in(quorvane::testing::MousePathFile(stage), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto path = quorvane::testing::ParseMousePath(text.str());
    if (!path) {
        std::abort();
    }
    return *path;
}

// A practice of the stage, up to its first Play frame.
std::unique_ptr<SceneDriver> PracticeOf(int stage) {
    auto driver = std::make_unique<SceneDriver>();
    if (!driver->StartRun(stage)) {
        std::abort();
    }
    driver->FramesWhile(ScenePhase::kStageIntro);
    driver->FramesWhile(ScenePhase::kCountdown);
    return driver;
}

void BM_PlayFrame(benchmark::State& state) {
    InRunDirectory();
    const int stage = static_cast<int>(state.range(0));
    const MousePath path = PathOf(stage);
    auto driver = PracticeOf(stage);
    std::size_t next = 0;
    double worst = 0.0;
    for (auto _ : state) {
        if (next == path.size()) {  // the stage is cleared: play it again
            state.PauseTiming();
            driver.reset();
            driver = PracticeOf(stage);
            next = 0;
            state.ResumeTiming();
        }
        const quorvane::testing::MouseStep step = path[next++];
        driver->host.PushMouseMove(320 + step.dx, 240 + step.dy);
        const auto start = std::chrono::steady_clock::now();
        driver->Frame();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        worst = std::max(worst, took.count());
    }
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_PlayFrame)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);

void BM_StageResultFrame(benchmark::State& state) {
    InRunDirectory();
    auto driver = PracticeOf(1);
    driver->PlayStage(quorvane::testing::Replay(PathOf(1)));
    if (driver->scene.Phase() != ScenePhase::kStageResult) {
        std::abort();
    }
    for (auto _ : state) {
        driver->Frame();
    }
}
BENCHMARK(BM_StageResultFrame)->Unit(benchmark::kMillisecond);

void BM_FinalPageFrame(benchmark::State& state) {
    InRunDirectory();
    // A run whose budget is used up in stage 1 ends on the final pages at once.
    SceneDriver driver;
    if (!driver.StartRun()) {
        std::abort();
    }
    int frames = 0;
    driver.PlayStage([&](const quorvane::TimeAttackScene&) {
        if (++frames == 2) {
            driver.host.AdvanceTime(300'000);
        }
        return quorvane::testing::MouseStep{};
    });
    driver.LeaveStageResult();
    for (int i = 0; i < 110; ++i) {
        driver.Frame();
    }
    if (driver.scene.Phase() != ScenePhase::kNextStage || driver.scene.FinalPage() != 0) {
        std::abort();
    }
    for (auto _ : state) {
        driver.Frame();
    }
}
BENCHMARK(BM_FinalPageFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
