// Enemies against the bomb and the core: damage, pushes, explosions, credits and removal.
#include <gtest/gtest.h>

#include <cmath>

#include "bomb.h"
#include "enemy_group.h"
#include "enemy_kinds.h"
#include "home_base.h"
#include "platform/crt.h"

namespace tirowan {
namespace {

// Every test builds its group against a bomb and a core that are both reset to the centre (320,
// 240). Make replaces any earlier group, so each loop pass must use the group that Make returns.
class EnemyGroupTest : public ::testing::Test {
  protected:
    EnemyGroup& Make(EnemyKind kind) {
        group_ = std::make_unique<EnemyGroup>(kind);
        // The first Load argument is null because these tests only step and collide, never draw.
        group_->Load(nullptr, &bomb_, &core_);
        return *group_;
    }
    // Walks the group's list to the n-th enemy in spawn order. It does not check n against the
    // count.
    Enemy& Nth(int n) {
        auto it = group_->Enemies().begin();
        std::advance(it, n);
        return **it;
    }
    void SetUp() override {
        bomb_.Reset(320, 240);
        core_.Reset(320, 240);
    }

    Bomb bomb_;
    HomeBase core_;
    std::unique_ptr<EnemyGroup> group_;
};

TEST_F(EnemyGroupTest, DamageIsATenthOfTheBombSpeedTruncated) {
    struct Case {
        EnemyKind kind;
        double speed;
        int contacts;
        double hp_after;
    };
    // Damage is the speed divided by 10, truncated. So 9.9 gives 0 and 10.0 gives 1. A speed of
    // 100 gives 10 per contact, taking Enemy04's 20 HP to 10 and then 0. A speed of 59 gives 5,
    // taking BigEnemy02 from 25 to 20.
    const Case cases[] = {
        {EnemyKind::Enemy01, 9.9, 1, 1.0},     // slower than 10 does nothing
        {EnemyKind::Enemy01, 10.0, 1, 0.0},    // 10 kills a 1-HP enemy
        {EnemyKind::Enemy04, 100.0, 1, 10.0},  // 20 HP take two blows at 100
        {EnemyKind::Enemy04, 100.0, 2, 0.0},  {EnemyKind::BigEnemy02, 59.0, 1, 20.0},
    };
    for (const Case& c : cases) {
        EnemyGroup& group = Make(c.kind);
        group.Spawn(100, 100);
        // Places the bomb 10 pixels right of and 10 above the enemy, moving straight down at the
        // case's speed.
        bomb_.Launch(100 + 10, 100 - 10, 0.0, c.speed);
        for (int i = 0; i < c.contacts; ++i) {
            group.Collide();
        }
        EXPECT_NEAR(Nth(0).Hp(), c.hp_after, 1e-9) << static_cast<int>(c.kind) << " " << c.speed;
        // Hit is set on contact even when the blow does no damage.
        EXPECT_EQ(Nth(0).Hit(), 1);
    }
}

TEST_F(EnemyGroupTest, RestingBombNeitherHitsNorDamages) {
    EnemyGroup& group = Make(EnemyKind::Enemy01);
    group.Spawn(330, 240);
    bomb_.Launch(330, 240, 50, 0);
    // Hit is decided anew on each Collide. A bomb resting on the same spot clears it.
    group.Collide();
    ASSERT_EQ(Nth(0).Hit(), 1);
    bomb_.Reset(330, 240);  // same place, not flying
    group.Collide();
    EXPECT_EQ(Nth(0).Hit(), 0);
}

TEST_F(EnemyGroupTest, KillIsCredited61StepsAfterTheBlow) {
    EnemyGroup& group = Make(EnemyKind::Enemy03);
    group.Spawn(100, 100);
    bomb_.Launch(100, 100, 10, 0);
    group.Collide();
    bomb_.Reset(320, 240);
    // For 60 updates the dying enemy stays in the group and nothing is counted. The 61st update
    // removes it and reports Enemy03's 200 points.
    for (int step = 1; step <= 60; ++step) {
        const KillTally tally = group.Update();
        ASSERT_EQ(tally.kills, 0) << step;
        ASSERT_EQ(group.Count(), 1) << step;
    }
    EXPECT_EQ(Nth(0).ExplosionTimer(), 1);
    const KillTally tally = group.Update();
    EXPECT_EQ(tally.kills, 1);
    EXPECT_EQ(tally.points, 200);
    EXPECT_EQ(group.Count(), 0);
}

TEST_F(EnemyGroupTest, DyingEnemyNeitherMovesNorTakesDamage) {
    EnemyGroup& group = Make(EnemyKind::Enemy04);
    group.Spawn(100, 100);
    // A speed of 200 gives 20 damage, exactly Enemy04's HP.
    bomb_.Launch(100, 100, 200, 0);
    group.Collide();
    group.Update();  // explosion starts
    const double x = Nth(0).X();
    const double hp = Nth(0).Hp();
    // Once the explosion has started, a further contact and update leave both position and HP
    // unchanged.
    group.Collide();
    group.Update();
    EXPECT_DOUBLE_EQ(Nth(0).X(), x);
    EXPECT_DOUBLE_EQ(Nth(0).Hp(), hp);
}

TEST_F(EnemyGroupTest, HomingEnemyReachesTheCoreAndCostsThreeHp) {
    EnemyGroup& group = Make(EnemyKind::Enemy01);
    group.Spawn(320 + 200, 240);
    // Speed 0.5; contact at 32 + 16 = 48 pixels: after (200 - 48) / 0.5 = 304 moves.
    int contact_step = 0;
    KillTally credited;
    for (int step = 1; step <= 400; ++step) {
        const KillTally tally = group.Update();
        credited.kills += tally.kills;
        credited.points += tally.points;
        // Records the first update after which the core is below 100 HP.
        if (contact_step == 0 && core_.GetHp() < 100.0) {
            contact_step = step;
        }
    }
    EXPECT_EQ(contact_step, 304);
    // One contact costs 3 HP and sets the hit timer to 20. The core itself is never updated here,
    // so the timer still reads 20 after the remaining 96 steps.
    EXPECT_DOUBLE_EQ(core_.GetHp(), 97.0);
    EXPECT_EQ(core_.HitTimer(), 20);
    // Gone without points and without counting as a kill.
    EXPECT_EQ(group.Count(), 0);
    EXPECT_EQ(credited.kills, 0);
    EXPECT_EQ(credited.points, 0);
}

TEST_F(EnemyGroupTest, CoreContactIncludesExactTouch) {
    EnemyGroup& group = Make(EnemyKind::Enemy05);  // radius 20: touches at 52
    // The first enemy sits exactly at the contact distance of 32 + 20 = 52, which counts. The
    // second sits at 52.001, which does not.
    group.Spawn(320 + 52, 240);
    group.Spawn(320, 240 - 52.001);
    group.Collide();
    EXPECT_DOUBLE_EQ(core_.GetHp(), 97.0);
    // Core contact empties HP but zeroes the score and the kill value, so the removal brings no
    // credit.
    EXPECT_LE(Nth(0).Hp(), 0.0);
    EXPECT_EQ(Nth(0).Score(), 0);
    EXPECT_EQ(Nth(0).KillValue(), 0);
    EXPECT_DOUBLE_EQ(Nth(1).Hp(), 1.0);
}

TEST_F(EnemyGroupTest, BombKillTakesPrecedenceOverCoreContact) {
    EnemyGroup& group = Make(EnemyKind::Enemy01);
    group.Spawn(320 + 40, 240);
    // The bomb does 3 damage, which kills the 1-HP enemy first. The core contact at 40, which is
    // under 48, is then not applied, so the core keeps 100 HP and the enemy keeps its 100 points.
    bomb_.Launch(320 + 40, 240, 30, 0);
    group.Collide();
    EXPECT_DOUBLE_EQ(core_.GetHp(), 100.0);
    EXPECT_EQ(Nth(0).Score(), 100);
}

TEST_F(EnemyGroupTest, BombPushesOnlyOutward) {
    struct Case {
        double knock_x;
        double x_after;
    };
    // BigEnemy01 at (500, 240) homes left by 0.25; a bomb moving right pushes it by a tenth.
    const Case cases[] = {{50.0, 500 - 0.25 + 5.0}, {-50.0, 500 - 0.25}};
    for (const Case& c : cases) {
        EnemyGroup& group = Make(EnemyKind::BigEnemy01);
        group.Spawn(500, 240);
        bomb_.Launch(500, 240, c.knock_x, 0);
        group.Collide();
        bomb_.Reset(320, 240);
        group.Update();
        EXPECT_NEAR(Nth(0).X(), c.x_after, 1e-9) << c.knock_x;
    }
}

TEST_F(EnemyGroupTest, SplitterReleasesSixCoresEvenAtTheCore) {
    EnemyGroup& group = Make(EnemyKind::BigEnemy02);
    group.Spawn(320 + 68, 240);  // radius 36 touches the core at 68
    group.Collide();
    ASSERT_DOUBLE_EQ(core_.GetHp(), 97.0);
    const KillTally tally = group.Update();  // explosion starts, cores move at once
    EXPECT_EQ(tally.kills, 0);
    ASSERT_EQ(group.Cores()->Count(), 6);
    const Enemy& first = *group.Cores()->Enemies().front();
    // The first core starts on the splitter's 388 and has moved one pixel right.
    EXPECT_NEAR(first.X(), 389.0, 1e-9);
    EXPECT_NEAR(first.Y(), 240.0, 1e-9);
    const Enemy& fourth = **std::next(group.Cores()->Enemies().begin(), 3);
    EXPECT_NEAR(fourth.X(), 387.0, 1e-9);  // the one heading for the core
}

TEST_F(EnemyGroupTest, CoreLeavingThePictureIsAKillWithoutPoints) {
    EnemyGroup& group = Make(EnemyKind::BigEnemy02Core);
    group.Spawn(600, 240);  // plain spawn does nothing for cores
    EXPECT_EQ(group.Count(), 0);
    // At 639.5 moving right, this core leaves the picture in the coming update and counts as a
    // kill worth 0 points. The one at (300, 100) moving up stays.
    group.SpawnWithDirection(639.5, 240, 1.0, 0.0);
    group.SpawnWithDirection(300, 100, 0.0, -1.0);
    const KillTally tally = group.Update();
    EXPECT_EQ(tally.kills, 1);
    EXPECT_EQ(tally.points, 0);
    EXPECT_EQ(group.Count(), 1);
}

TEST_F(EnemyGroupTest, EnemiesEndingTogetherAreAllCreditedInTheirStep) {
    EnemyGroup& group = Make(EnemyKind::Enemy01);
    for (int i = 0; i < 3; ++i) {
        group.Spawn(100, 100);
    }
    group.Spawn(500, 400);  // out of the bomb's reach: stays
    bomb_.Launch(100, 100, 10, 0);
    group.Collide();
    bomb_.Reset(320, 240);
    for (int step = 1; step <= 60; ++step) {
        EXPECT_EQ(group.Update().kills, 0) << step;
    }
    // Removing the first makes the second first; it goes in the same step all the same.
    const KillTally at61 = group.Update();
    // The three enemies under the bomb die in one contact and are removed together in the 61st
    // update, at 100 points each.
    EXPECT_EQ(at61.kills, 3);
    EXPECT_EQ(at61.points, 300);
    ASSERT_EQ(group.Count(), 1);
    EXPECT_GT(Nth(0).Hp(), 0.0);
}

TEST_F(EnemyGroupTest, TwoSplittersKilledTogetherReleaseTwelveCoresAndAreBothCredited) {
    EnemyGroup& group = Make(EnemyKind::BigEnemy02);
    group.Spawn(100, 100);
    group.Spawn(100, 100);
    // A speed of 250 gives 25 damage, a splitter's full HP.
    bomb_.Launch(100, 100, 250, 0);  // 25 damage: both die in this collision
    group.Collide();
    bomb_.Reset(320, 240);
    ASSERT_LE(Nth(0).Hp(), 0.0);
    ASSERT_LE(Nth(1).Hp(), 0.0);
    for (int step = 1; step <= 60; ++step) {
        EXPECT_EQ(group.Update().kills, 0) << step;
    }
    // Each splitter releases its six cores during its explosion, so twelve exist before the two
    // are credited at 300 points each.
    ASSERT_EQ(group.Cores()->Count(), 12);
    const KillTally at61 = group.Update();
    EXPECT_EQ(at61.kills, 2);
    EXPECT_EQ(at61.points, 600);
    EXPECT_EQ(group.Count(), 0);
    // The following update credits nothing further and adds no cores.
    EXPECT_EQ(group.Update().kills, 0);
    EXPECT_EQ(group.Cores()->Count(), 12);  // still in the picture, none added
}

TEST_F(EnemyGroupTest, FinishedSplitterRunsNoUpdate) {
    EnemyGroup& group = Make(EnemyKind::BigEnemy02);
    group.Spawn(100, 100);
    Enemy& splitter = Nth(0);
    // Damaging and updating the splitter directly, outside the group's Update, still releases its
    // six cores. After 61 updates it is no longer alive.
    splitter.Damage(25);
    for (int step = 1; step <= 61; ++step) {
        splitter.Update();
    }
    ASSERT_EQ(splitter.IsAlive(), 0);
    ASSERT_EQ(group.Cores()->Count(), 6);
    // A further Update leaves the explosion timer at 0 and releases no more cores.
    splitter.Update();
    EXPECT_EQ(splitter.ExplosionTimer(), 0);
    EXPECT_EQ(group.Cores()->Count(), 6);
}

TEST_F(EnemyGroupTest, WanderersShareOneRetargetCounter) {
    // Seed 7 fixes the targets drawn at spawn. Both wanderers start at x = -10, left of the
    // picture.
    platform::crt::srand(7);
    EnemyGroup& group = Make(EnemyKind::Enemy02);
    group.Spawn(-10, 100);
    group.Spawn(-10, 300);
    const auto& a = static_cast<const Enemy02&>(Nth(0));
    const auto& b = static_cast<const Enemy02&>(Nth(1));
    const double ax = a.TargetX(), bx = b.TargetX();
    for (int step = 1; step <= 59; ++step) {
        group.Update();
    }
    // The counter is shared and goes up once for each wanderer's move, so 59 updates of two
    // wanderers give 118.
    EXPECT_EQ(group.WanderCounter(), 118);
    group.Update();  // the second wanderer's move is the 120th
    EXPECT_EQ(group.WanderCounter(), 0);
    // Only the wanderer whose move reaches 120 draws a new target, and the counter returns to 0.
    EXPECT_EQ(a.TargetX(), ax);
    EXPECT_NE(b.TargetX(), bx);
}

}  // namespace
}  // namespace tirowan
