// The engine's graphics and timer services: render checks on the software device.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine_harness.h"
#include "platform/gfx/device.h"
#include "platform/message_box.h"
#include "platform/text/encoding.h"

namespace quorvane {
namespace {

namespace gfx = platform::gfx;
using Picture = platform::HeadlessHost::CapturedFrame;

// Colours in the 0xAARRGGBB form used by WriteBmp and the captured frames.
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// Drops alpha so that checks compare only the colour.
std::uint32_t Rgb(std::uint32_t pixel) {
    return pixel & 0xFFFFFFu;
}

// SetUp does not call Init, so tests that build their own engine can do so; both pictures are 32 x
// 32.
class Engine : public testing::EngineHarness {
  protected:
    void SetUp() override {
        EngineHarness::SetUp();
        testing::WriteBmp("white.bmp", 32, 32, [](int, int) { return kWhite; });
        // Left half red, right half blue: shows which way a turn went.
        testing::WriteBmp("halves.bmp", 32, 32, [](int x, int) { return x < 16 ? kRed : kBlue; });
    }
    // This leaves the log closed, so any later logging needs OpenLog again.
    std::string LogText() {
        CloseLog();
        return ReadFile("Log.txt");
    }
};

// The product is scaled by 255, rounded to nearest and clamped to 0..255. For example, 0.3 gives
// 76.5, which rounds to 77; 0.5 gives 127.5, which rounds to 128; 0.999 gives 254.7, which rounds
// to 255; 1.5 clamps to 255; and -0.2 clamps to 0.
TEST_F(Engine, TintBytesFromSinglePrecisionProducts) {
    struct Case {
        float product;
        int byte;
    };
    const Case cases[] = {{0.6f * 0.5f, 77}, {1.0f, 255}, {1.5f, 255}, {0.0f, 0},
                          {-0.2f, 0},        {0.5f, 128}, {0.001f, 0}, {0.999f, 255}};
    for (const Case& c : cases) {
        EXPECT_EQ(TintByte(c.product), c.byte) << c.product;
    }
}

// The cases show a drawn x from -32 to 680 and y from -32 to 679. The -33 sprites would still
// cover their probe, so they are refused by the test itself, not cropped away.
TEST_F(Engine, ClipTestLetsXReach680ButNotY) {
    Init();
    const int white = engine->LoadTexture("white.bmp");
    ASSERT_EQ(white, 0);
    // Negative scales fold each sprite back onto the screen, so a drawn one always shows.
    struct Case {
        int x, y;
        float sx, sy;
        int probe_x, probe_y;
        bool drawn;
    };
    // For example, at x = 680 with scale -2 the sprite spans 616..680 and covers probe x 630; at y
    // = 679 with scale -8 it spans 423..679 and covers probe y 470.
    const Case cases[] = {
        {-33, 100, 2, 1, 10, 110, false},  {-32, 100, 2, 1, 10, 110, true},
        {100, -33, 1, 2, 110, 10, false},  {100, -32, 1, 2, 110, 10, true},
        {680, 100, -2, 1, 630, 110, true}, {681, 100, -2, 1, 630, 110, false},
        {100, 679, 1, -8, 110, 470, true}, {100, 680, 1, -8, 110, 470, false},
    };
    for (const Case& c : cases) {
        const Picture f = Frame(
            [&](GameEngine& e) { e.DrawSprite(c.x, c.y, 0, 0, 32, 32, c.sx, c.sy, 0, white); });
        EXPECT_EQ(Rgb(f.Pixel(c.probe_x, c.probe_y)), c.drawn ? 0xFFFFFFu : 0u)
            << "at " << c.x << ", " << c.y;
    }
}

// A texture alpha of 0.6 times a global alpha of 0.5 gives 0.3, which is byte 77. White at that
// alpha over black is 77 (0x4D) in each channel.
TEST_F(Engine, TextureAndGlobalTintsMultiply) {
    Init();
    const int white = engine->LoadTexture("white.bmp");
    engine->SetTextureTint(white, 1, 1, 1, 0.6f);
    engine->SetGlobalTint(1, 1, 1, 0.5f);
    Picture f = Frame([&](GameEngine& e) { e.DrawSprite(100, 100, 0, 0, 0, 0, 1, 1, 0, white); });
    EXPECT_EQ(Rgb(f.Pixel(110, 110)), 0x4D4D4Du);  // alpha 77 of white over black
    // Each channel is clamped on its own: red 2.0 gives 255, green -1 gives 0, and blue 1 gives
    // 255, so the result is magenta.
    engine->SetTextureTint(white, 2.0f, -1.0f, 1, 1);
    engine->SetGlobalTint(1, 1, 1, 1);
    f = Frame([&](GameEngine& e) { e.DrawSprite(100, 100, 0, 0, 0, 0, 1, 1, 0, white); });
    EXPECT_EQ(Rgb(f.Pixel(110, 110)), 0xFF00FFu);  // above 1 gives 255, below 0 gives 0
}

// Angles are in degrees, and positive turns clockwise. 450 and -270 both equal 90 modulo 360, so
// they produce the same picture; -90 turns the other way and puts the blue half on top.
TEST_F(Engine, AnglesTurnClockwiseAndKeepTheirSign) {
    Init();
    const int halves = engine->LoadTexture("halves.bmp");
    auto draw = [&](int angle) {
        return Frame(
            [&](GameEngine& e) { e.DrawSprite(200, 200, 0, 0, 0, 0, 1, 1, angle, halves); });
    };
    const Picture upright = draw(0);
    const Picture quarter = draw(90);
    EXPECT_EQ(upright.Pixel(205, 216), kRed);
    EXPECT_EQ(quarter.Pixel(216, 205), kRed);  // red half on top after a clockwise turn
    EXPECT_EQ(quarter.Pixel(216, 226), kBlue);
    EXPECT_EQ(draw(450).pixels, quarter.pixels);
    EXPECT_EQ(draw(-270).pixels, quarter.pixels);
    const Picture back = draw(-90);
    EXPECT_EQ(back.Pixel(216, 205), kBlue);
    EXPECT_EQ(back.Pixel(216, 226), kRed);
}

// At half scale the 32-pixel tile is 16 pixels. With its centre at (8, 8), the 90-degree turn
// leaves it on the 16 x 16 cell at (160, 96). The scan reaches 6 pixels past the cell on every
// side and finds exactly 256 lit pixels.
TEST_F(Engine, AHalfScaleTileTurnedAboutItsCentreCoversExactlyItsCell) {
    Init();
    const int white = engine->LoadTexture("white.bmp");
    engine->SetTextureCentre(white, 1, 8, 8);
    const Picture f =
        Frame([&](GameEngine& e) { e.DrawSprite(160, 96, 0, 0, 32, 32, 0.5f, 0.5f, 90, white); });
    int covered = 0;
    for (int y = 90; y < 118; ++y) {
        for (int x = 154; x < 182; ++x) {
            const bool inside = x >= 160 && x < 176 && y >= 96 && y < 112;
            const bool lit = Rgb(f.Pixel(x, y)) != 0;
            EXPECT_EQ(lit, inside) << x << ", " << y;
            covered += lit;
        }
    }
    EXPECT_EQ(covered, 256);
}

TEST_F(Engine, ZeroSizesTakeTheRestOfTheTexture) {
    Init();
    const int white = engine->LoadTexture("white.bmp");
    struct Case {
        int height, width;
        int last_x, last_y;  // last lit pixel along the row and column through (50, 50)
    };
    // The source starts at (8, 8). A size of 0 takes the remaining 24 pixels, so 50..73 are lit.
    // Height comes before width, so height 4 ends at 53 and width 2 ends at 51.
    const Case cases[] = {{0, 0, 73, 73}, {4, 0, 73, 53}, {0, 2, 51, 73}, {4, 2, 51, 53}};
    for (const Case& c : cases) {
        const Picture f = Frame(
            [&](GameEngine& e) { e.DrawSprite(50, 50, 8, 8, c.height, c.width, 1, 1, 0, white); });
        EXPECT_NE(Rgb(f.Pixel(c.last_x, 50)), 0u) << c.height << "x" << c.width;
        EXPECT_EQ(Rgb(f.Pixel(c.last_x + 1, 50)), 0u) << c.height << "x" << c.width;
        EXPECT_NE(Rgb(f.Pixel(50, c.last_y)), 0u) << c.height << "x" << c.width;
        EXPECT_EQ(Rgb(f.Pixel(50, c.last_y + 1)), 0u) << c.height << "x" << c.width;
    }
}

TEST_F(Engine, AFailedLoadKeepsItsPlaceAndDrawsNothing) {
    Init();
    EXPECT_EQ(engine->LoadTexture("image\\missing.png"), -1);
    // The failed load keeps index 0, so the next load returns 1.
    EXPECT_EQ(engine->LoadTexture("white.bmp"), 1);
    const auto boxes = host.MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "image\\missing.pngの読み込みに失敗しました");
    EXPECT_EQ(boxes[0].caption, "error");
    // Handles of failed loads and outside the list are ignored everywhere.
    for (int handle : {-1, 0, 2, 99}) {
        engine->SetTextureCentre(handle, 1, 8, 8);
        engine->SetTextureTint(handle, 0, 0, 0, 0);
        const Picture f = Frame([&](GameEngine& e) {
            e.DrawSprite(0, 0, 0, 0, 0, 0, 20, 15, 0, handle);
            e.DrawQuad(0, 0, 480, 640, handle);
        });
        EXPECT_EQ(std::count(f.pixels.begin(), f.pixels.end(), 0xFF000000u), 640 * 480) << handle;
    }
    const std::string log = LogText();
    EXPECT_NE(
        log.find(platform::text::Utf8ToCp932("image\\missing.pngを画像として読み込みます \n"
                                             "image\\missing.pngの読み込みに失敗しました \n")),
        std::string::npos);
}

// Each extra true field in the faults moves start-up to the next device kind. When all of them
// fail the result is -1 with a box, and the first field on its own fails Direct3D creation.
TEST_F(Engine, DeviceFaultsChooseTheNextKindOrFail) {
    struct Case {
        const char* name;
        gfx::DeviceFaults faults;
        int result;
        const char* log_line;
        const char* box;
    };
    const Case cases[] = {
        {"hardware", {}, 0, "T&L HALで起動します", nullptr},
        {"software", {false, false, true}, 0, "HALで起動します", nullptr},
        {"reference", {false, false, true, true}, 0, "REFで起動します", nullptr},
        {"none",
         {false, false, true, true, true},
         -1,
         "デバイスの作成に失敗しました",
         "Direct3D の初期化に失敗しました。"},
        {"no Direct3D",
         {true},
         -1,
         "Direct3D の作成に失敗しました",
         "Direct3D の作成に失敗しました。"},
    };
    for (const Case& c : cases) {
        LaunchSettings log_on;
        log_on.LOG = 1;
        // Reopened because LogText closed the log in the previous case.
        OpenLog(log_on);
        // The host keeps every box ever shown, so each case counts only the boxes added since it
        // began.
        const std::size_t boxes_before = host.MessageBoxesShown().size();
        gfx::SetDeviceFaults(c.faults);
        GameEngine e;
        EXPECT_EQ(e.InitDirect3D(window, 0, 640, 480, LaunchSettings{}), c.result) << c.name;
        gfx::SetDeviceFaults({});
        const std::string log = LogText();
        EXPECT_NE(log.find(platform::text::Utf8ToCp932(std::string(c.log_line) + " \n")),
                  std::string::npos)
            << c.name;
        const auto boxes = host.MessageBoxesShown();
        if (c.box == nullptr) {
            EXPECT_EQ(boxes.size(), boxes_before) << c.name;
            EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 4) << c.name;  // one kind only
        } else {
            ASSERT_EQ(boxes.size(), boxes_before + 1) << c.name;
            EXPECT_EQ(boxes.back().text, c.box);
            EXPECT_EQ(boxes.back().type, platform::kMbOk | platform::kMbIconError);
            // Without a device every service is harmless.
            EXPECT_EQ(e.LoadTexture("white.bmp"), -1);
            EXPECT_EQ(e.DrawSprite(0, 0, 0, 0, 0, 0, 1, 1, 0, 0), 0);
            EXPECT_EQ(e.DrawText("x", 0, 0), 0);
            EXPECT_EQ(e.Clear(), -1);
            EXPECT_EQ(e.EndScene(), -1);
        }
    }
}

