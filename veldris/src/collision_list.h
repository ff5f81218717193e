#pragma once
// Collision entries, owned, by index.
#include "collision_entry.h"
#include "pooled_list.h"

namespace veldris {

class CollisionList : public PooledList {
  public:
    int Destroy() override;  // destroys every entry (their boxes stay with their objects)
    virtual int AddEntry(CollisionEntry* entry);
    virtual BoundingBox* GetBox(std::int32_t index) const;
    virtual CollisionEntry* GetEntry(std::int32_t index) const;
    virtual int RunCallbacks();
    // Destroys the entry and frees its index; an empty slot is left alone.
    virtual int RemoveEntry(std::int32_t index);
};

}  // namespace veldris
