// The player magnet's relative steering, the panel's picture digits, the title menu's flip and
// chooser, and the opening's wait.
#include <gtest/gtest.h>

#include <string>

#include "engine_harness.h"
#include "opening_screen.h"
#include "platform/keys.h"
#include "player_magnet.h"
#include "stage_map.h"
#include "time_panel.h"
#include "title_menu.h"

namespace quorvane {
namespace {

struct SlotsCase {
    const char* name;
    float value;
    bool with_fraction;
    const char* shown;
};

class NumberSlotsTest : public ::testing::TestWithParam<SlotsCase> {};

TEST_P(NumberSlotsTest, ShowsEachSlot) {
    const auto slots = NumberSlots(GetParam().value, GetParam().with_fraction);
    EXPECT_EQ(std::string(slots.begin(), slots.end()), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Values, NumberSlotsTest,
    ::testing::Values(SlotsCase{"StageThree", 3.0f, false, "   3    "},
                      SlotsCase{"Half", 0.5f, true, "   0.500"},
                      SlotsCase{"TwelvePointThree", 12.345f, true, "  12.345"},
                      SlotsCase{"TenThousandKeepsFourDigits", 10000.0f, true, "   0.000"},
                      SlotsCase{"BeyondFourDigits", 12345.5f, true, "2345.500"},
                      SlotsCase{"NegativeShowsZero", -0.016f, true, "   0.000"},
                      SlotsCase{"HugeSaturates", 1e30f, true, "   0.000"},
                      SlotsCase{"InnerZeros", 100.05f, true, " 100.050"}),
    [](const ::testing::TestParamInfo<SlotsCase>& param_info) {
        return std::string(param_info.param.name);
    });

class MenusTest : public testing::EngineHarness {
  protected:
    void SetUp() override {
        EngineHarness::SetUp();
        Init();
    }
    // One update with the given keys and left button held.
    void Step(std::initializer_list<int> keys = {}, bool left = false, bool right = false) {
        std::copy(std::begin(keyboard.now), std::end(keyboard.now), std::begin(keyboard.before));
        std::fill(std::begin(keyboard.now), std::end(keyboard.now), 0);
        for (int k : keys) {
            keyboard.now[k] = 0x80;
        }
        mouse.left_before = mouse.left;
        mouse.right_before = mouse.right;
        mouse.left = left ? 1 : 0;
        mouse.right = right ? 1 : 0;
    }
    KeyboardState keyboard;
    MouseState mouse;
};

TEST_F(MenusTest, TheMagnetMovesByTheMouseMotionAndTheCursorGoesBackToTheCentre) {
    PlayerMagnet magnet;
    magnet.Init(engine.get(), &mouse, &keyboard, nullptr);
    platform::SetCursorPos(360, 270);  // 40 right, 30 down: 16 / 50 of it
    magnet.Update(0, 0, 100, 0);
    EXPECT_EQ(magnet.GetX(), 112);
    EXPECT_EQ(magnet.GetY(), 109);
    platform::Point cursor{};
    platform::GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 320);
    EXPECT_EQ(cursor.y, 240);
    EXPECT_NEAR(magnet.Angle(), 6.2825, 1e-3);  // atan2(12, 109): right of and below the ball

    platform::SetCursorPos(323, 238);  // slow motion adds up unscaled
    magnet.Update(0, 0, 115, 200);
    EXPECT_EQ(magnet.GetX(), 115);
    EXPECT_EQ(magnet.GetY(), 107);
    EXPECT_NEAR(magnet.Angle(), 180.0, 1e-4);  // straight above the ball
}

TEST_F(MenusTest, AMagnetMovingDiagonallyIntoAWallKeepsTheFreeAxis) {
    std::string rows = "100\n100\n";
    for (int row = 0; row < 12; ++row) {
        rows += "00000001000\n";  // column 7: wall
    }
    WriteFile("map/stage1.txt", rows);
    StageMap map;
    map.Init(engine.get(), nullptr, nullptr);
    std::int32_t bx = 0, by = 0, mx = 0, my = 0;
    ASSERT_EQ(map.Load(1, &bx, &by, &mx, &my), 0);
    PlayerMagnet magnet;
    magnet.Init(engine.get(), &mouse, &keyboard, &map);
    magnet.SetPosition(100, 100);
    platform::SetCursorPos(360, 270);
    magnet.Update(0, 0, 0, 0);
    EXPECT_EQ(magnet.GetX(), 100);  // x 112 lies in the wall
    EXPECT_EQ(magnet.GetY(), 109);
    magnet.SetPosition(-40, 100);  // outside the grid nothing blocks
    platform::SetCursorPos(300, 240);
    magnet.Update(0, 0, 0, 0);
    EXPECT_EQ(magnet.GetX(), -56);
}

TEST_F(MenusTest, RightFlipsThePanelInEighteenUpdatesAndTheArrowsWrap) {
    TitleMenu menu;
    menu.Init(engine.get(), &keyboard, &mouse);
    Step();
    menu.Update();                   // starts the fade-in
    for (int i = 0; i < 100; ++i) {  // presses during the fade do nothing
        Step(i % 2 == 0 ? std::initializer_list<int>{platform::kVkRight}
                        : std::initializer_list<int>{});
        menu.Update();
        ASSERT_FALSE(menu.IsPractice()) << i;
    }
    for (int i = 0; i < 3; ++i) {
        Step();
        menu.Update();
    }
    // After the fade: one Right press.
    Step({platform::kVkRight});
    menu.Update();
    ASSERT_TRUE(menu.IsPractice());
    int updates = 0;
    while (menu.FlipAngle() != 180 && updates < 100) {
        Step();
        menu.Update();
        ++updates;
    }
    EXPECT_EQ(updates, 18);

    Step({platform::kVkDown});
    menu.Update();
    EXPECT_EQ(menu.GetStage(), 9);  // down from stage 1 wraps to stage 10
    mouse.x = 150;
    mouse.y = 170;
    Step({}, true);  // a click on the up arrow
    menu.Update();
    EXPECT_EQ(menu.GetStage(), 0);
    EXPECT_TRUE(menu.IsPractice());  // the arrow's click does not confirm

    Step({platform::kVkReturn});
    menu.Update();
    int until_done = 0;
    while (menu.Update() == 0 && until_done < 1000) {
        Step();
        ++until_done;
    }
    EXPECT_LT(until_done, 1000);
}

TEST_F(MenusTest, TheOpeningLeavesOnEnterHeldOnlyAtFullBrightnessEvenAfterALongWait) {
    OpeningScreen opening;
    opening.Init(engine.get(), &keyboard, &mouse);
    // Enter held from the start: 100 updates up, then the fade-out.
    int updates = 1;
    float brightest = 0.0f;
    Step({platform::kVkReturn});
    while (opening.Update() == 0 && updates < 1000) {
        brightest = std::max(brightest, opening.Brightness());
        Step({platform::kVkReturn});
        ++updates;
    }
    EXPECT_GE(brightest, 0.99f);
    EXPECT_NEAR(updates, 200, 2);

    opening.Reset();
    Step();
    for (int i = 0; i < 36000; ++i) {  // ten minutes idle
        opening.Update();
    }
    EXPECT_LE(opening.Brightness(), 1.01f);
    Step({}, true);  // the left button held
    int fading = 1;
    while (opening.Update() == 0 && fading < 1000) {
        ++fading;
    }
    EXPECT_LE(fading, 102);
}

}  // namespace
}  // namespace quorvane
