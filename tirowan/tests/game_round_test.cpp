// Replays of a round on the headless host: virtual clock, scripted mouse, the real scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "game_result.h"
#include "platform/crt.h"
#include "pointer.h"
#include "round_harness.h"
#include "spawn_schedule.h"

namespace tirowan {
namespace {

using replay::RoundHarness;

// Grabs the bomb on the core, drags it to (x, y) and lets go; the release step has run.
void Fling(RoundHarness& h, int x, int y) {
    h.MouseTo(320, 240);
    h.Press();
    h.Step();
    h.MouseTo(x, y);
    h.Step();
    h.Release();
    h.Step();
}

TEST(GameRound, ReleasedBombFollowsTheSpringAndComesToRest) {
    RoundHarness h;
    h.Enter();
    h.MouseTo(320, 240);
    h.Press();
    h.Step();
    ASSERT_EQ(h.Scene().GetBomb().IsGrabbed(), 1);
    h.MouseTo(420, 240);
    h.Step();
    EXPECT_DOUBLE_EQ(h.Scene().GetBomb().GetX(), 420.0);
    h.Release();
    h.Step();  // release step: no move, pull of -1.0
    const Bomb& bomb = h.Scene().GetBomb();
    EXPECT_EQ(bomb.IsFlying(), 1);
    EXPECT_DOUBLE_EQ(bomb.GetX(), 420.0);
    EXPECT_DOUBLE_EQ(bomb.GetVelocityX(), -1.0);
    for (double x : {419.0, 417.01, 414.0499, 410.149301}) {
        h.Step();
        EXPECT_NEAR(bomb.GetX(), x, 1e-9);
    }
    // The flight that began with the release step ends in its 145th step.
    const int more = h.StepUntil([&] { return bomb.IsFlying() == 0; }, 400);
    EXPECT_EQ(5 + more, 145);
    // The chain follows: link 3 halfway out.
    EXPECT_NEAR(bomb.GetChain().Links()[3].x, 320.0 + (bomb.GetX() - 320.0) * 0.5, 1e-9);
}

TEST(GameRound, BlowKillsAndItsPointsArrive61StepsLaterThenCountUp) {
    RoundHarness h;
    h.Enter();
    h.Step();
    h.ClearRandomEnemiesExcept(EnemyKind::Enemy03);
    // An Enemy03 (200 points) waits on the bomb's path, left of the core.
    EnemyGroup& group = h.Scene().Enemies().Group(EnemyKind::Enemy03);
    group.Spawn(160, 240);
    Fling(h, 600, 240);

    const Enemy& target = *group.Enemies().front();
    const int blow = h.StepUntil(
        [&] {
            h.ClearRandomEnemiesExcept(EnemyKind::Enemy03);
            return target.Hp() <= 0.0;
        },
        100);
    ASSERT_GT(blow, 0) << "the bomb never reached the enemy";
    EXPECT_DOUBLE_EQ(h.Scene().Core().GetHp(), 100.0);

    // Nothing is credited for 60 steps.
    for (int i = 1; i <= 60; ++i) {
        h.Step();
        h.ClearRandomEnemiesExcept(EnemyKind::Enemy03);
        ASSERT_EQ(h.Scene().Panel().Pending() + h.Scene().Panel().GetScore(), 0) << i;
        ASSERT_EQ(h.Scene().Combo().RawCombo(), 0) << i;
    }
    h.Step();  // the 61st step after the blow
    EXPECT_EQ(group.Count(), 0);
    EXPECT_EQ(h.Scene().Combo().RawCombo(), 1);
    EXPECT_EQ(h.Scene().Combo().GetMaxCombo(), 1);
    EXPECT_EQ(h.Scene().Panel().Pending(), 200);
    EXPECT_EQ(h.Scene().Panel().GetScore(), 0);

    // 200 points count up as one step of 100, then ten of 10.
    std::vector<int> shown;
    for (int i = 0; i < 12; ++i) {
        h.Step();
        shown.push_back(h.Scene().Panel().GetScore());
    }
    EXPECT_EQ(shown,
              std::vector<int>({100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200, 200}));
}

TEST(GameRound, EnemyReachingTheCoreCostsThreeHpAndTheGaugeDrains) {
    RoundHarness h;
    h.Enter();
    h.Step();
    h.ClearRandomEnemiesExcept(EnemyKind::Enemy03);
    h.Scene().Enemies().Group(EnemyKind::Enemy03).Spawn(320, 240 + 148);
    h.DrawFrame();
    // Speed 1.0, contact at 48 pixels: 100 steps.
    const int contact = h.StepUntil(
        [&] {
            h.ClearRandomEnemiesExcept(EnemyKind::Enemy03);
            return h.Scene().Core().GetHp() < 100.0;
        },
        200);
    EXPECT_EQ(contact, 100);
    EXPECT_DOUBLE_EQ(h.Scene().Core().GetHp(), 97.0);
    // The gauge learns the HP when it is drawn, then drains one HP per step.
    EXPECT_EQ(h.Scene().Gauge().ShownHp(), 100);
    h.DrawFrame();
    h.Step();
    EXPECT_EQ(h.Scene().Gauge().ShownHp(), 99);
    h.Step(5);
    EXPECT_EQ(h.Scene().Gauge().ShownHp(), 97);
    // No points for it, and no kill either.
    h.Step(70);
    EXPECT_EQ(h.Scene().Panel().Pending() + h.Scene().Panel().GetScore(), 0);
    EXPECT_EQ(h.Scene().Combo().GetMaxCombo(), 0);
}

// Rolls come every 60 steps in the first band, 50 in the middle ones and 40 in the last; the
// first roll of the program comes with the first play step.
TEST(GameRound, SpawnRollsFollowTheTimeBands) {
    RoundHarness h;
    h.Enter();
    struct Roll {
        int step;
        int t;
    };
    std::vector<Roll> rolls;
    for (int step = 1; h.Scene().GetEndState() == EndState::None && step < 20000; ++step) {
        const int t = h.Scene().Panel().GetTimeLeft();
        h.Step();
        const SpawnBand* band = SpawnBandFor(t);
        if (band != nullptr && h.Scene().Enemies().SpawnCooldown() == band->period - 1) {
            rolls.push_back({step, t});
        }
        // Keep the core alive: the schedule is what is under test.
        h.ClearRandomEnemiesExcept(EnemyKind::Enemy01);
        h.Scene().Enemies().Group(EnemyKind::Enemy01).Clear();
    }
    ASSERT_EQ(h.Scene().GetEndState(), EndState::TimeOver);
    ASSERT_FALSE(rolls.empty());
    EXPECT_EQ(rolls.front().step, 1);
    EXPECT_EQ(rolls.front().t, 180);
    std::map<char, int> per_band;
    for (std::size_t i = 1; i < rolls.size(); ++i) {
        const SpawnBand* band = SpawnBandFor(rolls[i - 1].t);
        EXPECT_EQ(rolls[i].step - rolls[i - 1].step, band->period) << "roll at t=" << rolls[i].t;
        ++per_band[band->name];
    }
    EXPECT_EQ(per_band.size(), 6u);
    // 31 seconds of 63 steps at 60 a roll in band A; band F plays 29 seconds (at 0 the round
    // is over) at 40 a roll.
    EXPECT_NEAR(per_band['A'], 31 * 63 / 60, 1);
    EXPECT_NEAR(per_band['F'], 29 * 63 / 40, 1);
}

TEST(GameRound, TimeOverAfter180SecondsWithClearAndComboBonus) {
    RoundHarness h;
    h.Enter();
    h.Step();
    h.ClearRandomEnemiesExcept(EnemyKind::Enemy03);
    EnemyGroup& group = h.Scene().Enemies().Group(EnemyKind::Enemy03);
    group.Spawn(160, 240);
    group.Spawn(160, 240);
    Fling(h, 600, 240);
    // Everything else is cleared, the two placed enemies die to the bomb.
    int steps = h.StepsTaken();
    while (h.Scene().GetEndState() == EndState::None && steps < 20000) {
        h.Step();
        h.ClearRandomEnemiesExcept(EnemyKind::Enemy03);
        if (h.StepsTaken() > 200) {
            group.Clear();
        }
        steps = h.StepsTaken();
    }
    ASSERT_EQ(h.Scene().GetEndState(), EndState::TimeOver);
    // A second lasts 63 steps (1008 ms) because each restarts when it is noticed.
    EXPECT_EQ(steps, 180 * 63 + 1);
    EXPECT_EQ(h.Scene().Panel().GetTimeLeft(), 0);
    EXPECT_EQ(h.Scene().Combo().GetMaxCombo(), 2);
    const int score = h.Scene().Panel().GetScore();
    EXPECT_EQ(score, 400);

    // Darkening: 192 steps counting the one that ended the round, then the bonuses.
    EXPECT_EQ(h.Scene().PhaseCounter(), 1);
    h.Step(190);
    EXPECT_EQ(h.Scene().ResultPhase(), 0);
    h.Step();
    EXPECT_EQ(h.Scene().ResultPhase(), 1);
    EXPECT_EQ(h.Scene().GetClearBonus(), 100 * 1000 + 50000);
    EXPECT_EQ(h.Scene().GetComboBonus(), 2000);
    EXPECT_EQ(h.Scene().GetTotal(), score + 150000 + 2000);
    h.DrawFrame();

    // The texts fade in over 255 steps; a click then fades out over 128 steps.
    h.Step(300);
    EXPECT_EQ(h.Scene().ResultPhase(), 1);
    EXPECT_EQ(h.Scene().PhaseCounter(), 255);
    h.DrawFrame();
    if (const char* dir = std::getenv("ARTIFACT_DIR"); dir != nullptr && *dir != '\0') {
        h.Host().SaveLastFramePng(std::string(dir) + "/time_over_result.png");
    }
    h.Press();
    h.Step();
    EXPECT_EQ(h.Scene().ResultPhase(), 2);
    h.Release();
    h.Step(127);
    EXPECT_EQ(h.SceneIndex(), replay::kGameSceneIndex);
    h.Step();
    EXPECT_EQ(h.SceneIndex(), kSceneNameEntry);
    EXPECT_EQ(GameResult().GetScore(), score + 152000);
}

TEST(GameRound, GameOverBurstThenNoClearBonus) {
    RoundHarness h;
    h.Enter();
    for (int i = 0; i < 260; ++i) {  // past the fade-in, nothing on the field
        h.Step();
        h.ClearRandomEnemiesExcept(EnemyKind::Enemy03);
    }
    // 34 enemies on the core at once: 102 HP, and the HP stops at 0.
    EnemyGroup& group = h.Scene().Enemies().Group(EnemyKind::Enemy03);
    for (int i = 0; i < 34; ++i) {
        group.Spawn(320 + 40, 240);
    }
    h.Step();
    EXPECT_DOUBLE_EQ(h.Scene().Core().GetHp(), 0.0);
    EXPECT_EQ(h.Scene().GetEndState(), EndState::None);

    h.Step();  // the HP test ends the round; the burst starts at once
    EXPECT_EQ(h.Scene().GetEndState(), EndState::GameOver);
    EXPECT_EQ(h.Scene().EndTimer(), 179);
    const int enemies_left = h.Scene().Enemies().EnemyCount();
    h.Step(60);
    h.DrawFrame();
    if (const char* dir = std::getenv("ARTIFACT_DIR"); dir != nullptr && *dir != '\0') {
        h.Host().SaveLastFramePng(std::string(dir) + "/game_over_burst.png");
    }
    h.Step(118);
    EXPECT_EQ(h.Scene().EndTimer(), 1);
    // Flashes at end-timer values 175, 170, ..., 65.
    EXPECT_EQ(h.Scene().Flashes().Flashes().size(), 23u);
    for (const Flash& flash : h.Scene().Flashes().Flashes()) {
        EXPECT_GE(flash.x, 320.0 - 64.0);
        EXPECT_LE(flash.x, 320.0 + 64.0);
        EXPECT_GE(flash.size, 128);
        EXPECT_LE(flash.size, 512);
    }
    // Nothing moves while the round is over.
    EXPECT_EQ(h.Scene().Enemies().EnemyCount(), enemies_left);
    h.DrawFrame();
    h.Step();
    EXPECT_EQ(h.Scene().EndTimer(), 0);
    EXPECT_EQ(h.Scene().ResultPhase(), 0);
    h.Step(192);
    EXPECT_EQ(h.Scene().ResultPhase(), 1);
    EXPECT_EQ(h.Scene().GetClearBonus(), 0);
    EXPECT_EQ(h.Scene().GetComboBonus(), 0);
    EXPECT_EQ(h.Scene().GetTotal(), 0);
}

TEST(GameRound, HpAndClockRunningOutTogetherIsGameOver) {
    RoundHarness h;
    h.Enter();
    int guard = 0;
    while (h.Scene().Panel().GetTimeLeft() > 0 && guard++ < 20000) {
        h.Step();
        h.ClearRandomEnemiesExcept(EnemyKind::Enemy03);
        h.Scene().Enemies().Group(EnemyKind::Enemy03).Clear();
    }
    ASSERT_EQ(h.Scene().GetEndState(), EndState::None);
    h.Scene().Core().SetHp(0);
    h.Step();
    EXPECT_EQ(h.Scene().GetEndState(), EndState::GameOver);
    h.Step(180 + 192);
    EXPECT_EQ(h.Scene().GetClearBonus(), 0);
}

TEST(GameRound, FrameShowsThePlayfieldAndPanels) {
    RoundHarness h;
    h.Enter();
    h.Step(300);  // past the fade-in
    h.DrawFrame();
    const auto frame = h.Host().LastFrame();
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 480);
    auto rgb = [&](int x, int y) { return frame.Pixel(x, y) & 0xFFFFFF; };
    // The field colour at the far left, beside the background picture.
    EXPECT_EQ(rgb(10, 200), 0x10C010u);
    // The score panel darkens the bottom strip.
    const std::uint32_t panel = rgb(5, 475);
    EXPECT_LT((panel >> 8) & 0xFF, 0x40u);
    // The core is drawn over the centre; the gauge's frame at its place.
    EXPECT_NE(rgb(320, 240), rgb(10, 200));
    EXPECT_NE(rgb(502, 415), rgb(490, 300));
}

TEST(GameRound, CursorKeepsThePointerInsideThePicture) {
    RoundHarness h;
    h.Enter();
    h.MouseTo(700, -5);
    h.Step();
    h.DrawFrame();
    const PointerSample p = ReadPointer(h.Graphics().GetWindowHandle());
    EXPECT_EQ(p.x, 640.0);
    EXPECT_EQ(p.y, 0.0);
}

}  // namespace
}  // namespace tirowan
