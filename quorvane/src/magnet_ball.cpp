/*
 * Steps the ball once per Update. The Space key or a spike kills it, and touching a large N magnet
 * and then a large S magnet finishes it. Otherwise the player magnet and both fixed fields change
 * its velocity, walls and small magnets bounce it, and Move applies friction and the speed limit.
 * Once the ball is finished or dying, Update only runs a fixed rise or fall. Move aims its speed
 * limit at the player magnet position saved by Draw, so Draw must run between updates for that aim
 * to follow the magnet.
 */
#include "magnet_ball.h"

#include <cmath>

#include "game_engine.h"
#include "platform/keys.h"
#include "stage_map.h"
#include "tile_kind.h"

namespace quorvane {

std::int32_t Truncate(double value) {
    if (!(value > -2147483648.0)) {  // also NaN, which the forces never produce
        return INT32_MIN;
    }
    if (value >= 2147483647.0) {
        return INT32_MAX;
    }
    return static_cast<std::int32_t>(value);
}

std::int32_t CellOf(double value) {
    return Truncate(value) / kCellSize;
}

int MagnetBall::Init(GameEngine* engine, const StageMap* map, SmallMagnetField* small,
                     BigMagnetField* big, const MagnetPosition* magnet, const std::uint8_t* keys,
                     const std::uint8_t* previous_keys) {
    engine_ = engine;
    map_ = map;
    small_ = small;
    big_ = big;
    magnet_ = magnet;
    keys_ = keys;
    previous_keys_ = previous_keys;
    Reset();
    if (engine_ != nullptr) {
        engine_->SetColourKey(1, 255, 255, 255);
        texture_n_ = engine_->LoadTexture("image\\ball_n_1.png");
        texture_s_ = engine_->LoadTexture("image\\ball_s_1.png");
    }
    return 0;
}

int MagnetBall::Update() {
    force_acted = 0;
    if (keys_ != nullptr && previous_keys_ != nullptr && (keys_[platform::kVkSpace] & 0x80) != 0 &&
        (previous_keys_[platform::kVkSpace] & 0x80) == 0) {
        vy = -10.0;
        dying = 1;
        return -1;
    }
    if (finished != 0) {
        // Finishing sets vy to 10, so the ball first sinks, slows by 0.5 per update, stops after
        // 20 updates and then rises until y passes -490.
        if (y > -490.0) {
            vy -= 0.5;
            x += vx;
            y += vy;
        }
        return 0;
    }
    if (dying != 0) {
        // Dying sets vy to -10: the ball hops up for 20 updates, then falls until y reaches 1850.
        if (y < 1850.0) {
            vy += 0.5;
            x += vx;
            y += vy;
        }
        return 0;
    }
    const int touched = big_ != nullptr ? big_->Touch(Truncate(x), Truncate(y)) : 0;
    // touched_n stays set once an N magnet is touched, so the finish needs N first; an S touch
    // without it only flips the pole to S.
    if (touched == 1) {
        touched_n = 1;
        pole = kPoleN;
    } else if (touched == 2) {
        pole = kPoleS;
        if (touched_n != 0) {
            vy = 10.0;
            finished = 1;
        }
    }
    // An S ball is pulled toward the player magnet and an N ball is pushed away.
    if (pole == kPoleS) {
        Attract();
    } else {
        Repel();
    }
    const int small_count = small_ != nullptr ? small_->ApplyForce(x, y, &vx, &vy, pole) : 0;
    const int big_count = big_ != nullptr ? big_->ApplyForce(x, y, &vx, &vy, pole) : 0;
    // Any acting fixed magnet marks a force, so Move skips friction this update.
    if (small_count > 0 || big_count > 0) {
        force_acted = 1;
    }
    if (Collide() == -1) {
        return -1;
    }
    Move();
    return 0;
}

void MagnetBall::Push(double sign) {
    if (magnet_ == nullptr) {
        return;
    }
    std::int32_t mx = 0;
    std::int32_t my = 0;
    magnet_->GetPosition(&mx, &my);
    const double dx = mx - x;
    const double dy = my - y;
    const double dist = std::sqrt(dx * dx + dy * dy);
    // At exactly 300 pixels the force is zero, yet force_acted is still set.
    if (dist > kMagnetRange) {
        return;
    }
    double fx = 0.0;
    double fy = 0.0;
    MagnetForce(kMagnetStrength, kMagnetRange, dx, dy, dist, &fx, &fy);
    force_acted = 1;
    vx += sign * fx;
    vy += sign * fy;
}

int MagnetBall::Attract() {
    Push(1.0);
    return 0;
}

int MagnetBall::Repel() {
    Push(-1.0);
    return 0;
}

BallContact BallContactWith(std::int32_t tile, std::uint8_t pole) {
    switch (tile) {
        case kWall:
        case kBallWall:
            return BallContact::kBounces;
        case kStopWall:
            return BallContact::kStops;
        case kSpike:
            return BallContact::kKills;
        case kBlueGate:
            return pole == kPoleN ? BallContact::kBounces : BallContact::kPasses;
        case kRedGate:
            return pole == kPoleS ? BallContact::kBounces : BallContact::kPasses;
        default:
            return BallContact::kPasses;
    }
}

bool MagnetBall::Bounces(double probe_x, double probe_y, double* speed) const {
    if (map_ == nullptr) {
        return false;
    }
    switch (BallContactWith(map_->GetCell(CellOf(probe_x), CellOf(probe_y)), pole)) {
        case BallContact::kBounces:
            return true;
        case BallContact::kStops:
            *speed = 0.0;
            return false;
        default:
            return false;
    }
}

int MagnetBall::Collide() {
    bool bounce_x = false;
    bool bounce_y = false;
    if (small_ != nullptr) {
        bounce_x = small_->Touch(Truncate(x + vx), Truncate(y));
        bounce_y = small_->Touch(Truncate(x), Truncate(y + vy));
    }
    // A small magnet or a bouncing tile on an axis probe reverses that axis; a StopWall zeroes it
    // instead, through Bounces.
    bounce_x = Bounces(x + vx, y, &vx) || bounce_x;
    bounce_y = Bounces(x, y + vy, &vy) || bounce_y;
    // The kill probe is diagonal and reads vx and vy after any StopWall zeroing, so a stopped axis
    // probes the ball's own column or row.
    if (map_ != nullptr && BallContactWith(map_->GetCell(CellOf(x + vx), CellOf(y + vy)), pole) ==
                               BallContact::kKills) {
        vy = -10.0;
        dying = 1;
        return -1;
    }
    if (bounce_x) {
        vx = -vx;
    }
    if (bounce_y) {
        vy = -vy;
    }
    return 0;
}

int MagnetBall::Move() {
    const double speed = std::fabs(vx) + std::fabs(vy);
    // Friction removes 0.1 in total from |vx| + |vy|, split by each axis' share. For example, vx 3
    // and vy 1 give k 0.025, so vx becomes 2.925 and vy 0.975. An axis smaller than its share
    // drops to 0.
    const double k = speed > 0.0 ? kFriction / speed : 0.0;  // a ball at rest stays at rest
    const double fx = std::fabs(k * vx);
    const double fy = std::fabs(k * vy);
    if (force_acted == 0) {
        vx = vx > fx ? vx - fx : (vx < -fx ? vx + fx : 0.0);
        vy = vy > fy ? vy - fy : (vy < -fy ? vy + fy : 0.0);
    }
    const double dx = drawn_magnet_x - x;
    const double dy = drawn_magnet_y - y;
    const double spread = std::fabs(dx) + std::fabs(dy);
    if (spread > 0.0) {
        // Each axis is capped by its share of 6 along the line to the magnet: dx 30 and dy -10
        // give spread 40, s 0.15, and caps of 4.5 and 1.5.
        const double s = kSpeedLimit / spread;
        const double cap_x = std::fabs(s * dx);
        const double cap_y = std::fabs(s * dy);
        vx = std::fmin(std::fmax(vx, -cap_x), cap_x);
        vy = std::fmin(std::fmax(vy, -cap_y), cap_y);
    } else {
        // On the magnet's own point the limit has no direction: keep the ball's, at most 6.
        const double now = std::fabs(vx) + std::fabs(vy);
        if (now > kSpeedLimit) {
            vx *= kSpeedLimit / now;
            vy *= kSpeedLimit / now;
        }
    }
    x += vx;
    y += vy;
    return 0;
}

void MagnetBall::Draw(int camera_x, int camera_y) {
    if (magnet_ != nullptr) {
        magnet_->GetPosition(&drawn_magnet_x, &drawn_magnet_y);
    }
    if (engine_ == nullptr) {
        return;
    }
    const int picture = pole == kPoleS ? texture_s_ : texture_n_;
    int at_x = 312;
    int at_y = 232;
    // While the camera follows a living ball, it is drawn at a fixed screen point; otherwise it is
    // drawn at its map position less 8 and the camera offset.
    if (finished != 0 || dying != 0 || camera_on_ball == 0) {
        at_x = Truncate(x) - 8 - camera_x;
        at_y = Truncate(y) - 8 - camera_y;
    }
    engine_->DrawSprite(at_x, at_y, 0, 0, 32, 32, 0.5f, 0.5f, 0, picture);
}

void MagnetBall::SetPosition(std::int32_t new_x, std::int32_t new_y) {
    spawn_x = new_x;
    spawn_y = new_y;
    x = new_x;
    y = new_y;
}

void MagnetBall::GetPosition(std::int32_t* out_x, std::int32_t* out_y) const {
    *out_x = Truncate(x);
    *out_y = Truncate(y);
}

void MagnetBall::Respawn() {
    x = spawn_x;
    y = spawn_y;
}

void MagnetBall::Reset() {
    x = 100.0;
    y = 100.0;
    vx = 0.0;
    vy = 0.0;
    pole = kPoleS;
    touched_n = 0;
    camera_on_ball = 1;
    finished = 0;
    dying = 0;
}

}  // namespace quorvane
