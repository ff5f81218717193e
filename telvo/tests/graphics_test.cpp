/*
 * Tests Graphics on the headless host with a real window created by the fixture. The tests check
 * the device fallback chain under injected faults, where sprites land and how they scale, how far
 * the fade darkens, and the first sprite rectangles. Drawing is checked by clearing the back
 * buffer to a known colour, drawing one thing, and reading pixels back. gfx::SetDeviceFaults state
 * is process-wide, so the fixture's destructor resets it after every test.
 */
#include <gtest/gtest.h>

#include "graphics.h"
#include "platform/headless_host.h"
#include "platform/window.h"
#include "transitions.h"

namespace telvo {
namespace {

// The host is installed before the window is created. Teardown runs in reverse: it resets the
// faults, destroys the window, unregisters the class and removes the host.
class GraphicsTest : public ::testing::Test {
  protected:
    GraphicsTest() {
        platform::SetCurrentHost(&host_);
        platform::WindowClass wc;
        wc.procedure = platform::DefWindowProc;
        wc.class_name = "TelvoGraphicsTest";
        platform::RegisterClassEx(wc);
        window_ = platform::CreateWindowEx(0, "TelvoGraphicsTest", "Telvo",
                                           platform::kWsVisible | platform::kWsSysMenu, 100, 100,
                                           646, 512, nullptr, nullptr);
    }
    ~GraphicsTest() override {
        gfx::SetDeviceFaults({});
        platform::DestroyWindow(window_);
        platform::UnregisterClass("TelvoGraphicsTest");
        platform::SetCurrentHost(nullptr);
    }
    // Indexes the back buffer as y * pitch + x in pixels and masks off the top byte, so alpha
    // never affects a comparison with the clear colour 0x102030.
    std::uint32_t BackPixel(Graphics& g, int x, int y) {
        const platform::FrameView frame = g.Device()->BackBuffer();
        return frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.pitch) +
                            x] &
               0xFFFFFF;
    }
    platform::HeadlessHost host_;
    platform::WindowHandle window_ = nullptr;
};

// With hardware vertices failing, software vertices take over silently; with both HAL devices
// failing, one box is shown and the reference device is used. If the reference device also fails,
// or the interface cannot be created, a second box is shown and no device is left.
TEST_F(GraphicsTest, DeviceFallbacksShowTheirBoxesInOrder) {
    struct Case {
        const char* name;
        gfx::DeviceFaults faults;
        std::vector<std::string> boxes;
        bool device;
    };
    const Case cases[] = {
        {"all_work", {}, {}, true},
        {"no_hardware_vertices", {.fail_hal_hardware = true}, {}, true},
        {"no_hal",
         {.fail_hal_hardware = true, .fail_hal_software = true},
         {kBothDevicesFailedText},
         true},
        {"nothing",
         {.fail_hal_hardware = true, .fail_hal_software = true, .fail_ref = true},
         {kBothDevicesFailedText, kNoDeviceText},
         false},
        {"no_interface",
         {.fail_create_direct3d = true},
         {kBothDevicesFailedText, kNoDeviceText},
         false},
    };
    for (const Case& c : cases) {
        // host_ is shared by every case, so only the boxes added in this case are compared.
        const std::size_t before = host_.MessageBoxesShown().size();
        gfx::SetDeviceFaults(c.faults);
        Graphics g;
        EXPECT_EQ(g.CreateDeviceAndAssets(window_), c.device) << c.name;
        EXPECT_EQ(g.DeviceExists(), c.device) << c.name;
        const auto shown = host_.MessageBoxesShown();
        ASSERT_EQ(shown.size() - before, c.boxes.size()) << c.name;
        for (std::size_t i = 0; i < c.boxes.size(); ++i) {
            EXPECT_EQ(shown[before + i].text, c.boxes[i]) << c.name;
            EXPECT_EQ(shown[before + i].caption, kDeviceCaption) << c.name;
        }
        // Without a device every draw is skipped rather than reaching a device that is not there.
        g.DrawSpriteRow(Slot::TalkBar, 5, 0, 0);
        g.DrawText16("text", 0, 0, 100, 20, 0, kOpaqueWhite);
    }
}

