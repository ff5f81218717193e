// The manager's spawn rolls: the random draws in their order, the double spawn, the cooldown.
#include "enemy_manager.h"

#include <gtest/gtest.h>

#include "bomb.h"
#include "enemy_kinds.h"
#include "framework/random_range.h"
#include "home_base.h"
#include "platform/crt.h"

namespace tirowan {
namespace {

// A spawn point as the test predicts it. It is compared with the enemy's position within a small
// tolerance, because the enemy has already moved one step.
struct Expected {
    double x, y;
};

// Replays the draws of one spawn point: side, then x, then y.
Expected ExpectedPoint(float m) {
    using framework::RandomRange;
    Expected p{};
    // Case 0 puts the point up to m pixels left of the picture, case 1 right of 640, case 2 below
    // 480, and the default above 0. The other coordinate spans the picture. With m = 64, case 0
    // gives x in [-64, 0] and y in [0, 480].
    switch (platform::crt::rand() % 4) {
        case 0:
            p.x = RandomRange(-m, 0);
            p.y = RandomRange(0, 480);
            break;
        case 1:
            p.x = RandomRange(640, 640 + m);
            p.y = RandomRange(0, 480);
            break;
        case 2:
            p.x = RandomRange(0, 640);
            p.y = RandomRange(480, 480 + m);
            break;
        default:
            p.x = RandomRange(0, 640);
            p.y = RandomRange(-m, 0);
            break;
    }
    return p;
}

// A seed whose first draw % 10 is r.
std::uint32_t SeedForRoll(int r) {
    // Tries seeds from 1 upward until one gives r on its first draw. Callers reseed with the
    // returned seed, so the srand calls made during the search leave no trace.
    for (std::uint32_t seed = 1;; ++seed) {
        platform::crt::srand(seed);
        if (platform::crt::rand() % 10 == r) {
            return seed;
        }
    }
}

class EnemyManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bomb_.Reset(320, 240);
        core_.Reset(320, 240);
        manager_.Load(nullptr, nullptr, &bomb_, &core_);
    }
    Bomb bomb_;
    HomeBase core_;
    EnemyManager manager_;
};

TEST_F(EnemyManagerTest, BandBRollZeroSpawnsEnemy04ThenEnemy03AtTheirOwnPoints) {
    const std::uint32_t seed = SeedForRoll(0);
    platform::crt::srand(seed);
    // Uses up the roll draw, so the point draws below line up with the ones the manager makes
    // after its own roll.
    platform::crt::rand();  // the roll
    // Enemy04's point is drawn before Enemy03's. Swapping these two lines would compare each enemy
    // with the other's point.
    const Expected first = ExpectedPoint(64);
    const Expected second = ExpectedPoint(64);

    platform::crt::srand(seed);
    manager_.Update(140);
    ASSERT_EQ(manager_.Group(EnemyKind::Enemy04).Count(), 1);
    ASSERT_EQ(manager_.Group(EnemyKind::Enemy03).Count(), 1);
    EXPECT_EQ(manager_.EnemyCount(), 2);
    // Both have moved one step toward the core since they appeared.
    const Enemy& e04 = *manager_.Group(EnemyKind::Enemy04).Enemies().front();
    const Enemy& e03 = *manager_.Group(EnemyKind::Enemy03).Enemies().front();
    // Enemy04 may be up to 2 pixels from its drawn point and Enemy03 about 1, for the one move
    // each has made.
    EXPECT_NEAR(e04.X(), first.x, 2.0);
    EXPECT_NEAR(e04.Y(), first.y, 2.0);
    EXPECT_NEAR(e03.X(), second.x, 1.01);
    EXPECT_NEAR(e03.Y(), second.y, 1.01);
    // The Update that spawns has already taken one off the cooldown, as the band F case below also
    // shows with 39 of 40.
    EXPECT_EQ(manager_.SpawnCooldown(), 49);
}

TEST_F(EnemyManagerTest, WandererDrawsItsTargetAfterItsSpawnPoint) {
    const std::uint32_t seed = SeedForRoll(0);  // band A, r = 0: one Enemy02
    platform::crt::srand(seed);
    platform::crt::rand();
    ExpectedPoint(64);
    // The wanderer's target takes the two draws that follow its spawn point's x and y, so exact
    // equality holds only if Enemy02 draws them in this order.
    const float tx = framework::RandomRange(0, 640);
    const float ty = framework::RandomRange(0, 480);

    platform::crt::srand(seed);
    manager_.Update(170);
    ASSERT_EQ(manager_.Group(EnemyKind::Enemy02).Count(), 1);
    const auto& wanderer =
        static_cast<const Enemy02&>(*manager_.Group(EnemyKind::Enemy02).Enemies().front());
    EXPECT_EQ(wanderer.TargetX(), tx);
    EXPECT_EQ(wanderer.TargetY(), ty);
}

TEST_F(EnemyManagerTest, BigKindsComeFromUpTo128PixelsOut) {
    const std::uint32_t seed = SeedForRoll(0);  // band D, r = 0: BigEnemy01
    platform::crt::srand(seed);
    manager_.Update(70);
    ASSERT_EQ(manager_.Group(EnemyKind::BigEnemy01).Count(), 1);
    const Enemy& big = *manager_.Group(EnemyKind::BigEnemy01).Enemies().front();
    // The half-pixel margin inside each edge still counts a point drawn on the edge itself, such
    // as x = 0 from the left range, as outside.
    const bool outside = big.X() < 0.5 || big.X() > 639.5 || big.Y() < 0.5 || big.Y() > 479.5;
    EXPECT_TRUE(outside);
    EXPECT_GE(big.X(), -128.0);
    EXPECT_LE(big.X(), 640.0 + 128.0);
    EXPECT_GE(big.Y(), -128.0);
    EXPECT_LE(big.Y(), 480.0 + 128.0);
}

TEST_F(EnemyManagerTest, CooldownCountsDownAndSurvivesClear) {
    platform::crt::srand(3);
    manager_.Update(20);  // band F: period 40
    EXPECT_EQ(manager_.SpawnCooldown(), 39);
    const int spawned = manager_.EnemyCount();
    EXPECT_GE(spawned, 1);
    // Each of these 39 updates takes one off, bringing the cooldown from 39 to 0 without a new
    // roll.
    for (int i = 0; i < 39; ++i) {
        manager_.Update(20);
    }
    EXPECT_EQ(manager_.SpawnCooldown(), 0);
    // Clear removes the enemies but keeps the cooldown at 0, so the next Update rolls at once.
    manager_.Clear();
    EXPECT_EQ(manager_.EnemyCount(), 0);
    manager_.Update(20);  // rolls again at once
    EXPECT_EQ(manager_.SpawnCooldown(), 39);
    // Outside the bands nothing is rolled and the cooldown just runs down.
    manager_.Update(200);
    // An update with no roll still counts the cooldown down, from 39 to 38.
    EXPECT_EQ(manager_.SpawnCooldown(), 38);
}

}  // namespace
}  // namespace tirowan
