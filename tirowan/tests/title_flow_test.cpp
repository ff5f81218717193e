// The title menu, the introduction pages and the ranking fades: what a click does when.
#include <gtest/gtest.h>

#include "intro_pages.h"
#include "platform/crt.h"
#include "ranking_fade.h"
#include "title_menu.h"

namespace tirowan {
namespace {

// YES and NO share the RANKING and EXIT positions, so the question reuses those boxes.
constexpr int kStartX = 300, kStartY = 260;
constexpr int kRankingX = 300, kRankingY = 320;
constexpr int kExitX = 300, kExitY = 380;
constexpr int kYesX = 300, kYesY = 320;
constexpr int kNoX = 300, kNoY = 380;

class TitleMenuTest : public ::testing::Test {
  protected:
    // The fixed seed makes the drifter scatter in Enter repeatable. Enter must run before each
    // test's first Update.
    void SetUp() override {
        platform::crt::srand(7);
        menu.Enter();
    }
    TitleMenu menu;
};

TEST_F(TitleMenuTest, MenuBoxesIncludeTheirEdges) {
    // Box 1 spans x 250–370 and y 250–282, box 2 x 230–400 and y 310–332, box 3 x 260–350 and y
    // 370–402, edges included. One pixel past an edge, or anywhere else, gives 0.
    struct Case {
        int x, y, selection;
    } cases[] = {{250, 250, 1}, {370, 282, 1}, {371, 282, 0}, {230, 310, 2}, {400, 332, 2},
                 {229, 320, 0}, {260, 370, 3}, {350, 402, 3}, {350, 403, 0}, {10, 10, 0}};
    for (const Case& c : cases) {
        menu.Update(c.x, c.y, false);
        EXPECT_EQ(menu.selection(), c.selection) << c.x << "," << c.y;
    }
}

TEST_F(TitleMenuTest, AButtonHeldOverStartWaitsOnTheQuestionUntilYesOrNo) {
    EXPECT_EQ(menu.Update(kStartX, kStartY, true), TitleMenu::kStay);
    EXPECT_EQ(menu.state(), TitleMenu::kQuestion);
    // Holding the button over START after the question opens neither answers it nor leaves it.
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(menu.Update(kStartX, kStartY, true), TitleMenu::kStay);
    }
    EXPECT_EQ(menu.state(), TitleMenu::kQuestion);
    // Clicking NO skips the introduction: once the fade ends, the outcome is kStartRound.
    menu.Update(kNoX, kNoY, true);
    EXPECT_EQ(menu.state(), TitleMenu::kFadingOut);
    // The fade takes 128 steps; the pointer no longer matters.
    int steps = 0;
    TitleMenu::Outcome outcome = TitleMenu::kStay;
    // The cap stops a fade that never ends. The count includes the update that returns the
    // outcome.
    while (outcome == TitleMenu::kStay && steps < 1000) {
        outcome = menu.Update(kYesX, kYesY, false);
        ++steps;
    }
    EXPECT_EQ(steps, 128);
    EXPECT_EQ(outcome, TitleMenu::kStartRound);
}

TEST_F(TitleMenuTest, YesLeadsToTheIntroduction) {
    menu.Update(kStartX, kStartY, true);
    // Moving onto YES without the button only selects it; the press on the next line starts the
    // fade.
    menu.Update(kYesX, kYesY, false);
    EXPECT_EQ(menu.selection(), 1);
    menu.Update(kYesX, kYesY, true);
    TitleMenu::Outcome outcome = TitleMenu::kStay;
    // The fade toward the introduction also takes 128 updates, and the pointer is ignored during
    // it.
    for (int i = 0; i < 128; ++i) {
        outcome = menu.Update(0, 0, false);
    }
    EXPECT_EQ(outcome, TitleMenu::kOpenIntro);
}

TEST_F(TitleMenuTest, RankingOpensAtOnceAndExitQuitsOnTheFirstStep) {
    // Ranking needs no question and no fade: the first pressed update returns kOpenRanking.
    EXPECT_EQ(menu.Update(kRankingX, kRankingY, true), TitleMenu::kOpenRanking);
    // Enter resets the menu as on the way back from the ranking.
    menu.Enter();
    // Back from the ranking with the button still held over EXIT: the first step quits.
    EXPECT_EQ(menu.Update(kExitX, kExitY, true), TitleMenu::kQuit);
}

TEST_F(TitleMenuTest, DriftersBounceAndStayInThePicture) {
    // Both drifters start half a unit inside opposite corners, moving outward, so one update
    // reverses both velocities.
    menu.drifter(0) = {639.5, 479.5, 1.0, 1.0};
    menu.drifter(1) = {0.5, 0.5, -1.0, -1.0};
    menu.Update(0, 0, false);
    EXPECT_EQ(menu.drifter(0).vx, -1.0);
    EXPECT_EQ(menu.drifter(0).vy, -1.0);
    EXPECT_EQ(menu.drifter(1).vx, 1.0);
    EXPECT_EQ(menu.drifter(1).vy, 1.0);
    for (int step = 0; step < 5000; ++step) {
        menu.Update(0, 0, false);
        for (int i = 0; i < TitleMenu::kDrifterCount; ++i) {
            const Drifter& d = menu.drifter(i);
            // Each position may stray up to one unit outside the 640 by 480 picture, but no
            // further.
            ASSERT_GE(d.x, -1.0);
            ASSERT_LE(d.x, 641.0);
            ASSERT_GE(d.y, -1.0);
            ASSERT_LE(d.y, 481.0);
        }
    }
    // The step counter turns at 360.
    EXPECT_EQ(menu.step(), (5001) % 360);
}

TEST_F(TitleMenuTest, EnterScattersTheDriftersWithinTheirRanges) {
    for (int i = 0; i < TitleMenu::kDrifterCount; ++i) {
        const Drifter& d = menu.drifter(i);
        EXPECT_GE(d.x, 0.0);
        EXPECT_LE(d.x, 640.0);
        EXPECT_GE(d.y, 0.0);
        EXPECT_LE(d.y, 480.0);
        EXPECT_GE(d.vx, -1.0);
        EXPECT_LE(d.vx, 1.0);
    }
    // Different x positions show that Enter scatters the drifters rather than stacking them.
    EXPECT_NE(menu.drifter(0).x, menu.drifter(1).x);
}

TEST(IntroPagesTest, APageTurnsOnlyOnceHalfFadedIn) {
    IntroPages pages;
    pages.Enter();
    // Sixty-three clicked updates leave page 1 unturned. The 64th brings the fade to 128 and turns
    // it.
    for (int i = 0; i < 63; ++i) {
        EXPECT_FALSE(pages.Update(true));
    }
    EXPECT_EQ(pages.page(), 1);
    EXPECT_FALSE(pages.Update(true));  // fade 128: turns
    EXPECT_EQ(pages.page(), 2);
    EXPECT_EQ(pages.fade(), 0);
    // The fade stops at 255 without a click.
    for (int i = 0; i < 200; ++i) {
        pages.Update(false);
    }
    EXPECT_EQ(pages.fade(), 255);
    // Once the fade has reached 128 or more, a click turns the page at once.
    EXPECT_FALSE(pages.Update(true));
    EXPECT_EQ(pages.page(), 3);
    for (int i = 0; i < 63; ++i) {
        EXPECT_FALSE(pages.Update(true));
    }
    EXPECT_TRUE(pages.Update(true));  // the third page's click starts the round
}

TEST(RankingFadeTest, ClicksCountOnlyAfterTheFadeInAndTheFadeOutTakes128Steps) {
    RankingFade fade;
    fade.Enter();
    EXPECT_EQ(fade.OverlayAlpha(), 255);
    // While the overlay fades in, clicks are ignored for 127 updates.
    for (int i = 0; i < 127; ++i) {
        EXPECT_FALSE(fade.Update(true));
        EXPECT_FALSE(fade.leaving());
    }
    EXPECT_FALSE(fade.Update(true));  // fade reaches 0 and the click is taken
    EXPECT_TRUE(fade.leaving());
    EXPECT_EQ(fade.OverlayAlpha(), 0);
    // Counting from one includes the update that returns true, so 128 means 127 false returns and
    // then one true.
    int steps = 1;
    while (!fade.Update(false)) {
        ++steps;
        ASSERT_LT(steps, 1000);
    }
    EXPECT_EQ(steps, 128);
}

}  // namespace
}  // namespace tirowan
