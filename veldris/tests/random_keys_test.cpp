// An hour of random keys in virtual time through the game's own states, on a small back
// buffer so that every pass still draws: no crash, no leak (under the sanitizers), never more
// than 120 kills in a battle.
#include <gtest/gtest.h>

#include <random>

#include "battle_state.h"
#include "device_holder.h"
#include "platform/gfx/device.h"
#include "platform/headless_host.h"
#include "platform/keys.h"
#include "platform/message.h"
#include "platform/window.h"
#include "result_state.h"
#include "scene_director.h"
#include "scene_factory.h"

namespace {

namespace gfx = platform::gfx;

TEST(RandomKeys, AnHourOfRandomKeysInVirtualTime) {
    platform::HeadlessHost host;
    platform::SetCurrentHost(&host);
    platform::WindowClass wc;
    wc.procedure = platform::DefWindowProc;
    wc.instance = platform::ProgramInstance();
    wc.class_name = "VeldrisRandomKeys";
    platform::RegisterClassEx(wc);
    platform::WindowHandle window = platform::CreateWindowEx(
        0, wc.class_name, "Veldris", platform::kWsVisible, 0, 0, 646, 505, nullptr, wc.instance);
    gfx::Direct3D* d3d = gfx::Direct3D::Create(32);
    gfx::PresentParameters pp;
    pp.back_buffer_width = 160;
    pp.back_buffer_height = 120;
    pp.windowed = 1;
    pp.enable_auto_depth_stencil = 1;
    pp.auto_depth_stencil_format = gfx::Format::D16;
    gfx::Device* device = nullptr;
    ASSERT_TRUE(gfx::Succeeded(d3d->CreateDevice(
        0, gfx::DeviceType::Hal, window, gfx::kCreateHardwareVertexProcessing, &pp, &device)));
    veldris::ActiveDevice = device;

    auto* director = new veldris::SceneDirector(veldris::SceneStateFactory);
    director->Init();
    std::mt19937 random(20261214);
    const int keys[] = {platform::kVkLeft,  platform::kVkRight, platform::kVkUp,
                        platform::kVkDown,  platform::kVkSpace, 'Z',
                        platform::kVkReturn};
    bool down[256] = {};
    const std::uint32_t start = host.Time();
    std::uint32_t next_key = start;
    int battles = 0, results = 0, max_kills = 0;
    veldris::SceneState* last = nullptr;
    while (host.Time() - start < 3'600'000u) {
        if (host.Time() >= next_key) {
            // Now and then Escape; otherwise an arrow, a fire key or Enter changes.
            const int vk =
                random() % 4000 == 0 ? platform::kVkEscape : keys[random() % std::size(keys)];
            down[vk] = !down[vk];
            host.PushKey(vk, down[vk]);
            next_key = host.Time() + 20 + random() % 400;
        }
        platform::Message msg;
        if (platform::PeekMessage(&msg, nullptr, 0, 0, platform::kPmRemove)) {
            platform::TranslateMessage(&msg);
            platform::DispatchMessage(&msg);
        }
        ASSERT_EQ(director->Update(), 0);
        director->Draw();
        veldris::SceneState* now = director->Current();
        if (now != last) {
            battles += dynamic_cast<veldris::BattleState*>(now) != nullptr ? 1 : 0;
            results += dynamic_cast<veldris::ResultState*>(now) != nullptr ? 1 : 0;
            last = now;
        }
        if (auto* b = dynamic_cast<veldris::BattleState*>(now)) {
            max_kills = std::max(max_kills, static_cast<int>(b->Battle()->GetKills()));
            ASSERT_LE(b->Battle()->GetKills(), 120);
        }
        director->Pace();
    }
    director->Destroy();
    veldris::ActiveDevice = nullptr;
    device->Release();
    d3d->Release();
    platform::DestroyWindow(window);
    platform::UnregisterClass(wc.class_name);
    platform::SetCurrentHost(nullptr);
    EXPECT_GT(battles, 10);
    EXPECT_GT(results, 5);
    EXPECT_GT(max_kills, 0);
}

}  // namespace
