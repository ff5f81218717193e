// Play frames drawn by the software device, with flat test pictures: what lies over what.
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless_host.h"
#include "platform/image/image.h"
#include "platform/window.h"
#include "play_fixture.h"
#include "play_scene.h"
#include "program_harness.h"

namespace telvo {
namespace {

namespace image = platform::image;
using testing::PutBullet;

constexpr std::uint32_t kBulletRed = 0x80FF0000;  // half transparent
constexpr std::uint32_t kSparkGreen = 0xFF00FF00;
constexpr std::uint32_t kBlastBlue = 0xFF0000FF;
constexpr std::uint32_t kPanelTeal = 0xFF008080;
constexpr std::uint32_t kIconWhite = 0xFFFFFFFF;
constexpr std::uint32_t kPlayerYellow = 0xFFFFFF00;
constexpr std::uint32_t kEnemyPurple = 0xFF8000FF;
constexpr std::uint32_t kBannerOrange = 0xFFFF8000;
constexpr std::uint32_t kGroundBlack = 0xFF000000;  // the tiles cover the field

void WriteFlat(const std::string& file, int width, int height, std::uint32_t argb) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), argb);
    const image::PixelsView view{pixels.data(), width, height, width};
    std::vector<std::uint8_t> bytes;
    const bool dds = file.ends_with(".dds");
    ASSERT_TRUE(dds ? image::EncodeDds(view, image::DdsFormat::A8R8G8B8, &bytes)
                    : image::EncodeBmp(view, 24, &bytes));
    ASSERT_TRUE(image::WriteFileBytes(file, bytes));
}

class PlayRenderTest : public ::testing::Test {
  protected:
    // A directory per test: ctest runs the tests of this file side by side.
    PlayRenderTest()
        : scratch_(std::string("play_render_") +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                   {"blackout.dds"}) {
        platform::SetCurrentHost(&host_);
        WriteFlat("shooting_bullet1.dds", 512, 64, kBulletRed);
        WriteFlat("anm01.dds", 512, 256, kSparkGreen);
        WriteFlat("anm02.dds", 512, 128, kBlastBlue);
        WriteFlat("statusbar.bmp", 160, 480, kPanelTeal);
        WriteFlat("life_bomb.bmp", 64, 32, kIconWhite);
        WriteFlat("shooting_player.dds", 256, 256, kPlayerYellow);
        WriteFlat("shooting_enemy.dds", 512, 512, kEnemyPurple);
        WriteFlat("challenger.dds", 512, 448, kBannerOrange);
        WriteFlat("shooting_mapset.bmp", 240, 48, kGroundBlack);
        platform::WindowClass wc;
        wc.procedure = platform::DefWindowProc;
        wc.class_name = "TelvoPlayRender";
        platform::RegisterClassEx(wc);
        window_ = platform::CreateWindowEx(0, "TelvoPlayRender", "Telvo",
                                           platform::kWsVisible | platform::kWsSysMenu, 0, 0, 646,
                                           512, nullptr, nullptr);
        run_ = testing::NewPlayRun(kZozi);
        run_->tables.player.x = 60.0f;  // out of the way
        run_->tables.player.y = 420.0f;
    }
    ~PlayRenderTest() override {
        run_->graphics.Release();
        platform::DestroyWindow(window_);
        platform::UnregisterClass("TelvoPlayRender");
        platform::SetCurrentHost(nullptr);
    }
    void SetUp() override { ASSERT_TRUE(run_->graphics.CreateDeviceAndAssets(window_)); }

    // One Play frame on a black screen.
    void Frame() {
        gfx::Device* device = run_->graphics.Device();
        device->Clear(0, nullptr, gfx::kClearTarget, 0xFF000000, 0, 0);
        device->BeginScene();
        RunPlayScene(*run_);
        device->EndScene();
    }
    std::uint32_t Pixel(int x, int y) {
        const platform::FrameView frame = run_->graphics.Device()->BackBuffer();
        return frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.pitch) +
                            static_cast<std::size_t>(x)] &
               0xFFFFFF;
    }

    platform::HeadlessHost host_;
    testing::ScratchDir scratch_;
    platform::WindowHandle window_ = nullptr;
    std::unique_ptr<RunState> run_;
};

