// The core, HP gauge, combo counter, score panel clock and flashes, step by step.
#include <gtest/gtest.h>

#include "combo_counter.h"
#include "flash_effects.h"
#include "home_base.h"
#include "hp_gauge.h"
#include "platform/headless_host.h"
#include "score_panel.h"

namespace tirowan {
namespace {

// The core starts with 2 HP, and a hit costs 3, so the HP clamps at 0. The 20-step hit timer is
// spent within 25 updates. The angle grows by 1 per update: 25 after 25 updates, and 360 after
// 360, which wraps to 0.
TEST(HomeBase, HitCostsThreeHpNeverBelowZeroAndFlashesRed) {
    HomeBase core;
    core.Reset(320, 240);
    core.SetHp(2);
    core.Hit();
    EXPECT_DOUBLE_EQ(core.GetHp(), 0.0);
    EXPECT_EQ(core.HitTimer(), 20);
    for (int i = 0; i < 25; ++i) {
        core.Update();
    }
    EXPECT_EQ(core.HitTimer(), 0);
    EXPECT_DOUBLE_EQ(core.Angle(), 25.0);
    for (int i = 0; i < 335; ++i) {
        core.Update();
    }
    EXPECT_DOUBLE_EQ(core.Angle(), 0.0);  // 360 wraps to 0
}

// The shown HP starts at 100 and falls by one per update toward the actual 91, then holds. Raising
// the actual HP afterwards does not raise the shown value.
TEST(HpGauge, DrainsOneHpPerStepAndBlinks) {
    HpGauge gauge;
    gauge.Reset();
    gauge.SetActualHp(91);
    std::vector<int> shown;
    for (int i = 0; i < 10; ++i) {
        gauge.Update();
        shown.push_back(gauge.ShownHp());
    }
    EXPECT_EQ(shown, std::vector<int>({99, 98, 97, 96, 95, 94, 93, 92, 91, 91}));
    gauge.SetActualHp(100);  // it never rises
    gauge.Update();
    EXPECT_EQ(gauge.ShownHp(), 91);

    // Blink: 8 per step up to 255, then down to 0: a cycle of 64 steps.
    HpGauge blink;
    std::vector<int> alpha;
    for (int i = 0; i < 66; ++i) {
        blink.Update();
        alpha.push_back(blink.BlinkAlpha());
    }
    EXPECT_EQ(alpha[0], 8);
    EXPECT_EQ(alpha[30], 248);
    EXPECT_EQ(alpha[31], 255);
    EXPECT_EQ(alpha[32], 247);
    EXPECT_EQ(alpha[62], 7);
    EXPECT_EQ(alpha[63], 0);
    EXPECT_EQ(alpha[64], 8);
}

TEST(HpGauge, BarWidthFollowsTheShownHp) {
    // The lost part is truncated, not the bar. For 1 HP, 99 * 118 / 100 = 116.82 truncates to 116,
    // so the width is 118 - 116 = 2. For 50 HP, 118 - 59 = 59.
    EXPECT_EQ(GaugeBarWidth(100), 118);
    EXPECT_EQ(GaugeBarWidth(50), 59);
    EXPECT_EQ(GaugeBarWidth(0), 0);
    EXPECT_EQ(GaugeBarWidth(1), 2);  // the lost part is truncated
}

// A kill restarts the timer at 179. After 178 quiet updates the timer reads 1. A kill on that
// update keeps the combo; a quiet one ends it. The maximum survives the end of a combo.
TEST(ComboCounter, KillsWithin180StepsChainAndTheWindowRestarts) {
    ComboCounter combo;
    combo.Reset();
    EXPECT_EQ(combo.GetCombo(), 1);  // no combo counts as 1
    combo.Update(2);
    EXPECT_EQ(combo.GetCombo(), 2);
    EXPECT_EQ(combo.Timer(), 179);
    for (int i = 0; i < 178; ++i) {
        combo.Update(0);
    }
    EXPECT_EQ(combo.Timer(), 1);
    combo.Update(1);  // a kill at timer 1 keeps the combo
    EXPECT_EQ(combo.GetCombo(), 3);
    for (int i = 0; i < 178; ++i) {
        combo.Update(0);
    }
    EXPECT_EQ(combo.RawCombo(), 3);
    combo.Update(0);  // no kill at timer 1 ends it
    EXPECT_EQ(combo.RawCombo(), 0);
    EXPECT_EQ(combo.GetCombo(), 1);
    EXPECT_EQ(combo.GetMaxCombo(), 3);

    for (int i = 0; i < 40; ++i) {
        combo.Update(1);
    }
    EXPECT_EQ(combo.GetMaxCombo(), 40);
    EXPECT_EQ(combo.GetCombo(), 40);
}

// The first second is noticed at 1029 ms, and the next second counts from there. So 2019 ms is not
// yet a tick, but 2029 ms is. Pending points of 99999990 + 100 count up, but the score stops at
// 99999999.
TEST(ScorePanel, ClockTicksOnRealMillisecondsAndScoreIsClamped) {
    platform::HeadlessHost host;
    platform::SetCurrentHost(&host);
    ScorePanel panel;
    panel.Reset();
    EXPECT_EQ(panel.GetTimeLeft(), 180);
    host.AdvanceTime(999);
    panel.Update();
    EXPECT_EQ(panel.GetTimeLeft(), 180);
    host.AdvanceTime(30);  // noticed at 1029 ms: the next second starts there
    panel.Update();
    EXPECT_EQ(panel.GetTimeLeft(), 179);
    host.AdvanceTime(990);
    panel.Update();
    EXPECT_EQ(panel.GetTimeLeft(), 179);
    host.AdvanceTime(10);
    panel.Update();
    EXPECT_EQ(panel.GetTimeLeft(), 178);

    panel.AddScore(99999990);
    panel.AddScore(100);
    for (int i = 0; i < 200 && panel.Pending() > 0; ++i) {
        panel.Update();
    }
    EXPECT_EQ(panel.Pending(), 0);
    EXPECT_EQ(panel.GetScore(), 99999999);
    platform::SetCurrentHost(nullptr);
}

// A flash at (300, 200) starts with timer 60. Updates take the timer to 0 and no lower; 70 updates
// still leave it at 0. The flash stays in the list until Clear.
TEST(FlashEffects, FlashesSpendTheirTimerAndStayUntilCleared) {
    FlashEffects flashes;
    flashes.Add(300, 200);
    ASSERT_EQ(flashes.Flashes().size(), 1u);
    EXPECT_EQ(flashes.Flashes()[0].timer, 60);
    EXPECT_GE(flashes.Flashes()[0].size, 128);
    EXPECT_LE(flashes.Flashes()[0].size, 512);
    for (int i = 0; i < 70; ++i) {
        flashes.Update();
    }
    EXPECT_EQ(flashes.Flashes()[0].timer, 0);
    EXPECT_EQ(flashes.Flashes().size(), 1u);
    flashes.Clear();
    EXPECT_TRUE(flashes.Flashes().empty());
}

}  // namespace
}  // namespace tirowan
