/*
 * Owns collision entries in pooled slots. AddEntry stores an entry, and GetEntry and GetBox read a
 * slot back as an entry. RunCallbacks fires the callback of each stored entry, and RemoveEntry
 * destroys an entry before it frees the slot. Destroy removes every slot and then lets PooledList
 * release its own storage.
 */
#include "collision_list.h"

namespace veldris {

int CollisionList::Destroy() {
    for (std::int32_t i = 0; i < Count(); ++i) {
        RemoveEntry(i);
    }
    return PooledList::Destroy();
}

int CollisionList::AddEntry(CollisionEntry* entry) {
    Add(entry);
    return 0;
}

BoundingBox* CollisionList::GetBox(std::int32_t index) const {
    return GetEntry(index)->Box();
}

CollisionEntry* CollisionList::GetEntry(std::int32_t index) const {
    return static_cast<CollisionEntry*>(Get(index));
}

int CollisionList::RunCallbacks() {
    for (std::int32_t i = 0; i < Count(); ++i) {
        // Empty slots are skipped.
        if (CollisionEntry* entry = GetEntry(i)) {
            entry->RunCallback();
        }
    }
    return 0;
}

int CollisionList::RemoveEntry(std::int32_t index) {
    if (CollisionEntry* entry = GetEntry(index)) {
        // The entry is destroyed first, and only then is its index handed back to the pool.
        entry->Destroy();
        Release(index);
    }
    return 0;
}

}  // namespace veldris
