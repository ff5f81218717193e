// What the frame draws, with a solid colour per texture slot: digit groups and their slots,
// the result groups, empty slots, the frame after a lost device, and device creation failures.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>

#include "device_setup.h"
#include "globals.h"
#include "platform/gfx/texture_loader.h"
#include "platform/headless_host.h"
#include "platform/message_box.h"
#include "program_harness.h"
#include "run_frame.h"
#include "texture_table.h"
#include "win_main.h"

namespace tavulora {
namespace {

namespace gfx = platform::gfx;

// Gives each slot its own RGB colour, so a sampled pixel tells which slot's texture drew it: red
// is slot*10+5, green 250-slot*9 and blue slot*37 mod 256, so slot 0 is 0x05FA00 and slot 1 is
// 0x0FF125.
constexpr std::uint32_t SlotColour(int slot) {
    return (static_cast<std::uint32_t>(slot * 10 + 5) << 16) |
           (static_cast<std::uint32_t>(250 - slot * 9) << 8) |
           static_cast<std::uint32_t>((slot * 37) % 256);
}

class RenderTest : public ::testing::Test {
  protected:
    // Each test starts with no injected device faults, a fresh headless host made current and an
    // open display. Every filled slot gets a 4x4 texture of one opaque colour, and the globals
    // place the catcher at (32, 430) on stage 1 with every cat parked far above the screen.
    void SetUp() override {
        gfx::SetDeviceFaults({});
        host_ = std::make_unique<platform::HeadlessHost>();
        platform::SetCurrentHost(host_.get());
        ASSERT_TRUE(OpenGameDisplay(platform::ProgramInstance(), MainWindowProc, display_))
            << "the device takes R5G6B5 with D16";
        device_ = display_.device;
        for (int slot = 0; slot < kSlotCount; ++slot) {
            if (slot == 18 || slot == 19) {
                continue;
            }
            gfx::Texture* texture = nullptr;
            // The lost-device test relies on these managed textures still drawing after the device
            // is reset, without being created again.
            ASSERT_TRUE(gfx::Succeeded(device_->CreateTexture(4, 4, 1, 0, gfx::Format::A8R8G8B8,
                                                              gfx::kPoolManaged, &texture)));
            // All 16 pixels of the 4x4 texture get the slot colour with full alpha, so Pixel,
            // which drops the alpha byte, reads back exactly SlotColour.
            std::fill(texture->Pixels(), texture->Pixels() + 16, 0xFF000000u | SlotColour(slot));
            textures_.slots[static_cast<std::size_t>(slot)] = texture;
        }
        g_.cats_placed = 1;
        g_.catcher_ready = 1;
        g_.catcher = {32, 430};
        g_.stage = 1;
        // A y of -5000 keeps every cat off screen, so no cat covers a sampled pixel.
        for (Cat& cat : g_.cats) {
            cat = {0, -5000, 0};
        }
    }
    // Textures are released before the display closes, and the current host is cleared before
    // host_ is destroyed along with the fixture.
    void TearDown() override {
        ReleaseTextures(textures_);
        CloseGameDisplay(display_);
        platform::SetCurrentHost(nullptr);
    }

    // The slot must hold a texture; it is released and set to null so that RunFrame sees the slot
    // as empty.
    void Empty(int slot) {
        textures_.slots[static_cast<std::size_t>(slot)]->Release();
        textures_.slots[static_cast<std::size_t>(slot)] = nullptr;
    }
    void Frame() { RunFrame(device_, textures_, &display_.params, display_.window, g_); }
    // The pitch counts pixels, not bytes, since it indexes the pixel array directly; the alpha
    // byte is masked off so the result compares with SlotColour.
    std::uint32_t Pixel(int x, int y) const {
        const platform::FrameView frame = device_->BackBuffer();
        return frame.pixels[y * frame.pitch + x] & 0xFFFFFFu;
    }
    // The centre of digit k of a group at (x, y).
    std::uint32_t DigitPixel(int x, int y, int k) const {
        // Cell k starts 64*(k+1) pixels right of the group, which leaves the first 64 pixels for
        // the label: for a group at (0, 0), digit 0 is sampled at (96, 16) and the label at (32,
        // 16).
        return Pixel(x + 64 * (k + 1) + 32, y + 16);
    }

