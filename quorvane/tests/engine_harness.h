#pragma once
// A Quorvane engine on the headless host with a 640 x 480 window, pictures written by the test,
// and Log.txt open in a private working directory.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "game_engine.h"
#include "log_writer.h"
#include "platform/headless_host.h"
#include "platform/host.h"
#include "platform/window.h"
#include "stage_replay.h"
#include "temp_dir.h"

namespace quorvane::testing {

// A 32-bit top-down BMP with alpha, pixel(x, y) as 0xAARRGGBB.
template <typename Pixel>
void WriteBmp(const std::string& path, int width, int height, Pixel pixel) {
    std::vector<std::uint8_t> b(54, 0);
    const std::uint32_t data = static_cast<std::uint32_t>(width * height * 4);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
        }
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, 54 + data);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(-height));  // top-down
    b[26] = 1;
    b[28] = 32;
    put32(34, data);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            b.resize(b.size() + 4);
            put32(b.size() - 4, pixel(x, y));
        }
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

class EngineHarness : public InTempDir {
  protected:
    void SetUp() override {
        InTempDir::SetUp();
        platform::SetCurrentHost(&host);
        window = OpenGameWindow("QuorvaneTest");
        LaunchSettings log_on;
        log_on.LOG = 1;
        OpenLog(log_on);
    }
    void TearDown() override {
        engine.reset();
        CloseLog();
        platform::DestroyWindow(window);
        platform::UnregisterClass("QuorvaneTest");
        platform::SetCurrentHost(nullptr);
        InTempDir::TearDown();
    }
    void Init() {
        engine = std::make_unique<GameEngine>();
        ASSERT_EQ(engine->InitDirect3D(window, 0, 640, 480, LaunchSettings{}), 0);
    }
    // Begin, clear to black, draw, end: the frame the host keeps.
    template <typename Draw>
    platform::HeadlessHost::CapturedFrame Frame(Draw draw) {
        engine->BeginScene();
        engine->SetClearColour(0, 0, 0);
        engine->Clear();
        draw(*engine);
        engine->EndScene();
        return host.LastFrame();
    }

    platform::HeadlessHost host;
    platform::WindowHandle window = nullptr;
    std::unique_ptr<GameEngine> engine;
};

}  // namespace quorvane::testing