int Red(std::uint32_t c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
int Blue(std::uint32_t c) {
    return static_cast<int>(c & 0xFF);
}

// Explosions and sparks end their own batch inside the open bullet batch: they lie beneath the
// bullets and shots of the frame, which still blend by their alpha afterwards.
TEST_F(PlayRenderTest, ExplosionsAndSparksLieBeneathTheFramesBullets) {
    RunTables& t = run_->tables;
    // The bullet comes first in pass order, the explosion after it, on the same spot.
    PutBullet(t, 0, 0, 1, 198, 200, 0.0f);  // drawn at (194, 194) after its move
    PutBullet(t, 5, 0, 100, 200, 200, 0.0f);
    PutBullet(t, 0, 1, 1, 98, 100, 0.0f);  // a bullet on its own
    // A shot, then a spark on the same spot in a later ring slot.
    t.shots.type[0] = 15;
    t.shots.angle[0] = 90;  // moving down, 12 px every second frame
    t.shots.x[0] = 300;
    t.shots.y[0] = 290;
    t.shots.type[1] = 100;
    t.shots.x[1] = 306;
    t.shots.y[1] = 320;
    Frame();
    const std::uint32_t bullet_over_blast = Pixel(200, 200);
    EXPECT_NEAR(Red(bullet_over_blast), 128, 3);
    EXPECT_NEAR(Blue(bullet_over_blast), 127, 3);
    EXPECT_EQ(Pixel(225, 225) & 0xFF, 0xFFu);  // the explosion alone (64 x 64 from 168)
    const std::uint32_t shot_over_spark = Pixel(300, 307);
    EXPECT_NEAR(Red(shot_over_spark), 128, 3);
    EXPECT_NEAR(static_cast<int>((shot_over_spark >> 8) & 0xFF), 127, 3);
    EXPECT_EQ(Pixel(310, 312), 0x00FF00u);      // the spark alone
    EXPECT_NEAR(Red(Pixel(100, 100)), 128, 3);  // the bullet alone, blended over black
    EXPECT_EQ(Pixel(100, 100) & 0xFFFF, 0u);
}

// The panel is drawn last: whatever strays past x 480 is hidden; the bomb's cover lies under it.
TEST_F(PlayRenderTest, PanelCoversTheRightAndTheBombCoversTheField) {
    RunTables& t = run_->tables;
    PutBullet(t, 0, 0, 3, 600, 200, 90.0f);
    t.shots.type[0] = 24;
    t.shots.angle[0] = 270;
    t.shots.x[0] = 490;
    t.shots.y[0] = 300;
    t.player.lives = 2;
    t.player.bombs = 2;
    Frame();
    EXPECT_EQ(Pixel(600, 200), kPanelTeal & 0xFFFFFF);
    EXPECT_EQ(Pixel(490, 290), kPanelTeal & 0xFFFFFF);
    EXPECT_EQ(Pixel(638, 478), kPanelTeal & 0xFFFFFF);
    EXPECT_EQ(Pixel(639, 100), 0u);  // 159 columns drawn
    EXPECT_EQ(Pixel(480, 200), kPanelTeal & 0xFFFFFF);
    // Two life icons and two bomb icons.
    EXPECT_EQ(Pixel(510, 50), 0xFFFFFFu);
    EXPECT_EQ(Pixel(550, 50), 0xFFFFFFu);
    EXPECT_EQ(Pixel(590, 50), kPanelTeal & 0xFFFFFF);
    EXPECT_EQ(Pixel(550, 90), 0xFFFFFFu);
    EXPECT_EQ(Pixel(590, 90), kPanelTeal & 0xFFFFFF);
    // The player sprite, centred on (60, 420).
    EXPECT_EQ(Pixel(60, 420), kPlayerYellow & 0xFFFFFF);

    PutBullet(t, 1, 0, 1, 200, 200, 0.0f);
    run_->latch.Set(kLatchX, kLatchPressed);
    Frame();
    EXPECT_EQ(Pixel(60, 420), 0u);  // under the cover
    EXPECT_EQ(Pixel(200, 200), 0u);
    EXPECT_EQ(Pixel(479, 479), 0u);
    EXPECT_EQ(Pixel(520, 300), kPanelTeal & 0xFFFFFF);  // the panel over the cover
    EXPECT_EQ(Pixel(510, 90), 0xFFFFFFu);               // one bomb left
    EXPECT_EQ(Pixel(550, 90), kPanelTeal & 0xFFFFFF);
    EXPECT_EQ(t.enemy_bullets->type[1][0], 0);
}

// The boss warning banner ends its own batch inside the open enemy batch: enemies lie over it.
TEST_F(PlayRenderTest, BannerLiesBeneathTheEnemies) {
    RunTables& t = run_->tables;
    t.player.stage = 1;
    t.player.stage_frame = 1959;  // the banner's first frame comes next
    testing::PutEnemy(t, 0, 1, 25, 200, 70);
    t.enemies.age[0] = 101;  // holding still, not firing this frame
    Frame();
    EXPECT_EQ(run_->sounds.Starts(SoundId::Boss), 1);
    EXPECT_EQ(Pixel(200, 65), kEnemyPurple & 0xFFFFFF);   // the enemy over the banner
    EXPECT_EQ(Pixel(300, 65), kBannerOrange & 0xFFFFFF);  // the banner alone
    EXPECT_EQ(Pixel(300, 80), kGroundBlack & 0xFFFFFF);   // half scale: 16 rows from y 60
    EXPECT_EQ(Pixel(400, 200), kGroundBlack & 0xFFFFFF);
}

TEST_F(PlayRenderTest, PlayerBlinksAfterAHit) {
    RunTables& t = run_->tables;
    struct Case {
        std::int32_t counter_after;  // the count the sprite is drawn with next frame
        bool shown;
    };
    t.invulnerability = 2;
    for (const Case c : {Case{3, false}, Case{4, true}, Case{5, false}, Case{59, false}}) {
        t.invulnerability = c.counter_after;
        Frame();  // drawn with this count, then counted on
        EXPECT_EQ(Pixel(60, 420), c.shown ? kPlayerYellow & 0xFFFFFF : 0u) << c.counter_after;
    }
    t.invulnerability = 0;
    Frame();
    EXPECT_EQ(Pixel(60, 420), kPlayerYellow & 0xFFFFFF);
}

}  // namespace
}  // namespace telvo
