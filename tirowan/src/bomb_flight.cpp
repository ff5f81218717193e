/*
 * Bomb physics in a 640 x 480 picture. StepBomb handles the left button: it grabs the bomb within
 * kBombGrabRadius and drags it, clamped to the edges. On release it starts a flight from rest.
 * FlyBomb moves the bomb and turns velocities at the walls. It pulls the bomb toward the spring
 * centre in proportion to its distance, scaling the pull by brake on any axis moving against it.
 * The flight ends near the centre once both velocities are slow.
 */
#include "bomb_flight.h"

#include <cmath>

namespace tirowan {

namespace {

constexpr double kPictureWidth = 640.0;
constexpr double kPictureHeight = 480.0;
constexpr double kSpringStrength = 0.01;

// Keeps v within 0..limit inclusive; example: -5 gives 0 and 700 against 640 gives 640.
double ClampEdge(double v, double limit) {
    if (v <= 0.0) {
        return 0.0;
    }
    if (v >= limit) {
        return limit;
    }
    return v;
}

// Truncation toward zero lies within -1..1 exactly when |v| < 2.
bool IsSlow(double v) {
    // Example: 1.9 truncates to 1 and counts as slow; -2.0 stays -2 and does not.
    const double t = std::trunc(v);
    return t >= -1.0 && t <= 1.0;
}

}  // namespace

void ResetBomb(BombState& bomb, int x, int y) {
    bomb.x = x;
    bomb.y = y;
    bomb.vx = 0.0;
    bomb.vy = 0.0;
    bomb.radius = kBombRadius;
    bomb.grabbed = 0;
    bomb.flying = 0;
}

void StepBomb(BombState& bomb, const PointerSample& pointer) {
    const double mx = pointer.x;
    const double my = pointer.y;
    if (pointer.left_down) {
        const double ex = mx - bomb.x;
        const double ey = my - bomb.y;
        // The grab offset is stored only on the first grabbing frame. The bomb keeps that offset
        // from the pointer while dragged, and it follows even if the pointer later leaves the
        // radius.
        if (std::sqrt(ex * ex + ey * ey) <= kBombGrabRadius) {
            if (!bomb.grabbed) {
                bomb.grab_dx = ex;
                bomb.grab_dy = ey;
                bomb.flying = 0;
            }
            bomb.grabbed = 1;
        }
        if (bomb.grabbed) {
            bomb.x = ClampEdge(mx - bomb.grab_dx, kPictureWidth);
            bomb.y = ClampEdge(my - bomb.grab_dy, kPictureHeight);
        }
    } else if (bomb.grabbed) {
        // A release always starts from rest, so the flight is driven by the spring alone.
        bomb.vx = 0.0;
        bomb.vy = 0.0;
        bomb.flying = 1;
        bomb.brake = kBrakeStart;
        bomb.grabbed = 0;
    }
    if (!bomb.grabbed && bomb.flying == 1) {
        FlyBomb(bomb);
    }
}

void FlyBomb(BombState& bomb) {
    // The angle is taken before the move, so the pull's direction comes from the old position
    // while its size d comes from the new one.
    const double theta = std::atan2(bomb.y - kSpringCentreY, bomb.x - kSpringCentreX);

    bomb.x += bomb.vx;
    bomb.y += bomb.vy;

    // Only the velocity turns at a wall; the bomb is not pulled back inside.
    if (bomb.x <= 0.0 || bomb.x >= kPictureWidth) {
        bomb.vx = -bomb.vx;
    }
    if (bomb.y <= 0.0 || bomb.y >= kPictureHeight) {
        bomb.vy = -bomb.vy;
    }

    const double ox = bomb.x - kSpringCentreX;
    const double oy = bomb.y - kSpringCentreY;
    const double d = std::sqrt(ox * ox + oy * oy);
    double ax = -kSpringStrength * d * std::cos(theta);
    double ay = -kSpringStrength * d * std::sin(theta);

    bool braked = false;
    // The pull on an axis is scaled only while the velocity on that axis points against it; brake
    // grows once per step if either axis was scaled.
    if (ax * bomb.vx < 0.0) {
        ax *= bomb.brake;
        braked = true;
    }
    if (ay * bomb.vy < 0.0) {
        ay *= bomb.brake;
        braked = true;
    }
    if (braked) {
        bomb.brake += kBrakeGrowth;
    }

    bomb.vx += ax;
    bomb.vy += ay;

    // The flight ends only within 1 pixel of the spring centre with both velocities truncating to
    // -1..1; otherwise the bomb keeps flying.
    if (ox * ox + oy * oy <= 1.0 && IsSlow(bomb.vx) && IsSlow(bomb.vy)) {
        bomb.flying = 0;
    }
}

}  // namespace tirowan