// The present after the injected loss fails and the device is reset. Only the frame before the
// loss and the one from Frame reach the host, so the count rises by 2, and a texture loaded after
// the reset still draws.
TEST_F(Engine, ALostDeviceCostsOneFrame) {
    Init();
    const std::uint64_t before = host.FrameCount();
    engine->BeginScene();
    engine->EndScene();
    engine->Device()->InjectLost();
    engine->BeginScene();
    engine->EndScene();  // present fails: reset, frame lost
    EXPECT_EQ(engine->Device()->TestCooperativeLevel(), gfx::kOk);
    const int white = engine->LoadTexture("white.bmp");
    const Picture f =
        Frame([&](GameEngine& e) { e.DrawSprite(10, 10, 0, 0, 0, 0, 1, 1, 0, white); });
    EXPECT_EQ(host.FrameCount(), before + 2);
    EXPECT_EQ(Rgb(f.Pixel(20, 20)), 0xFFFFFFu);
}

TEST_F(Engine, TextStartsAtItsPointInBothFacesWithoutClipping) {
    Init();
    struct Case {
        const char* face;
        int height;
        int x, y;
    };
    const Case cases[] = {{"ＭＳ Ｐゴシック", 14, 40, 30}, {nullptr, 24, 300, 200}};
    // The named face is used at height 14 and the default face (null) at 24.
    for (const Case& c : cases) {
        ASSERT_EQ(engine->SetFont(c.face, c.height), 0);
        engine->SetTextColour(255, 255, 0, 255);
        const Picture f =
            Frame([&](GameEngine& e) { e.DrawText("ベスト\tタイム\n2行目", c.x, c.y); });
        // Finds the bounding box of the lit pixels across the whole frame.
        int left = 640, top = 480, right = 0, bottom = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                if (Rgb(f.Pixel(x, y)) != 0) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
            }
        }
        EXPECT_GE(left, c.x) << c.height;
        EXPECT_LE(left, c.x + 3) << c.height;
        EXPECT_GE(top, c.y) << c.height;
        EXPECT_LE(top, c.y + c.height / 2) << c.height;
        // Two lines, and the tab opened a gap: wider than the six characters alone.
        EXPECT_GT(bottom - top, c.height) << c.height;
        EXPECT_LT(bottom - top, 3 * c.height) << c.height;
        // For height 24 the text must be wider than 108 pixels, which six characters alone would
        // not reach without the tab's gap.
        EXPECT_GT(right - left, 6 * c.height * 3 / 4) << c.height;
    }
}

// The clock is 32-bit milliseconds: 0xFFFFFF00 + 512 wraps to 0x100, and the wrapped difference is
// still 512 ms, which is 0.512 s. The same stopwatch is restarted for every case.
TEST_F(Engine, StopwatchDifferenceIsSignedAcrossTheClockWrap) {
    struct Case {
        std::uint32_t start;
        std::uint32_t advance;
        double seconds;
    };
    const Case cases[] = {{0xFFFFFF00u, 512, 0.512}, {1000, 2500, 2.5}, {0, 0, 0.0}};
    GameEngine e;
    for (const Case& c : cases) {
        host.SetTime(c.start);
        e.StartStopWatch();
        host.AdvanceTime(c.advance);
        EXPECT_DOUBLE_EQ(e.GetElapsedSeconds(), c.seconds) << c.start;
    }
    host.SetTime(5000);
    e.StartStopWatch();
    host.SetTime(4000);  // a start in the "future" reads negative, never 4 million seconds
    // Now minus start is -1000 ms, read as a signed value, which gives -1.0 s.
    EXPECT_DOUBLE_EQ(e.GetElapsedSeconds(), -1.0);
}

}  // namespace
}  // namespace quorvane
