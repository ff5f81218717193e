#pragma once
// Creates an enemy with the shared mesh, its box and its path, and registers it with the
// object manager and the enemy list.
#include "battle_manager.h"
#include "enemy_craft.h"
#include "object_manager.h"

namespace veldris {

class EnemySpawner {
  public:
    virtual ~EnemySpawner() = default;
    virtual int Setup(ObjectManager* objects, BattleManager* battle);
    // Null, doing nothing, for any type but 0.
    virtual EnemyCraft* Spawn(int type, XMesh* mesh, FlightPath path);
    virtual int Clear();
    virtual int Destroy();

  private:
    ObjectManager* objects_ = nullptr;
    BattleManager* battle_ = nullptr;
};

}  // namespace veldris
