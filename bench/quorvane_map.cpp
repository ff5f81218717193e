// One frame of the largest stage map: 100 x 100 tiles of every kind, seen from the middle of
// the map, so every cell is submitted as its own sprite and most are rejected by the clip test.
// Also the frame's fixed part alone (clear and background) for comparison. Runs in the game's
// run directory (its pictures): QUORVANE_RUN_DIR or the path built in.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game_engine.h"
#include "magnet_field.h"
#include "platform/headless_host.h"
#include "platform/window.h"
#include "stage_map.h"

namespace {

class MapFrame {
  public:
    MapFrame() : host_(std::make_unique<platform::HeadlessHost>()) {
        platform::SetCurrentHost(host_.get());
        const char* dir = std::getenv("QUORVANE_RUN_DIR");
        if (chdir(dir != nullptr ? dir : QUORVANE_RUN_DIR) != 0) {
            std::abort();
        }
        platform::WindowClass wc;
        wc.procedure = platform::DefWindowProc;
        wc.class_name = "QuorvaneBench";
        platform::RegisterClassEx(wc);
        window_ = platform::CreateWindowEx(0, "QuorvaneBench", "Quorvane",
                                           platform::kWsPopup | platform::kWsVisible, 0, 0, 640,
                                           480, nullptr, nullptr);
        engine_.InitDirect3D(window_, 0, 640, 480, quorvane::LaunchSettings{});
        map_.Init(&engine_, &small_, &big_);
        // Stage 99 is ours: every tile kind repeated over the whole grid.
        std::filesystem::create_directories("map");
        std::ofstream file("map/stage99.txt", std::ios::binary);
        file << "800\n800\n";
        for (int r = 0; r < 100; ++r) {
            std::string row;
            for (int c = 0; c < 98; ++c) {
                row += static_cast<char>('0' + (r + c) % 8);
            }
            file << row << "\n";
        }
        file.close();
        std::int32_t bx, by, mx, my;
        if (map_.Load(99, &bx, &by, &mx, &my) != 0) {
            std::abort();
        }
        map_.Reset();
        std::filesystem::remove("map/stage99.txt");
    }
    void Draw(bool tiles) {
        engine_.BeginScene();
        engine_.SetClearColour(255, 255, 255);
        engine_.Clear();
        if (tiles) {
            map_.Draw(480, 560, quorvane::kPoleS);  // the middle of the map
        }
        engine_.EndScene();
    }

  private:
    std::unique_ptr<platform::HeadlessHost> host_;
    platform::WindowHandle window_ = nullptr;
    quorvane::GameEngine engine_;
    quorvane::SmallMagnetField small_;
    quorvane::BigMagnetField big_;
    quorvane::StageMap map_;
};

MapFrame& Frame() {
    static MapFrame frame;
    return frame;
}

void BM_FullMapFromTheMiddle(benchmark::State& state) {
    for (auto _ : state) {
        Frame().Draw(true);
    }
}
BENCHMARK(BM_FullMapFromTheMiddle)->Unit(benchmark::kMillisecond);

void BM_ClearAndPresentOnly(benchmark::State& state) {
    for (auto _ : state) {
        Frame().Draw(false);
    }
}
BENCHMARK(BM_ClearAndPresentOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
