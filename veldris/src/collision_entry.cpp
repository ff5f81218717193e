/*
 * Keeps the collision record for one box: the box pointer, which the entry does not own, a timer
 * started at construction, hit points, an object id and an optional callback. Hit lowers the hit
 * points, and GetState combines them with the box's position to give 0, 1 or 2. RunCallback
 * reports the box's pose, the stored matrix and the entry's age. CreateCollisionEntry makes the
 * entry on the heap, and Destroy releases the timer and then the entry itself.
 */
#include "collision_entry.h"

#include <initializer_list>

namespace veldris {

CollisionEntry::CollisionEntry(BoundingBox* box, const platform::gfx::Matrix* matrix,
                               std::int32_t hit_points, std::int32_t object_id,
                               CollisionCallback callback)
    : box_(box),
      timer_(new Timer()),
      hit_points_(hit_points),
      object_id_(object_id),
      callback_(callback) {
    // With no matrix given, matrix_ keeps its default-constructed value.
    if (matrix != nullptr) {
        matrix_ = *matrix;
    }
    // The age passed to the callback is counted from here, so it is the time since the entry was
    // created.
    timer_->Reset();
}

int CollisionEntry::Destroy() {
    timer_->Destroy();
    delete this;
    return 0;
}

int CollisionEntry::ClearCallback() {
    callback_ = nullptr;
    return 0;
}

int CollisionEntry::GetState() const {
    const platform::gfx::Vector3& p = box_->position;
    for (float c : {p.x, p.y, p.z}) {
        // The arena test runs first, so a position such as (0, 16, 0) gives 2 even while hit
        // points remain.
        if (c < -kArenaHalfSize || c > kArenaHalfSize) {
            return 2;
        }
    }
    // An entry made with 1 hit point drops to 0 after one Hit, and its state becomes 1.
    return hit_points_ < 1 ? 1 : 0;
}

int CollisionEntry::Hit() {
    --hit_points_;
    return 0;
}

int CollisionEntry::RunCallback() {
    if (callback_ != nullptr) {
        callback_(box_->rotation, box_->position, matrix_, timer_->SinceStart());
    }
    return 0;
}

CollisionEntry* CreateCollisionEntry(BoundingBox* box, const platform::gfx::Matrix* matrix,
                                     std::int32_t hit_points, std::int32_t object_id,
                                     CollisionCallback callback) {
    return new CollisionEntry(box, matrix, hit_points, object_id, callback);
}

}  // namespace veldris
