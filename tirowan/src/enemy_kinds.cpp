/*
 * Gives the special kinds their behaviour by overriding Enemy's hooks. The wanderer picks new
 * targets through a counter its group shares. The two wobbling kinds advance a phase of 0 to 359
 * degrees after every update. The splitter fires six cores when its explosion starts, and a core
 * flies straight until it leaves the screen.
 */
#include "enemy_kinds.h"

#include <cmath>

#include "enemy_group.h"
#include "framework/random_range.h"

namespace tirowan {

namespace {

constexpr double kDegreesToRadians = 0.017453292;
constexpr int kCoresReleased = 6;

int NextPhase(int phase) {
    // 359 wraps back to 0, so the phase repeats every 360 updates.
    return phase + 1 == 360 ? 0 : phase + 1;
}

}  // namespace

void Enemy02::InitWander(int* shared_counter) {
    counter_ = shared_counter;
    DrawTarget();
}

void Enemy02::DrawTarget() {
    target_x_ = framework::RandomRange(0.0f, 640.0f);
    target_y_ = framework::RandomRange(0.0f, 480.0f);
}

void Enemy02::Move() {
    double c = 0.0;
    double d = 0.0;
    Heading(target_x_, target_y_, &c, &d);
    x_ -= c;
    y_ -= d;
    // The counter is shared, so only the wanderer whose move takes it to 120 draws a new target
    // and resets it. With three wanderers, one step of moves adds 3.
    if (counter_ != nullptr && ++*counter_ == kWanderRetargetSteps) {
        DrawTarget();
        *counter_ = 0;
    }
}

void Enemy04::Move() {
    double c = 0.0;
    double d = 0.0;
    Heading(320.0, 240.0, &c, &d);
    // The same offset goes on both axes, so the wobble runs along the diagonal, at most 1 pixel
    // either way.
    const double w = std::sin(phase_ * kDegreesToRadians);
    x_ -= c + w;
    y_ -= d + w;
    Push(c, d);
}

void Enemy04::AfterUpdate() {
    phase_ = NextPhase(phase_);
}

void Enemy05::Move() {
    double c = 0.0;
    double d = 0.0;
    Heading(320.0, 240.0, &c, &d);
    // Sine on x and cosine on y trace a unit circle around the path every 360 steps.
    const double a = phase_ * kDegreesToRadians;
    x_ -= c + std::sin(a);
    y_ -= d + std::cos(a);
    Push(c, d);
}

void Enemy05::AfterUpdate() {
    phase_ = NextPhase(phase_);
}

void BigEnemy02::OnExplosionStart() {
    if (cores_ == nullptr) {
        return;
    }
    for (int i = 0; i < kCoresReleased; ++i) {
        // Six unit directions 60 degrees apart, starting along +x, so each core moves 1 pixel per
        // step.
        const double theta = i * (1.0 / 6.0) * 2.0 * 3.141592653589793;
        cores_->SpawnWithDirection(x_, y_, std::cos(theta), std::sin(theta));
    }
}

void BigEnemy02Core::Move() {
    const double y_before = y_;
    x_ += dx_;
    // x is tested after the move but y before it, so a core leaving past the top or bottom is
    // removed one step later than at the sides. Either way it skips the explosion and scores
    // nothing.
    if (x_ <= 0.0 || x_ >= 640.0) {
        alive_ = 0;
        score_ = 0;
    }
    if (y_before <= 0.0 || y_before >= 480.0) {
        alive_ = 0;
        score_ = 0;
    }
    y_ += dy_;
}

}  // namespace tirowan
