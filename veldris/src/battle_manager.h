#pragma once
// The enemy and shot lists, the collision pass and the kill count.
#include <cstdint>

#include "collision_list.h"
#include "object_manager.h"

namespace veldris {

class BattleManager : public Disposable {
  public:
    int Destroy() override;  // destroys both lists and their entries
    virtual std::int32_t LiveTotal() const;
    virtual int AddEnemy(CollisionEntry* entry);
    virtual int AddShot(CollisionEntry* entry);
    virtual int SetTag(std::int32_t tag);  // kept, read by nothing
    virtual int SetObjectManager(ObjectManager* objects);
    virtual std::int32_t GetKills() const;
    virtual int Init();
    virtual int Reserved() { return 0; }
    // Every hit of every enemy-shot pair first, then the removals: enemies (a kill unless the
    // enemy left the arena), then shots, each with its game object.
    virtual int RunPass();

    CollisionList* Enemies() const { return enemies_; }
    CollisionList* Shots() const { return shots_; }

  private:
    ~BattleManager() override = default;
    std::int32_t kills_ = 0;
    CollisionList* enemies_ = nullptr;
    CollisionList* shots_ = nullptr;
    std::int32_t* tag_ = nullptr;
    ObjectManager* objects_ = nullptr;
};

}  // namespace veldris
