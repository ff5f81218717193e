// Spark bursts: how particles are thrown, how long a burst lives and how it is drawn.
#include "spark.h"

#include <gtest/gtest.h>

#include "game_harness.h"
#include "platform/crt.h"

namespace virek {
namespace {

TEST(SparkTest, SpeedFourThrowsParticlesWithinThreeEachWay) {
    platform::crt::srand(1);
    Spark spark;
    // Each spawn returns the number of bursts held so far, 1 and then 2.
    EXPECT_EQ(spark.Spawn(100, 200, 4, 32), 1);
    EXPECT_EQ(spark.SpawnColored(0, 0, 1, 2, 3, 4, 32.9), 2);  // count truncated
    const SparkBurst& burst = *spark.Bursts().front();
    // Spawn's burst takes the colour (255, 128, 32); the second burst, from SpawnColored, carries
    // its own colour.
    EXPECT_EQ(burst.Red(), 255);
    EXPECT_EQ(burst.Green(), 128);
    EXPECT_EQ(burst.Blue(), 32);
    ASSERT_EQ(burst.Particles().size(), 32u);
    EXPECT_EQ(spark.Bursts().back()->Particles().size(), 32u);
    bool some_fast = false;
    for (const SparkParticle& p : burst.Particles()) {
        EXPECT_EQ(p.x, 100);
        EXPECT_EQ(p.y, 200);
        // Every particle starts at the spawn point, and at speed 4 each velocity component stays
        // within 3 either way.
        EXPECT_LE(std::abs(p.vx), 3.0);
        EXPECT_LE(std::abs(p.vy), 3.0);
        some_fast = some_fast || std::abs(p.vx) > 1.5 || std::abs(p.vy) > 1.5;
    }
    EXPECT_TRUE(some_fast);  // an irregular cloud, not all at rest
}

TEST(SparkTest, SpeedOneParticlesStandStill) {
    Spark spark;
    spark.Spawn(10, 10, 1, 8);
    for (const SparkParticle& p : spark.Bursts().front()->Particles()) {
        // Speed 1 leaves no room for motion: every component is exactly zero.
        EXPECT_EQ(p.vx, 0);
        EXPECT_EQ(p.vy, 0);
    }
}

TEST(SparkTest, BurstFinishesOnItsThirtiethUpdateInSpawnOrder) {
    Spark spark;
    spark.Spawn(0, 0, 2, 4);
    for (int i = 0; i < 10; ++i) {
        spark.Update();
    }
    spark.Spawn(0, 0, 2, 4);
    for (int i = 0; i < 19; ++i) {
        spark.Update();
    }
    ASSERT_EQ(spark.BurstCount(), 2);
    // The first burst has had 29 updates and the second 19; life counts down from 30, so the first
    // is at 30 - 29 = 1.
    EXPECT_EQ(spark.Bursts().front()->Life(), 1);
    spark.Update();  // the first burst's 30th update
    ASSERT_EQ(spark.BurstCount(), 1);
    // The finished burst leaves the front, so the list stays oldest first; the second burst's 20
    // updates leave 30 - 20 = 10.
    EXPECT_EQ(spark.Bursts().front()->Life(), 10);
    spark.Clear();
    EXPECT_EQ(spark.BurstCount(), 0);
}

TEST(SparkTest, ParticlesMoveByTheirSpeedEachUpdate) {
    platform::crt::srand(7);
    Spark spark;
    spark.Spawn(50, 60, 8, 16);
    const std::vector<SparkParticle> before = spark.Bursts().front()->Particles();
    spark.Update();
    spark.Update();
    const auto& after = spark.Bursts().front()->Particles();
    for (std::size_t i = 0; i < before.size(); ++i) {
        // Velocities do not change between updates, so two updates move each particle by exactly
        // twice its speed.
        EXPECT_DOUBLE_EQ(after[i].x, before[i].x + 2 * before[i].vx);
        EXPECT_DOUBLE_EQ(after[i].y, before[i].y + 2 * before[i].vy);
    }
}

using SparkDrawingTest = testing::DrawingTest;

TEST_F(SparkDrawingTest, BurstShrinksAndDarkensWithItsLife) {
    Spark spark;
    spark.Attach(Device());
    // Speed 1 and count 1 give a single particle that stays at (320, 240).
    spark.SpawnColored(320, 240, 240, 120, 60, 1, 1);  // one still particle
    BeginFrame();
    // Additive blending onto a black frame, so each covered pixel reads back the drawn colour
    // itself.
    Graphics().SetBlendMode(framework::kBlendAdditive);
    spark.Draw();
    EndFrame();
    // Life 30: a 16 x 16 square centred on (320, 240) in the full colour.
    EXPECT_EQ(Pixel(312, 232), 0xF0783Cu);
    EXPECT_EQ(Pixel(327, 247), 0xF0783Cu);
    EXPECT_EQ(Pixel(311, 240), 0u);
    EXPECT_EQ(Pixel(328, 240), 0u);
    for (int i = 0; i < 15; ++i) {
        spark.Update();
    }
    BeginFrame();
    spark.Draw();
    EndFrame();
    // Life 15: 8 x 8 at half the colour.
    EXPECT_EQ(Pixel(316, 236), 0x783C1Eu);
    EXPECT_EQ(Pixel(323, 243), 0x783C1Eu);
    EXPECT_EQ(Pixel(315, 240), 0u);
    EXPECT_EQ(Pixel(324, 240), 0u);
}

}  // namespace
}  // namespace virek
