/*
 * Computes magnet forces and keeps the two fixed magnet fields. Each field is a list of
 * positioned, poled magnets that adds its forces to a ball's velocity, tests touches by a square
 * reach and draws itself. The subclasses differ only in strength, touch reach, and sprite offset
 * and scale. Init must run with a non-null engine before Draw, and it also empties the list.
 */
#include "magnet_field.h"

#include <cmath>
#include <cstdlib>

#include "game_engine.h"

namespace quorvane {

void MagnetForce(double strength, double range, double dx, double dy, double dist, double* fx,
                 double* fy) {
    const double spread = std::fabs(dx) + std::fabs(dy);
    if (spread == 0.0) {  // magnet and ball on one point: no direction to push along
        *fx = 0.0;
        *fy = 0.0;
        return;
    }
    // The force's |fx| + |fy| equals strength times |range - dist| / range. For example, dx 30, dy
    // 40, dist 50, strength 3.5 and range 300 give k 0.05, fx 1.25 and fy about 1.667.
    const double k = strength / spread;
    *fx = k * dx / range * std::fabs(range - dist);
    *fy = k * dy / range * std::fabs(range - dist);
}

int MagnetField::ApplyForce(double x, double y, double* vx, double* vy,
                            std::uint8_t ball_pole) const {
    int count = 0;
    for (const FixedMagnet& m : magnets_) {
        const double dx = m.GetX() - x;
        const double dy = m.GetY() - y;
        const double dist = std::sqrt(dx * dx + dy * dy);
        // Written as a negated less-than so that a NaN distance is also skipped.
        if (!(dist < range_)) {
            continue;
        }
        double fx = 0.0;
        double fy = 0.0;
        MagnetForce(strength_, range_, dx, dy, dist, &fx, &fy);
        ++count;
        // dx points from the ball to the magnet, so adding pulls the ball in for opposite poles
        // and subtracting pushes it away for like ones.
        if (m.GetPole() != ball_pole) {
            *vx += fx;
            *vy += fy;
        } else {
            *vx -= fx;
            *vy -= fy;
        }
    }
    return count;
}

void MagnetField::Draw(int camera_x, int camera_y) const {
    if (engine_ == nullptr) {
        return;
    }
    for (const FixedMagnet& m : magnets_) {
        engine_->DrawSprite(m.GetX() - draw_offset_ - camera_x, m.GetY() - draw_offset_ - camera_y,
                            0, 0, 32, 32, draw_scale_, draw_scale_, 0,
                            m.GetPole() == kPoleS ? texture_s_ : texture_n_);
    }
}

int MagnetField::Init(GameEngine* engine) {
    engine_ = engine;
    engine_->SetColourKey(1, 0, 255, 0);
    texture_n_ = engine_->LoadTexture("image\\n_1.png");
    texture_s_ = engine_->LoadTexture("image\\s_1.png");
    magnets_.clear();
    return 0;
}

void MagnetField::Add(std::int32_t x, std::int32_t y, std::uint8_t pole) {
    magnets_.emplace_back();
    magnets_.back().Set(x, y, pole);
}

const FixedMagnet* MagnetField::Near(int x, int y, int reach) const {
    for (const FixedMagnet& m : magnets_) {
        // The first match in insertion order wins, inside a square strictly smaller than reach.
        if (std::abs(m.GetX() - x) < reach && std::abs(m.GetY() - y) < reach) {
            return &m;
        }
    }
    return nullptr;
}

int BigMagnetField::Touch(int x, int y) const {
    const FixedMagnet* m = Near(x, y, 16);
    if (m == nullptr) {
        return 0;
    }
    return m->GetPole() == kPoleN ? 1 : 2;
}

}  // namespace quorvane
