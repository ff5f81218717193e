#pragma once
// The seven enemy groups of a round, run in a fixed order after the spawn schedule's roll.
#include <array>

#include "enemy_group.h"
#include "framework/graphics_system.h"

namespace tirowan {

class Bomb;
class HomeBase;

inline constexpr int kEnemyGroupCount = 7;

class EnemyManager {
  public:
    EnemyManager();

    int Load(framework::GraphicsSystem* graphics, platform::WindowHandle window, Bomb* bomb,
             HomeBase* core);
    int Draw();
    // t: whole seconds left on the round clock. Rolls the schedule, steps every group and
    // returns the kills and points of the enemies removed in this step.
    KillTally Update(int t);
    // Empties every group; the spawn cooldown carries over into the next round.
    void Clear();

    // The group of a kind (the splitter's cores through their parent group).
    EnemyGroup& Group(EnemyKind kind);
    int EnemyCount() const;
    int SpawnCooldown() const { return spawn_cooldown_; }

  private:
    void RollSpawns(int t);

    framework::GraphicsSystem* graphics_ = nullptr;
    std::array<EnemyGroup, kEnemyGroupCount> groups_;
    Bomb* bomb_ = nullptr;
    HomeBase* core_ = nullptr;
    platform::WindowHandle window_ = nullptr;
    int spawn_cooldown_ = 0;
};

}  // namespace tirowan