    std::unique_ptr<platform::HeadlessHost> host_;
    GameDisplay display_;
    gfx::Device* device_ = nullptr;
    TextureTable textures_;
    Globals g_;
};

TEST_F(RenderTest, PlayDigitGroupsPickSlotFivePlusDigitAndTheZeroForAnythingElse) {
    g_.game_state = kPlay;
    g_.play_mode = 2;
    g_.miss_gauge = 300;
    g_.score = 1234509;       // leading digit 12
    g_.stage_base = 2000000;  // no clear
    g_.timed_clock = -2999;   // -3000 after the step: tens digit -5; ten cats add 100 to the gauge
    g_.second_tick = 1000;
    Frame();
    // The leading value 12 is not a single digit, so its cell shows slot 5 like a zero; the other
    // five cells show 3, 4, 5, 0 and 9 at slot 5 plus the digit.
    const std::array<int, 6> score_slots = {5, 5 + 3, 5 + 4, 5 + 5, 5 + 0, 5 + 9};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(DigitPixel(0, 0, k), SlotColour(score_slots[k])) << "score digit " << k;
    }
    // The clock group sits at (0, 60), and its cell 1 holds the negative tens digit.
    EXPECT_EQ(DigitPixel(0, 60, 1), SlotColour(kSlotDigit0)) << "a negative digit shows 0";
    EXPECT_EQ(Pixel(32, 16), SlotColour(kSlotScoreLabel));
    // Down the column x = 600, the gauge shows at 460 and 300, the marker at 400 over it, and the
    // kSlotGame picture at 200, above the top of the gauge.
    EXPECT_EQ(Pixel(600, 460), SlotColour(kSlotGauge));
    EXPECT_EQ(Pixel(600, 400), SlotColour(kSlotMarker)) << "marker over the gauge at 346..410";
    EXPECT_EQ(Pixel(600, 300), SlotColour(kSlotGauge));
    EXPECT_EQ(Pixel(600, 200), SlotColour(kSlotGame));
    EXPECT_EQ(Pixel(32 + 64, 435), SlotColour(kSlotCatcher));
}

// Each digit array holds one non-zero digit in its own place, so each sample names its group. On
// the clear screen: base (1) at (150, 150), bonus (2) at (341, 230), stage (5) at (278, 198),
// score (3) at (150, 290). On the failed screen: (180, 220), (354, 180), (318, 140) and (170,
// 360).
TEST_F(RenderTest, ResultGroupsOfTheClearAndFailedScreens) {
    g_.score_digits = {0, 0, 0, 0, 0, 3};
    g_.base_digits = {0, 0, 0, 0, 0, 1};
    g_.bonus_digits = {0, 0, 2};
    g_.stage_digits = {0, 5, 0, 0};

    g_.game_state = kStageClear;
    // At countdown 50 the clear banner covers the centre and no score group is drawn yet.
    g_.clear_countdown = 50;
    Frame();
    EXPECT_EQ(Pixel(320, 240), SlotColour(kSlotClear));
    EXPECT_EQ(DigitPixel(150, 290, 5), SlotColour(kSlotGame)) << "the score waits off screen";

    // From countdown 3 onward, the result panel takes the banner's place.
    g_.clear_countdown = 3;
    Frame();
    EXPECT_EQ(Pixel(100, 200), SlotColour(kSlotResult));
    EXPECT_EQ(DigitPixel(150, 150, 5), SlotColour(5 + 1));
    EXPECT_EQ(DigitPixel(341, 230, 2), SlotColour(5 + 2));
    EXPECT_EQ(DigitPixel(278, 198, 1), SlotColour(5 + 5));
    EXPECT_EQ(DigitPixel(150, 290, 5), SlotColour(5 + 3));

    g_.game_state = kFailed;
    // A countdown of -1 means the failed banner has finished, so the over screen shows; choice 1
    // is the cursor position checked at (450, 400).
    g_.fail_countdown = -1;
    g_.fail_choice = 1;
    Frame();
    EXPECT_EQ(Pixel(10, 10), SlotColour(kSlotOver));
    EXPECT_EQ(DigitPixel(180, 220, 5), SlotColour(5 + 1));
    EXPECT_EQ(DigitPixel(354, 180, 2), SlotColour(5 + 2));
    EXPECT_EQ(DigitPixel(318, 140, 1), SlotColour(5 + 5));
    EXPECT_EQ(DigitPixel(170, 360, 5), SlotColour(5 + 3));
    EXPECT_EQ(Pixel(450, 400), SlotColour(kSlotMarker)) << "the choice cursor on RETRY";
}

// An empty slot is skipped instead of drawn, so its area stays black. Emptying the marker blanks
// the cursor at (133, 228) the same way.
TEST_F(RenderTest, EmptySlotsDrawNothing) {
    Empty(kSlotOpening);
    g_.game_state = kMenu;
    Frame();
    EXPECT_EQ(Pixel(400, 400), 0x000000u) << "no white box where the title would be";
    EXPECT_EQ(Pixel(101 + 32, 196 + 32), SlotColour(kSlotMarker));
    Empty(kSlotMarker);
    Frame();
    EXPECT_EQ(Pixel(101 + 32, 196 + 32), 0x000000u);
}

// The frame whose present fails resets the device. The frame after it must draw the title and the
// marker again, and it finds alpha blending switched back on.
TEST_F(RenderTest, AFrameAfterALostDeviceDrawsAgain) {
    g_.game_state = kMenu;
    Frame();
    ASSERT_EQ(Pixel(400, 400), SlotColour(kSlotOpening));
    device_->InjectLost();
    Frame();  // the present fails; the device is reset
    EXPECT_EQ(device_->TestCooperativeLevel(), gfx::kOk);
    Frame();
    EXPECT_EQ(Pixel(400, 400), SlotColour(kSlotOpening));
    EXPECT_EQ(Pixel(101 + 32, 196 + 32), SlotColour(kSlotMarker));
    std::uint32_t blending = 0;
    device_->GetRenderState(gfx::RenderState::AlphaBlendEnable, &blending);
    EXPECT_EQ(blending, 1u);
}

// There are five fault flags per case. Only when the last three are all set does the error box
// appear; the run then ends before its first frame and nothing is presented. If any of those three
// succeeds, all 3 requested frames run with no message.
TEST(DeviceCreation, FailedInittingOnlyWhenAllThreeDevicesFail) {
    struct Case {
        gfx::DeviceFaults faults;
        bool message;
    };
    const Case cases[] = {
        {{false, false, true, true, true}, true},
        {{false, false, true, true, false}, false},
        {{false, false, true, false, true}, false},
    };
    for (const Case& c : cases) {
        // A fresh run per case keeps the message boxes and frame count to that case alone.
        testing::ProgramRun run;
        gfx::SetDeviceFaults(c.faults);
        const int frames = run.Run(3);
        const auto boxes = run.Host().MessageBoxesShown();
        if (c.message) {
            EXPECT_EQ(frames, 0);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, "Failed Initting");
            EXPECT_EQ(boxes[0].caption, "Error");
            EXPECT_EQ(boxes[0].type, platform::kMbOk);
            EXPECT_EQ(run.Host().FrameCount(), 0u);
        } else {
            EXPECT_EQ(frames, 3);
            EXPECT_TRUE(boxes.empty());
        }
        // Faults are cleared after each case, so the next case and later tests create devices
        // normally.
        gfx::SetDeviceFaults({});
    }
}

// Run from an empty directory, no picture file can be found. All 30 frames, including the play
// screen forced at frame 10, must still be presented, and every pixel of the last one must be
// black.
TEST(MissingPictures, TheProgramRunsWithBlackFrames) {
    namespace fs = std::filesystem;
    const fs::path old = fs::current_path();
    const fs::path empty = old / "no_pictures";
    fs::create_directories(empty);
    fs::current_path(empty);
    testing::ProgramRun run;
    run.Run(30, [&](Globals& g, int frame) {
        if (frame == 10) {
            g.game_state = kPlay;
            g.miss_gauge = 240;
        }
        return true;
    });
    // The old directory is restored before the checks, so later tests run where they started.
    fs::current_path(old);
    const auto frame = run.Host().LastFrame();
    int lit = 0;
    for (std::uint32_t p : frame.pixels) {
        lit += (p & 0xFFFFFFu) != 0 ? 1 : 0;
    }
    EXPECT_EQ(lit, 0);
    EXPECT_EQ(run.Host().FrameCount(), 30u);
}

}  // namespace
}  // namespace tavulora
