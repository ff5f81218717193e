/*
 * Steers the player's ship. Each bank, dive or climb call adds ±2 to a roll, pitch or yaw rate and
 * moves the ship 0.05 along x or y, but only while that coordinate is short of ±1 in that
 * direction. ApplyAttitude turns the rates into a yaw-pitch-roll rotation at 2 degrees per unit.
 * Draw then resets the attitude, which damps every rate by one unit toward zero and caps it at
 * ±10.
 */
#include "player_ship.h"

#include <algorithm>

namespace veldris {

namespace gfx = platform::gfx;

namespace {

constexpr float kStep = 0.05f;
// ApplyAttitude multiplies rate × 2 × this, so a rate of 10 turns about 0.349 radians, or 20
// degrees.
constexpr float kDegrees = 0.017453293005625408f;  // 3.1415927 / 180
constexpr float kMaxRate = 10.0f;

}  // namespace

int PlayerShip::Init() {
    GameObject::Init();
    roll_rate = pitch_rate = yaw_rate = 0;
    ResetAttitude(0);
    direction_ = {0, 0, 1};
    return 0;
}

int PlayerShip::Draw() {
    GameObject::Draw();
    ResetAttitude(0);
    return 0;
}

int PlayerShip::BankRight() {
    roll_rate -= 2;
    yaw_rate += 2;
    if (position_.x < 1) {
        Translate({kStep, 0, 0});
    }
    return 0;
}

int PlayerShip::BankLeft() {
    roll_rate += 2;
    yaw_rate -= 2;
    if (position_.x > -1) {
        Translate({-kStep, 0, 0});
    }
    return 0;
}

int PlayerShip::Dive() {
    pitch_rate += 2;
    if (position_.y > -1) {
        Translate({0, -kStep, 0});
    }
    return 0;
}

int PlayerShip::Climb() {
    pitch_rate -= 2;
    if (position_.y < 1) {
        Translate({0, kStep, 0});
    }
    return 0;
}

int PlayerShip::ApplyAttitude() {
    return RotateYawPitchRoll(yaw_rate * 2 * kDegrees, pitch_rate * 2 * kDegrees,
                              roll_rate * 2 * kDegrees);
}

int PlayerShip::ResetAttitude(float angle) {
    DampRates();
    rotation_ = gfx::MatrixRotationY(angle);
    if (box_ != nullptr) {
        box_->rotation = gfx::MatrixIdentity();
    }
    direction_ = {0, 0, 1};
    return 0;
}

int PlayerShip::DampRates() {
    // Rates only ever change by whole steps, so they stay integral and cannot overshoot: 4 becomes
    // 3, and 1 becomes 0, which the second test then leaves alone.
    for (float* rate : {&roll_rate, &pitch_rate, &yaw_rate}) {
        if (*rate > 0) {
            *rate -= 1;
        }
        if (*rate < 0) {
            *rate += 1;
        }
    }
    // A roll of −13 becomes −12 after damping and −10 after the cap.
    for (float* rate : {&roll_rate, &pitch_rate, &yaw_rate}) {
        *rate = std::clamp(*rate, -kMaxRate, kMaxRate);
    }
    return 0;
}

PlayerShip* CreatePlayerShip(int type) {
    return type == 0 ? new PlayerShip() : nullptr;
}

}  // namespace veldris
