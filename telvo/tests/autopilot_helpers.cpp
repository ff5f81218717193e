#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "autopilot.h"
#include "enemy_bullets.h"
#include "platform/keys.h"

namespace telvo::testing {

namespace {

constexpr int kKeys[] = {
    platform::kVkLeft, platform::kVkRight, platform::kVkUp, platform::kVkDown, 'Z', 'X'};
constexpr int kHorizon = 20;     // frames looked ahead
constexpr double kNear = 160.0;  // bullets farther than this are ignored
constexpr double kDegrees = 3.1415926 / 180.0;

struct NearBullet {
    double x, y, vx, vy, radius;
};

std::vector<NearBullet> NearbyBullets(const RunState& s) {
    std::vector<NearBullet> near;
    const EnemyBulletPool& pool = *s.tables.enemy_bullets;
    const double px = s.tables.player.x;
    const double py = s.tables.player.y;
    for (std::size_t r = 0; r < kEnemySlots; ++r) {
        for (std::size_t i = 0; i < kBulletsPerEnemy; ++i) {
            const std::int32_t type = pool.type[r][i];
            if (type < 1 || type > 99) {
                continue;
            }
            const double x = pool.x[r][i];
            const double y = pool.y[r][i];
            if (std::abs(x - px) > kNear || std::abs(y - py) > kNear) {
                continue;
            }
            const double speed = BulletSpeed(type);
            const double a = pool.angle[r][i] * kDegrees;
            const double radius = type == 27 ? 28.0 : (type == 3 || type == 4 ? 14.0 : 11.0);
            near.push_back({x, y, speed * std::cos(a), speed * std::sin(a), radius});
        }
    }
    return near;
}

// The x of the enemy to stand under: the lowest one alive on the field.
double TargetX(const RunState& s) {
    const EnemyTable& e = s.tables.enemies;
    double best_y = -1e9;
    double x = 240.0;
    for (int i = 0; i < kEnemySlots; ++i) {
        if (e.type[i] >= 1 && e.type[i] != kExplosionMarker && e.hp[i] >= 1 && e.x[i] >= 0 &&
            e.x[i] <= 480 && e.y[i] >= 0 && e.y[i] <= 400 && e.y[i] > best_y) {
            best_y = e.y[i];
            x = e.x[i];
        }
    }
    return x;
}

}  // namespace

void Autopilot::Hold(ProgramRun& run, int index, bool down) {
    bool& held = held_[static_cast<std::size_t>(index)];
    if (held != down) {
        held = down;
        if (down) {
            run.Press(kKeys[index]);
        } else {
            run.Release(kKeys[index]);
        }
    }
}

void Autopilot::ReleaseAll(ProgramRun& run) {
    for (int i = 0; i < 6; ++i) {
        Hold(run, i, false);
    }
}

void Autopilot::Drive(ProgramRun& run, const RunState& s) {
    const std::vector<NearBullet> bullets = NearbyBullets(s);
    const double px = s.tables.player.x;
    const double py = s.tables.player.y;
    const double speed = s.tables.player_speed;
    const double target_x = TargetX(s);
    const int held_dx = (held_[1] ? 1 : 0) - (held_[0] ? 1 : 0);
    const int held_dy = (held_[3] ? 1 : 0) - (held_[2] ? 1 : 0);
    // The move whose first predicted touch comes latest, then the one with the least crowding
    // and the best place to fire from.
    int best_hit = -1;
    double best_cost = std::numeric_limits<double>::max();
    int best_dx = 0;
    int best_dy = 0;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            int first_hit = kHorizon + 1;
            double cost = 0.0;
            double x = px;
            double y = py;
            for (int k = 1; k <= kHorizon; ++k) {
                // The keys reach the game a couple of frames late: the held move goes on first.
                const bool late = k <= 2;
                const int mx = late ? held_dx : dx;
                const int my = late ? held_dy : dy;
                const double m = mx != 0 && my != 0 ? speed / 1.414 : speed;
                x = std::clamp(x + mx * m, 0.0, 480.0);
                y = std::clamp(y + my * m, 0.0, 480.0);
                for (const NearBullet& b : bullets) {
                    const double d = std::hypot(b.x + b.vx * k - x, b.y + b.vy * k - y);
                    if (d < b.radius + 6.0) {
                        first_hit = std::min(first_hit, k);
                    } else if (d < b.radius + 30.0) {
                        cost += 300.0 / (d * k);
                    }
                }
            }
            cost += std::abs(x - target_x) * 0.3 + std::abs(y - 380.0) * 0.3;
            // Corners and edges leave no way out.
            const double edge = std::min({x, 480.0 - x, 480.0 - y});
            cost += edge < 60.0 ? (60.0 - edge) * 3.0 : 0.0;
            if (first_hit > best_hit || (first_hit == best_hit && cost < best_cost)) {
                best_hit = first_hit;
                best_cost = cost;
                best_dx = dx;
                best_dy = dy;
            }
        }
    }
    Hold(run, 0, best_dx < 0);
    Hold(run, 1, best_dx > 0);
    Hold(run, 2, best_dy < 0);
    Hold(run, 3, best_dy > 0);
    Hold(run, 4, true);
    // No way out within a few frames: a bomb, while one is left and the player can be hit.
    const bool cornered =
        best_hit <= 6 && s.tables.invulnerability == 0 && s.tables.player.bombs > 0;
    if (held_[5]) {
        Hold(run, 5, ++bomb_frames_ < 6);
    } else if (cornered) {
        bomb_frames_ = 0;
        Hold(run, 5, true);
    }
}

// Lowers a boss's hp to the next threshold: the first form to its form change, the next to its
// countdown trigger; stage 3's mid-boss parts are destroyed.
void LowerBossHp(RunState& s) {
    EnemyTable& e = s.tables.enemies;
    for (int i = 0; i < kEnemySlots; ++i) {
        std::int32_t& hp = e.hp[i];
        const std::int32_t type = e.type[i];
        const auto lower_to = [&](std::int32_t value) {
            if (hp > value && hp < 65000) {
                hp = value;
            }
        };
        switch (s.tables.player.stage * 100 + type) {
            case 105:
                if (hp >= 1000) {
                    lower_to(1000);
                }
                break;
            case 106:
                lower_to(1900);
                break;
            case 319:
            case 320:
                lower_to(0);
                break;
            case 322:
                lower_to(2000);
                break;
            case 323:
                lower_to(1900);
                break;
            case 547:
                lower_to(1199);
                break;
            case 548:
                lower_to(999);
                break;
            case 549:
                if (e.age[i] > 60) {
                    lower_to(999);
                }
                break;
            default:
                break;
        }
    }
}

}  // namespace telvo::testing