TEST_F(GraphicsTest, SpritesPlaceTheirTopLeftAndScaleFromIt) {
    Graphics g;
    ASSERT_TRUE(g.CreateDeviceAndAssets(window_));
    gfx::Device* device = g.Device();
    const auto clear = [&] { device->Clear(0, nullptr, gfx::kClearTarget, 0xFF102030, 0, 0); };

    // Row 5 (talkbar.bmp) at (0, 320): 639 x 159 texels, the last column and row not drawn.
    clear();
    device->BeginScene();
    g.DrawSpriteRow(Slot::TalkBar, 5, 0, 320);
    device->EndScene();
    // A full-size talkbar at (0,320) covers x 0 to 638 and y 320 to 478. Column 639, row 479 and
    // row 319 keep the clear colour.
    EXPECT_NE(BackPixel(g, 0, 320), 0x102030u);
    EXPECT_NE(BackPixel(g, 638, 478), 0x102030u);
    EXPECT_EQ(BackPixel(g, 639, 400), 0x102030u);
    EXPECT_EQ(BackPixel(g, 300, 479), 0x102030u);
    EXPECT_EQ(BackPixel(g, 300, 319), 0x102030u);

    // HalfScale: half the width and height, from the same corner.
    clear();
    device->BeginScene();
    g.DrawSpriteRow(Slot::TalkBar, 5, 100, 100, &kHalfScale);
    device->EndScene();
    // At half scale from (100,100), x 418 and y 178 are still drawn, while x 421 and y 181 are
    // not.
    EXPECT_NE(BackPixel(g, 100, 100), 0x102030u);
    EXPECT_NE(BackPixel(g, 418, 178), 0x102030u);
    EXPECT_EQ(BackPixel(g, 421, 150), 0x102030u);
    EXPECT_EQ(BackPixel(g, 200, 181), 0x102030u);

    // The fade's opaque window with FadeScale hides the whole screen.
    clear();
    device->BeginScene();
    // The blackout source rect scaled by kFadeScale must cover the whole 640 by 480 screen,
    // corners included.
    g.DrawSprite(Slot::Blackout, {60, 0, 63, 31}, 0, 0, &kFadeScale);
    device->EndScene();
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{639, 479}, std::pair{320, 240}}) {
        EXPECT_EQ(BackPixel(g, x, y), 0x000000u) << x << "," << y;
    }
}

TEST_F(GraphicsTest, FadeDarkensOverSixteenFrames) {
    Graphics g;
    ASSERT_TRUE(g.CreateDeviceAndAssets(window_));
    struct Case {
        int frame;  // of the darkening fade: window (4 frame, 0)-(4 frame + 3, 31)
        int min_grey;
        int max_grey;
    };
    // On a white screen, frame 0 stays nearly white, frame 8 is mid grey and frame 15 is fully
    // black. The test checks three points: two corners and the centre.
    for (const Case c : {Case{0, 235, 255}, Case{8, 70, 150}, Case{15, 0, 0}}) {
        g.Device()->Clear(0, nullptr, gfx::kClearTarget, 0xFFFFFFFF, 0, 0);
        g.Device()->BeginScene();
        DrawFadeWindow(g, 4 * c.frame, 4 * c.frame + 3);
        g.Device()->EndScene();
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{320, 240}, std::pair{639, 479}}) {
            const int grey = static_cast<int>(BackPixel(g, x, y) & 0xFF);
            EXPECT_GE(grey, c.min_grey) << "frame " << c.frame << " at " << x << "," << y;
            EXPECT_LE(grey, c.max_grey) << "frame " << c.frame << " at " << x << "," << y;
        }
    }
}

// Spot-checks rows of InitialSpriteRects against their sheets; row 138 is an all-zero rect.
TEST(SpriteRects, RowsFollowTheirSheets) {
    const auto r = InitialSpriteRects();
    struct Case {
        int row;
        gfx::Rect want;
    };
    for (const Case c :
         {Case{4, {0, 0, 159, 479}}, Case{10, {204, 12, 228, 36}}, Case{11, {0, 0, 47, 47}},
          Case{25, {96, 192, 143, 239}}, Case{75, {288, 0, 320, 32}},
          Case{95, {288, 224, 320, 256}}, Case{103, {448, 0, 512, 64}}, Case{112, {0, 0, 511, 31}},
          Case{137, {44, 302, 62, 346}}, Case{138, {0, 0, 0, 0}}}) {
        EXPECT_EQ(r[c.row].left, c.want.left) << c.row;
        EXPECT_EQ(r[c.row].top, c.want.top) << c.row;
        EXPECT_EQ(r[c.row].right, c.want.right) << c.row;
        EXPECT_EQ(r[c.row].bottom, c.want.bottom) << c.row;
    }
}

}  // namespace
}  // namespace telvo
