// The enemy passes drawn by the software device with flat test pictures: the tiles under the
// half-transparent enemies, the explosion pass over them.
#include <gtest/gtest.h>

#include <vector>

#include "enemy_rules.h"
#include "enemy_step.h"
#include "platform/headless_host.h"
#include "platform/image/image.h"
#include "platform/window.h"
#include "program_harness.h"
#include "stage_harness.h"

namespace telvo {
namespace {

namespace image = platform::image;

// Fills one colour over the whole picture. A .dds name is written as A8R8G8B8 and keeps its alpha;
// any other name becomes a 24-bit BMP, which carries no alpha.
void WriteFlat(const std::string& file, int width, int height, std::uint32_t argb) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), argb);
    const image::PixelsView view{pixels.data(), width, height, width};
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(file.ends_with(".dds") ? image::EncodeDds(view, image::DdsFormat::A8R8G8B8, &bytes)
                                       : image::EncodeBmp(view, 24, &bytes));
    ASSERT_TRUE(image::WriteFileBytes(file, bytes));
}

// With 0xAARRGGBB colours, shift 16 gives red and shift 0 gives blue.
int Channel(std::uint32_t c, int shift) {
    return static_cast<int>((c >> shift) & 0xFF);
}

TEST(StageRender, GroundUnderTheEnemiesExplosionsOverThem) {
    platform::HeadlessHost host;
    platform::SetCurrentHost(&host);
    {
        testing::ScratchDir scratch("stage_render", {});
        WriteFlat("shooting_mapset.bmp", 240, 48, 0xFF404040);
        WriteFlat("shooting_enemy.dds", 512, 512, 0x80FF0000);  // half transparent
        WriteFlat("anm02.dds", 512, 128, 0xFF00FF00);
        platform::WindowClass wc;
        wc.procedure = platform::DefWindowProc;
        wc.class_name = "TelvoStageRender";
        platform::RegisterClassEx(wc);
        const platform::WindowHandle window = platform::CreateWindowEx(
            0, "TelvoStageRender", "Telvo", platform::kWsVisible, 0, 0, 646, 512, nullptr, nullptr);
        testing::StageRun run(1);
        RunState& s = run.State();
        ASSERT_TRUE(s.graphics.CreateDeviceAndAssets(window));
        // Placed where it overlaps the ground picture, so the half-transparent enemy blends with
        // the grey ground rather than the black clear.
        SpawnEnemy(s, 25, 200, 66, 1);  // drawn over (191, 54)-(210, 87) after its first move
        const int dying = SpawnEnemy(s, 0, 400, 300, 1);
        gfx::Device* device = s.graphics.Device();
        // Clearing to black means any grey seen later came from the drawn ground tiles.
        device->Clear(0, nullptr, gfx::kClearTarget, 0xFF000000, 0, 0);
        device->BeginScene();
        // One stage step draws the ground and then the enemies, and the explosion pass draws after
        // them, so the explosion lands on top.
        RunStageStep(s);
        StepExplosions(s);
        device->EndScene();
        const platform::FrameView frame = device->BackBuffer();
        const auto pixel = [&](int x, int y) {
            return frame
                       .pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.pitch) +
                               static_cast<std::size_t>(x)] &
                   0xFFFFFF;
        };
        EXPECT_EQ(pixel(20, 400), 0x404040u) << "background";
        const std::uint32_t enemy_over_ground = pixel(200, 82);
        // Worked blend for 0x80 alpha red over 0x40 grey: red is about 255 * 128/255 + 64 *
        // 127/255 ≈ 128 + 32 = 160, and blue is about 64 * 127/255 ≈ 32, so each gets a tolerance
        // of 3.
        EXPECT_NEAR(Channel(enemy_over_ground, 16), 159, 3);
        EXPECT_NEAR(Channel(enemy_over_ground, 0), 32, 3);
        // The enemy placed at (400, 300) goes through the explosion pass in this same step, which
        // leaves its hit points at -5001.
        EXPECT_EQ(s.tables.enemies.hp[dying], -5001);
        // The opaque green explosion picture fully covers the pixel at the enemy's centre.
        EXPECT_EQ(pixel(400, 300), 0x00FF00u) << "the explosion, 64 x 64 about the enemy";
        s.graphics.Release();
        platform::DestroyWindow(window);
        platform::UnregisterClass("TelvoStageRender");
    }
    // The host is cleared only after the block ends, so the window, the graphics and the scratch
    // directory are torn down while the headless host is still current.
    platform::SetCurrentHost(nullptr);
}

}  // namespace
}  // namespace telvo
