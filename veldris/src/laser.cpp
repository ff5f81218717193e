/*
 * Moves along direction_ scaled by the speed on each Update, and CreateLaser builds a laser ready
 * to use.
 */
#include "laser.h"

namespace veldris {

int Laser::Init() {
    GameObject::Init();
    speed_ = 1.0f;
    return 0;
}

int Laser::Update() {
    // For example, direction (0, 0, 1) at speed 2 moves the laser 2 units along z per pass.
    return Translate({direction_.x * speed_, direction_.y * speed_, direction_.z * speed_});
}

int Laser::SetSpeed(float speed) {
    speed_ = speed;
    return 0;
}

Laser* CreateLaser(const Vector3& position, const Matrix& matrix) {
    auto* laser = new Laser();
    laser->Init();
    laser->SetPosition(position);
    // SetMatrix also sets direction_ to the matrix's +z axis, so the laser flies along that axis.
    laser->SetMatrix(matrix);
    return laser;
}

}  // namespace veldris
