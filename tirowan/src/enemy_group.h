#pragma once
// All enemies of one kind: their shared pictures, the list they live in (oldest first), and the
// step that moves, removes and collides them.
#include <list>
#include <memory>

#include "enemy.h"
#include "enemy_kind.h"
#include "framework/sprite.h"

namespace tirowan {

class Bomb;
class HomeBase;

// Kills and points of the enemies removed in one step.
struct KillTally {
    int kills = 0;
    int points = 0;
};

class EnemyGroup {
  public:
    explicit EnemyGroup(EnemyKind kind);
    ~EnemyGroup();
    EnemyGroup(const EnemyGroup&) = delete;
    EnemyGroup& operator=(const EnemyGroup&) = delete;

    // Without graphics the group keeps no pictures and draws nothing (rule tests).
    int Load(framework::GraphicsSystem* graphics, Bomb* bomb, HomeBase* core);
    void Clear();
    void Collide();
    void Draw() const;
    // Moves every enemy, removes the finished ones, collides the rest with the bomb and the
    // core; the splitter's group then steps its cores.
    KillTally Update();
    // A new enemy at the end of the list. Does nothing in the cores' group (they need a
    // direction).
    void Spawn(double x, double y);
    void SpawnWithDirection(double x, double y, double dx, double dy);

    EnemyKind Kind() const { return kind_; }
    int Count() const { return static_cast<int>(enemies_.size()); }
    const std::list<std::unique_ptr<Enemy>>& Enemies() const { return enemies_; }
    // The splitter's cores; null for every other kind.
    EnemyGroup* Cores() const { return cores_.get(); }
    // Counts wanderer moves toward the next change of target; it outlives rounds.
    int WanderCounter() const { return wander_counter_; }

  private:
    KillTally RemoveFinished();
    void Append(std::unique_ptr<Enemy> enemy, double x, double y);

    EnemyKind kind_;
    framework::GraphicsSystem* graphics_ = nullptr;
    framework::Sprite sprite_;
    framework::Sprite flash_sprite_;
    Bomb* bomb_ = nullptr;
    HomeBase* core_ = nullptr;
    std::list<std::unique_ptr<Enemy>> enemies_;
    std::unique_ptr<EnemyGroup> cores_;
    int wander_counter_ = 0;
};

}  // namespace tirowan
