// Flight paths by age and the wave schedule's instants, strict windows and end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle_fixture.h"
#include "battle_manager.h"
#include "flight_paths.h"
#include "wave_schedule.h"

namespace {

using namespace veldris;
namespace gfx = platform::gfx;

// Each case places a path at an age in milliseconds and checks all three coordinates to within
// 1e-5; for example A2 mirrors A1 in x and y with z half a unit further: (−6, 1.5, 14) against (6,
// −1.5, 14.5) at 0, and (0, 0.5, 8.6) against (0, −0.5, 9.1) at 4500.
TEST(FlightPaths, PositionsAtChosenAges) {
    const struct {
        const char* name;
        PathPosition path;
        std::int32_t age;
        gfx::Vector3 at;
    } cases[] = {
        {"A1 enters", PathA1, 0, {-6, 1.5f, 14}},
        {"A2 enters", PathA2, 0, {6, -1.5f, 14.5f}},
        {"A1 at s = 4", PathA1, 3500, {1, 1.5f, 9.8f}},
        {"A1 stepping down", PathA1, 3750, {1, 1.0f, 9.5f}},
        {"A1 crossing back", PathA1, 4500, {0, 0.5f, 8.6f}},
        {"A1 low", PathA1, 5250, {-1, 0, 7.7f}},
        {"A1 leaving", PathA1, 7000, {2, -0.5f, 5.6f}},
        {"A2 mirrors A1", PathA2, 4500, {0, -0.5f, 9.1f}},
        {"B1", PathB1, 4000, {0, 0.8f, 8.2f}},
        {"B2", PathB2, 4000, {0, -0.8f, 8.2f}},
        {"C1", PathC1, 2000, {0.8f, 0, 12.6f}},
        {"C2", PathC2, 3000, {-0.8f, 2, 11.4f}},
        {"D1", PathD1, 1000, {6, -0.8f - std::sin(2.0f), 11.8f}},
        {"D2", PathD2, 1000, {-6, 0.8f + std::sin(2.0f), 13.8f}},
        {"E1", PathE1, 0, {1, 0, 18}},
        {"E2", PathE2, 0, {-1, 0, 17}},
    };
    for (const auto& c : cases) {
        // The path is a plain function of age, so the same age always gives the same point.
        const gfx::Vector3 p = c.path(c.age);
        EXPECT_NEAR(p.x, c.at.x, 1e-5) << c.name;
        EXPECT_NEAR(p.y, c.at.y, 1e-5) << c.name;
        EXPECT_NEAR(p.z, c.at.z, 1e-5) << c.name;
    }
}

// A jump where two pieces of the profile meet would show as a difference above 1e-5 between the
// breakpoint and the largest float just below it.
TEST(FlightPaths, ProfileIsContinuousWhereItsPiecesMeet) {
    for (float s : {4.0f, 6.0f, 10.0f, 12.0f}) {
        // Every s here is positive, so stepping towards 0 gives the float immediately below s.
        const float before = std::nextafter(s, 0.0f);
        EXPECT_NEAR(PathProfileX(before), PathProfileX(s), 1e-5) << s;
        EXPECT_NEAR(PathProfileY(before), PathProfileY(s), 1e-5) << s;
    }
    // The values there: the corners of the path.
    EXPECT_FLOAT_EQ(PathProfileX(4), 1);
    EXPECT_FLOAT_EQ(PathProfileY(6), 0);
    EXPECT_FLOAT_EQ(PathProfileX(10), -1);
    EXPECT_FLOAT_EQ(PathProfileY(12), -1);
}

// A1 is still at or inside x = 15 at 13500 ms and past it at 13520 ms, so it crosses the edge
// between those two ages.
TEST(FlightPaths, A1LeavesOnTheRightAtAbout13AndAHalfSeconds) {
    EXPECT_LE(PathA1(13500).x, 15.0f);
    EXPECT_GT(PathA1(13520).x, 15.0f);
}

// last_spawn_ and state_ carry over between Run calls within one test, as they do between frames
// of a battle.
class WaveScheduleTest : public veldris_test::BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // The spawner is made after the fixture's SetUp because its Setup needs objects_ and
        // battle_, and TearDown destroys it before those go.
        spawner_ = new EnemySpawner();
        spawner_->Setup(objects_, battle_);
    }
    void TearDown() override {
        spawner_->Destroy();
        BattleFixture::TearDown();
    }
    int Run(std::int32_t ms) {
        return RunWaveSchedule(ms, &last_spawn_, &state_, spawner_, nullptr);
    }
    EnemySpawner* spawner_ = nullptr;
    std::int32_t last_spawn_ = 0;
    std::int32_t state_ = 0;
};

