/*
 * Runs one enemy's life. Init copies its kind's traits, Update moves it while it has HP and then
 * counts down a 60-step explosion, and Damage takes HP away. Subclasses hook in through Move,
 * OnExplosionStart and AfterUpdate, and use Heading and Push for the homing direction and the
 * bomb's knockback.
 */
#include "enemy.h"

#include <cmath>

namespace tirowan {

void Enemy::Init(EnemyKind kind, framework::GraphicsSystem* graphics, double x, double y,
                 framework::Sprite* sprite, framework::Sprite* flash_sprite) {
    const EnemyTraits& traits = TraitsOf(kind);
    kind_ = kind;
    graphics_ = graphics;
    sprite_ = sprite;
    flash_sprite_ = flash_sprite;
    x_ = x;
    y_ = y;
    hp_ = traits.hp;
    radius_ = traits.radius;
    score_ = traits.score;
    knock_x_ = 0.0;
    knock_y_ = 0.0;
    hit_ = 0;
    alive_ = 1;
    kill_value_ = 1;
    explosion_timer_ = 0;
}

void Enemy::Update() {
    if (alive_ == 0) {
        return;  // finished: restarting its explosion would set off its death a second time
    }
    if (hp_ > 0.0) {
        Move();
    }
    // The explosion starts in the first Update that sees HP at or below 0. A timer of 0 means it
    // has not started, so the hook fires once; the timer then falls from 60 to 0 over 60 more
    // updates, and at 0 the alive flag is cleared.
    if (hp_ <= 0.0) {
        if (explosion_timer_ == 0) {
            explosion_timer_ = kExplosionSteps;
            OnExplosionStart();
        } else {
            --explosion_timer_;
            if (explosion_timer_ == 0) {
                alive_ = 0;
            }
        }
    }
    AfterUpdate();
}

void Enemy::Damage(int n) {
    if (explosion_timer_ == 0) {
        // HP can fall far below 0; Update only looks at whether it is above 0.
        hp_ -= n;
    }
    hit_ = 1;
}

void Enemy::Move() {
    double c = 0.0;
    double d = 0.0;
    Heading(320.0, 240.0, &c, &d);
    x_ -= c;
    y_ -= d;
    Push(c, d);
}

void Enemy::Heading(double tx, double ty, double* c, double* d) const {
    const double speed = TraitsOf(kind_).speed;
    // The angle points from the target to the enemy, so subtracting (c, d) moves the enemy toward
    // the target. For example, an enemy at (420, 240) with speed 0.5 gets c = 0.5 and d = 0, so x
    // moves to 419.5.
    const double phi = std::atan2(y_ - ty, x_ - tx);
    *c = speed * std::cos(phi);
    *d = speed * std::sin(phi);
}

void Enemy::Push(double c, double d) {
    if (!TraitsOf(kind_).pushed || hit_ != 1) {
        return;
    }
    // A knock component applies only when it has the same sign as the heading, which means it
    // points away from the target. It then adds a tenth of the bomb's velocity on that axis.
    if (knock_x_ * c > 0.0) {
        x_ += 0.1 * knock_x_;
    }
    if (knock_y_ * d > 0.0) {
        y_ += 0.1 * knock_y_;
    }
}

}  // namespace tirowan
