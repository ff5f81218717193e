#pragma once
// One enemy: moves toward the core, takes the bomb's blows, explodes for 60 steps, then is gone.
// The kinds differ only in how they move and in what their death sets off (enemy_kinds.h).
#include "enemy_kind.h"

namespace framework {
class GraphicsSystem;
class Sprite;
}  // namespace framework

namespace tirowan {

inline constexpr int kExplosionSteps = 60;

class Enemy {
  public:
    virtual ~Enemy() = default;

    // Placed at (x, y), alive, not hit, full HP, kill value 1, no explosion yet.
    void Init(EnemyKind kind, framework::GraphicsSystem* graphics, double x, double y,
              framework::Sprite* sprite, framework::Sprite* flash_sprite);

    // Moves while it has HP; otherwise runs the explosion and clears the alive flag at its end.
    // A finished enemy (alive flag 0) does nothing.
    void Update();
    void Draw() const;

    // The explosion timer shields a dying enemy from further damage; the hit flag is set anyway.
    void Damage(int n);
    void ClearHit() { hit_ = 0; }
    int IsAlive() const { return alive_; }

    // Touching the core: the enemy dies without points and without counting as a kill.
    void LoseReward() {
        score_ = 0;
        kill_value_ = 0;
    }
    void SetKnock(double vx, double vy) {
        knock_x_ = vx;
        knock_y_ = vy;
    }

    EnemyKind Kind() const { return kind_; }
    double X() const { return x_; }
    double Y() const { return y_; }
    double Hp() const { return hp_; }
    double Radius() const { return radius_; }
    int Score() const { return score_; }
    int KillValue() const { return kill_value_; }
    int Hit() const { return hit_; }
    int ExplosionTimer() const { return explosion_timer_; }

  protected:
    // One step of movement (called only while hp is above 0).
    virtual void Move();
    // The first step of the explosion.
    virtual void OnExplosionStart() {}
    // Runs at the end of every update, dying or not.
    virtual void AfterUpdate() {}

    // The kind's speed split along the direction from (tx, ty) to the enemy: moving by -(c, d)
    // homes on that point.
    void Heading(double tx, double ty, double* c, double* d) const;
    // The bomb's push after a move, on the axes where it points away from the centre.
    void Push(double c, double d);

    double x_ = 0.0;
    double y_ = 0.0;
    double hp_ = 0.0;
    double knock_x_ = 0.0;
    double knock_y_ = 0.0;
    double radius_ = 0.0;
    int score_ = 0;
    int hit_ = 0;
    int alive_ = 1;
    int kill_value_ = 1;
    int explosion_timer_ = 0;

  private:
    EnemyKind kind_ = EnemyKind::Enemy01;
    framework::Sprite* sprite_ = nullptr;
    framework::Sprite* flash_sprite_ = nullptr;
    framework::GraphicsSystem* graphics_ = nullptr;
};

}  // namespace tirowan