// The first instant is about 785.4, so 785 is too early and 786 is the first time past it;
// last_spawn_ records the time passed in, not the instant.
TEST_F(WaveScheduleTest, FirstSpawnIsTheFirstPassAfter785MsOnA1) {
    EXPECT_EQ(Run(785), 0);
    EXPECT_EQ(objects_->LiveCount(), 0);
    EXPECT_EQ(Run(786), 1);
    EXPECT_EQ(last_spawn_, 786);
    ASSERT_EQ(objects_->LiveCount(), 1);
    // The object has no position from the path until it is updated once.
    objects_->UpdateAll();  // the path places it, at age 0
    const gfx::Vector3 p = objects_->Get(0)->GetPosition();
    EXPECT_FLOAT_EQ(p.x, -6);
    EXPECT_FLOAT_EQ(p.y, 1.5f);
    EXPECT_FLOAT_EQ(p.z, 14);
    EXPECT_EQ(battle_->Enemies()->LiveCount(), 1);
    EXPECT_FLOAT_EQ(battle_->Enemies()->GetBox(0)->position.x, -6);
}

// SpawnInstant(500, 1) is 500·π; the window is strict, so a time equal to the instant spawns
// nothing and the next float up does, with last_spawn_ truncated to 1570.
TEST_F(WaveScheduleTest, APatternAtExactlyAnInstantDoesNotSpawn) {
    const float instant = SpawnInstant(500, 1);
    EXPECT_FLOAT_EQ(instant, 1570.7964f);
    last_spawn_ = 786;
    EXPECT_EQ(RunPattern(WavePattern::A, 500, instant, &last_spawn_, spawner_, nullptr), 0);
    EXPECT_EQ(RunPattern(WavePattern::A, 500, std::nextafter(instant, 2000.0f), &last_spawn_,
                         spawner_, nullptr),
              1);
    EXPECT_EQ(last_spawn_, 1570);
    // The last spawn time equal to an instant leaves it out as well.
    last_spawn_ = 0;
    EXPECT_EQ(RunPattern(WavePattern::A, 0, 100, &last_spawn_, spawner_, nullptr), 0);
    EXPECT_EQ(objects_->LiveCount(), 1);
}

// At most one spawn per call: 1600 spans two instants but spawns the earlier, and the 1570.8 one
// is never spawned later.
TEST_F(WaveScheduleTest, AStallSpawnsTheEarlierInstantAndLosesTheLater) {
    EXPECT_EQ(Run(1600), 1);  // spans 785.4 and 1570.8
    EXPECT_EQ(Run(1700), 0);
    EXPECT_EQ(Run(2300), 0);
    EXPECT_EQ(Run(2400), 1);  // the third instant, 2356.2
    EXPECT_EQ(objects_->LiveCount(), 2);
}

TEST_F(WaveScheduleTest, OneHundredTwentyEnemiesThenTheEndSetOnce) {
    int spawns = 0;
    std::int32_t ms = 0;
    // ms grows after each body, so when state_ turns nonzero ms is already one step past the
    // ending step.
    for (; state_ == 0; ms += 16) {
        const std::int32_t before = last_spawn_;
        const int r = Run(ms);
        // The call that ends the battle is not counted as a spawn even if it returns 1.
        spawns += r == 1 && state_ == 0 ? 1 : 0;
        // A return of 1 and a moved last_spawn_ must always go together.
        EXPECT_EQ(r == 1, last_spawn_ != before) << ms;
        objects_->UpdateAll();
        if (battle_->LiveTotal() != 0) {
            battle_->RunPass();
        }
    }
    EXPECT_EQ(spawns, 120);
    // 109955.74 / 16 is about 6872.2, so the first step past it is 6873 · 16 = 109968.
    EXPECT_EQ(ms - 16, 109968);  // the first 16 ms step after 109955.74
    EXPECT_EQ(last_spawn_, 109968);
    // With last_spawn_ at the end time, later runs neither spawn nor report the end again.
    state_ = 0;
    EXPECT_EQ(Run(ms), 0);
    EXPECT_EQ(Run(ms + 100000), 0);
    EXPECT_EQ(state_, 0);
}

TEST_F(WaveScheduleTest, WavesInTableOrderWithTheirPatterns) {
    int count[4] = {};
    for (const Wave& w : kWaves) {
        ++count[static_cast<int>(w.pattern)];
    }
    // 10 + 7 + 7 + 6 gives 30 waves in the table.
    EXPECT_EQ(count[0], 10);
    EXPECT_EQ(count[1], 7);
    EXPECT_EQ(count[2], 7);
    EXPECT_EQ(count[3], 6);
    EXPECT_NEAR(SpawnInstant(kWaves.back().time, 3), 99745.57, 0.05);
    // 70000·π/2 is about 109955.74, the end time the long loop above reaches.
    EXPECT_FLOAT_EQ(kBattleEndMs, 70000 * 3.1415927f / 2);
    // With the window open over all of them, the first wave wins.
    EXPECT_EQ(Run(60000), 1);
    objects_->UpdateAll();
    EXPECT_FLOAT_EQ(objects_->Get(0)->GetPosition().x, PathA1(0).x);
}

}  // namespace
