// An hour of random keys in virtual time through the game's own states, as four quarters with
// seeds of their own (run side by side): no crash, no leak (under the sanitizers), never more
// than 120 kills in a battle. Every tenth pass draws, on a small back buffer, to keep the
// sanitizer run short; between draws the ship's attitude is not reset, so it turns further
// than in play and its lasers fly in every direction.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "battle_state.h"
#include "device_holder.h"
#include "device_setup.h"
#include "platform/gfx/device.h"
#include "platform/headless_host.h"
#include "platform/keys.h"
#include "platform/message.h"
#include "platform/window.h"
#include "result_state.h"
#include "scene_director.h"
#include "scene_factory.h"
#include "veldris_test_device.h"

namespace {

namespace gfx = platform::gfx;

class RandomKeys : public ::testing::TestWithParam<int> {};

TEST_P(RandomKeys, AQuarterHourOfRandomKeysInVirtualTime) {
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
    gfx::Device* device = veldris::CreateGameDevice(d3d, window, nullptr, 160, 120);
    ASSERT_NE(device, nullptr);
    veldris::ActiveDevice = device;

    auto* director = new veldris::SceneDirector(veldris::SceneStateFactory);
    director->Init();
    std::mt19937 random(20261214u + static_cast<unsigned>(GetParam()));
    const int keys[] = {platform::kVkLeft,  platform::kVkRight, platform::kVkUp,
                        platform::kVkDown,  platform::kVkSpace, 'Z',
                        platform::kVkReturn};
    bool down[256] = {};
    const std::uint32_t start = host.Time();
    std::uint32_t next_key = start;
    int battles = 0, results = 0, max_kills = 0, passes = 0;
    veldris::SceneState* last = nullptr;
    while (host.Time() - start < 900'000u) {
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
        if (++passes % 10 == 0) {
            director->Draw();
        }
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
    EXPECT_GT(battles, 3);
    EXPECT_GT(results, 1);
    EXPECT_GT(max_kills, 0);
}

INSTANTIATE_TEST_SUITE_P(Quarters, RandomKeys, ::testing::Values(1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& quarter) {
                             return "Quarter" + std::to_string(quarter.param);
                         });

}  // namespace
