#pragma once
// The kinds whose movement or death differs from plain homing on the core. Enemy01, Enemy03 and
// BigEnemy01 home straight in and are plain `Enemy`s.
#include "enemy.h"

namespace tirowan {

class EnemyGroup;

inline constexpr int kWanderRetargetSteps = 120;

// Wanders from one random target point to the next. One counter, shared by all wanderers,
// picks which of them draws a new target: the one whose move brings it to 120.
class Enemy02 : public Enemy {
  public:
    // Draws the first target (x, then y).
    void InitWander(int* shared_counter);
    double TargetX() const { return target_x_; }
    double TargetY() const { return target_y_; }

  protected:
    void Move() override;

  private:
    void DrawTarget();
    double target_x_ = 0.0;
    double target_y_ = 0.0;
    int* counter_ = nullptr;
};

// Homes with a wobble along the diagonal.
class Enemy04 : public Enemy {
  protected:
    void Move() override;
    void AfterUpdate() override;

  private:
    int phase_ = 0;
};

// Homes while circling around its path.
class Enemy05 : public Enemy {
  protected:
    void Move() override;
    void AfterUpdate() override;

  private:
    int phase_ = 0;
};

// Homes; when its explosion starts it releases six cores from its centre.
class BigEnemy02 : public Enemy {
  public:
    void SetCoreGroup(EnemyGroup* cores) { cores_ = cores; }

  protected:
    void OnExplosionStart() override;

  private:
    EnemyGroup* cores_ = nullptr;
};

// Flies in a straight line and is gone, without explosion or points, once it leaves the picture.
class BigEnemy02Core : public Enemy {
  public:
    void SetDirection(double dx, double dy) {
        dx_ = dx;
        dy_ = dy;
    }

  protected:
    void Move() override;

  private:
    double dx_ = 0.0;
    double dy_ = 0.0;
};

}  // namespace tirowan
