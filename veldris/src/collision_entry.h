#pragma once
// A registered box with hit points and the id of its object; the arena is the cube ±15.
#include <cstdint>

#include "bounding_box.h"
#include "disposable.h"
#include "timer.h"

namespace veldris {

// Box rotation, box position, the entry's matrix and its age in ms.
using CollisionCallback = int (*)(const platform::gfx::Matrix& rotation,
                                  const platform::gfx::Vector3& position,
                                  const platform::gfx::Matrix& matrix, std::int32_t age);

inline constexpr float kArenaHalfSize = 15.0f;

class CollisionEntry : public Disposable {
  public:
    CollisionEntry(BoundingBox* box, const platform::gfx::Matrix* matrix, std::int32_t hit_points,
                   std::int32_t object_id, CollisionCallback callback);
    int Destroy() override;  // the box is left alone
    virtual int ClearCallback();
    // 2 when the box has left the arena, else 1 when the hit points are gone, else 0.
    virtual int GetState() const;
    virtual int Hit();
    virtual int RunCallback();

    BoundingBox* Box() const { return box_; }
    std::int32_t ObjectId() const { return object_id_; }
    std::int32_t HitPoints() const { return hit_points_; }

  private:
    ~CollisionEntry() override = default;
    BoundingBox* box_;
    Timer* timer_;
    platform::gfx::Matrix matrix_;
    std::int32_t hit_points_;
    std::int32_t object_id_;
    CollisionCallback callback_;
};

CollisionEntry* CreateCollisionEntry(BoundingBox* box, const platform::gfx::Matrix* matrix,
                                     std::int32_t hit_points, std::int32_t object_id,
                                     CollisionCallback callback);

}  // namespace veldris
