// The busiest frames of tavulora on the software device, against the 16.7 ms of a 60 Hz frame:
// - Play in the timed mode with all ten cats on screen, the catcher, score, clock and gauge;
// - the clear banner (cats scattered again, the 512 x 128 banner over the field);
// - the clear result (field, four digit groups, the result panel);
// - the failed result (Over.bmp, four digit groups, the choice cursor).
// Each times one whole frame: rules, keys, drawing and the present (the headless host's retrace
// wait costs no real time). Runs in the game's run directory: TAVULORA_RUN_DIR or the path built
// in.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "device_setup.h"
#include "globals.h"
#include "platform/headless_host.h"
#include "play_rules.h"
#include "run_frame.h"
#include "texture_table.h"
#include "win_main.h"

namespace {

using namespace tavulora;

class Game {
  public:
    Game() : host_(std::make_unique<platform::HeadlessHost>()) {
        platform::SetCurrentHost(host_.get());
        const char* dir = std::getenv("TAVULORA_RUN_DIR");
        if (chdir(dir != nullptr ? dir : TAVULORA_RUN_DIR) != 0) {
            std::abort();
        }
        if (!OpenGameDisplay(platform::ProgramInstance(), MainWindowProc, display_)) {
            std::abort();
        }
        LoadTextures(display_.device, textures_);
    }
    ~Game() {
        ReleaseTextures(textures_);
        CloseGameDisplay(display_);
        platform::SetCurrentHost(nullptr);
    }
    void Frame(Globals& g) {
        RunFrame(display_.device, textures_, &display_.params, display_.window, g);
    }

  private:
    std::unique_ptr<platform::HeadlessHost> host_;
    GameDisplay display_;
    TextureTable textures_;
};

Game& TheGame() {
    static Game game;
    return game;
}

Globals TimedPlay() {
    Globals g;
    g.play_mode = 2;
    StartNewGame(g);
    ResetCatcher(g);
    g.cats_placed = 1;
    g.catcher.x = 250;
    g.miss_gauge = 400;
    g.score = 123456;
    g.stage_base = 1000000;
    for (int i = 0; i < kCatCount; ++i) {
        g.cats[static_cast<std::size_t>(i)] = {20 + 57 * i, 40 + 31 * i, 0};
    }
    return g;
}

Globals ClearScreen(int countdown) {
    Globals g = TimedPlay();
    g.stage_base = 0;
    g.score = 250;
    TheGame().Frame(g);  // the clear
    if (g.game_state != kStageClear) {
        std::abort();
    }
    g.clear_countdown = countdown;
    return g;
}

Globals FailedResult() {
    Globals g = TimedPlay();
    g.miss_gauge = 481;
    TheGame().Frame(g);
    if (g.game_state != kFailed) {
        std::abort();
    }
    g.fail_countdown = -1;
    return g;
}

void Run(benchmark::State& state, const Globals& start) {
    Game& game = TheGame();
    for (auto _ : state) {
        Globals g = start;
        game.Frame(g);
        benchmark::DoNotOptimize(g.score);
    }
}

void TenCatsTimedPlay(benchmark::State& state) {
    Run(state, TimedPlay());
}
void ClearBanner(benchmark::State& state) {
    Run(state, ClearScreen(50));
}
void ClearResult(benchmark::State& state) {
    Run(state, ClearScreen(3));
}
void FailedResultScreen(benchmark::State& state) {
    Run(state, FailedResult());
}

BENCHMARK(TenCatsTimedPlay)->Unit(benchmark::kMillisecond);
BENCHMARK(ClearBanner)->Unit(benchmark::kMillisecond);
BENCHMARK(ClearResult)->Unit(benchmark::kMillisecond);
BENCHMARK(FailedResultScreen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
