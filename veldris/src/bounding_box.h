#pragma once
// An oriented box: half extents, centre and rotation; drawn only for objects without a mesh.
#include "drawable.h"
#include "platform/gfx/math.h"

namespace veldris {

class BoundingBox : public Drawable {
  public:
    int Destroy() override;
    int Init() override;
    int Draw() override;
    virtual int SetMaterial(const platform::gfx::Material* material);
    virtual int Update() { return 0; }

    platform::gfx::Vector3 half_extents;
    platform::gfx::Vector3 position;
    platform::gfx::Matrix rotation;

  private:
    ~BoundingBox() override = default;
    const platform::gfx::Material* material_ = nullptr;
};

BoundingBox* CreateBoundingBox(float hx, float hy, float hz);

}  // namespace veldris
