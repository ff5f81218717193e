/*
 * These free functions work on the welcome screen's particle deque. Adding drops the oldest
 * particle at the cap, moving adds velocity to the integer positions and gravity to vy, and the
 * visibility test checks against a 640 x 480 picture.
 */
#include "welcome_particles.h"

#include "saturate.h"

namespace virek {
namespace {

constexpr double kGravity = static_cast<double>(0.1f);
constexpr double kMaxFallSpeed = 1.0e9;
constexpr int kSize = 16;

std::int32_t Advance(std::int32_t position, double speed) {
    // The sum is taken in double, so even a huge speed reaches SaturateToInt32 without
    // overflowing.
    return SaturateToInt32(static_cast<double>(position) + speed);
}

double Fall(double vy) {
    vy += kGravity;
    // The cap keeps vy finite however long a particle keeps falling.
    return vy > kMaxFallSpeed ? kMaxFallSpeed : vy;
}

}  // namespace

void AddWelcomeParticle(std::deque<WelcomeParticle>& particles, const WelcomeParticle& particle) {
    // Popping the front keeps the size at 4096 or below, and a deque makes dropping the oldest
    // particle cheap.
    if (particles.size() >= WelcomeScreenState::kMaxParticles) {
        particles.pop_front();
    }
    particles.push_back(particle);
}

void MoveWelcomeParticles(std::deque<WelcomeParticle>& particles, int motion_mode) {
    if (motion_mode == 1) {
        for (WelcomeParticle& p : particles) {
            p.x = Advance(p.x, p.vx);
            p.y = Advance(p.y, p.vy);
            p.vy = Fall(p.vy);
        }
    } else if (motion_mode == 2) {
        for (WelcomeParticle& p : particles) {
            p.y = Advance(p.y, p.vy);
            p.vy = Fall(p.vy);
        }
    }
}

bool IsWelcomeParticleVisible(const WelcomeParticle& particle) {
    return particle.x > -kSize && particle.x < 640 + kSize && particle.y > -kSize &&
           particle.y < 480 + kSize;
}

}  // namespace virek
