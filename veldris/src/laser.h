#pragma once
// A laser: flies along its direction by its speed each pass, its box with it.
#include "object_base.h"

namespace veldris {

class Laser : public GameObject {
  public:
    int Init() override;
    int Update() override;
    virtual int SetSpeed(float speed);

  private:
    ~Laser() override = default;
    float speed_ = 1.0f;
};

// A new laser after Init, SetPosition(position) and SetMatrix(matrix).
Laser* CreateLaser(const Vector3& position, const Matrix& matrix);

}  // namespace veldris
