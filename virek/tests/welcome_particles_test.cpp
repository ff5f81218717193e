// The welcome screen's particles over a long run: bounded, saturating, never overflowing.
#include "welcome_particles.h"

#include <gtest/gtest.h>

#include <limits>

namespace virek {
namespace {

TEST(WelcomeParticlesTest, MotionModes) {
    std::deque<WelcomeParticle> particles(1);
    WelcomeParticle& p = particles.front();
    p.x = 100;
    p.y = 100;
    p.vx = 2.9;
    p.vy = -1.5;
    // Mode 0 leaves both position and speed unchanged.
    MoveWelcomeParticles(particles, 0);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 100);
    // Mode 1 adds each speed, truncated toward zero, to the integer position (2.9 gives 2, -1.5
    // gives -1), then adds 0.1 to vy.
    MoveWelcomeParticles(particles, 1);
    EXPECT_EQ(p.x, 102);  // truncated toward zero
    EXPECT_EQ(p.y, 98);
    EXPECT_NEAR(p.vy, -1.4, 1e-6);
    // Mode 2 leaves x in place and changes only y.
    MoveWelcomeParticles(particles, 2);
    EXPECT_EQ(p.x, 102);  // only falling
    EXPECT_EQ(p.y, 96);
}

TEST(WelcomeParticlesTest, PositionsSaturateHoweverLongItRuns) {
    std::deque<WelcomeParticle> particles(2);
    particles[0].vy = 5;
    particles[1].x = std::numeric_limits<std::int32_t>::max() - 3;
    particles[1].vx = 1e300;
    particles[1].vy = -1e300;
    // Particle 0 keeps speeding up, and particle 1 starts near the int32 maximum with speeds far
    // beyond the int range. Positions must stop at the int32 limits and vy must stay at or under
    // 1e9 instead of overflowing.
    for (int step = 0; step < 500000; ++step) {  // more than two hours of steps
        MoveWelcomeParticles(particles, 1);
    }
    EXPECT_EQ(particles[0].y, std::numeric_limits<std::int32_t>::max());
    EXPECT_LE(particles[0].vy, 1e9);
    EXPECT_EQ(particles[1].x, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(particles[1].y, std::numeric_limits<std::int32_t>::min());
    EXPECT_FALSE(IsWelcomeParticleVisible(particles[0]));
}

TEST(WelcomeParticlesTest, ListIsBoundedAndDropsTheOldest) {
    std::deque<WelcomeParticle> particles;
    for (std::size_t i = 0; i < WelcomeScreenState::kMaxParticles + 10; ++i) {
        WelcomeParticle p;
        p.red = static_cast<std::int32_t>(i);
        // Each add beyond kMaxParticles drops the front, so after kMaxParticles + 10 adds the
        // first ten are gone.
        AddWelcomeParticle(particles, p);
    }
    ASSERT_EQ(particles.size(), WelcomeScreenState::kMaxParticles);
    EXPECT_EQ(particles.front().red, 10);
    EXPECT_EQ(particles.back().red,
              static_cast<std::int32_t>(WelcomeScreenState::kMaxParticles + 9));
}

TEST(WelcomeParticlesTest, VisibleWhileTheSquareTouchesThePicture) {
    // The tested bounds: x -15 and 655 are visible while -16 and 656 are not; y 495 is visible
    // while 496 is not.
    const std::pair<WelcomeParticle, bool> cases[] = {
        {{-15, 0, 0, 0, 0, 0, 0}, true},   {{-16, 0, 0, 0, 0, 0, 0}, false},
        {{655, 479, 0, 0, 0, 0, 0}, true}, {{656, 0, 0, 0, 0, 0, 0}, false},
        {{0, 495, 0, 0, 0, 0, 0}, true},   {{0, 496, 0, 0, 0, 0, 0}, false},
    };
    for (const auto& [p, visible] : cases) {
        EXPECT_EQ(IsWelcomeParticleVisible(p), visible) << p.x << "," << p.y;
    }
}

}  // namespace
}  // namespace virek
