/*
 * An enemy whose timer starts at Init. Each Update hands the enemy to its path function, which
 * reads GetAge to place it. Destroy releases the timer and then the box and the object.
 */
#include "enemy_craft.h"

namespace veldris {

int EnemyCraft::Destroy() {
    if (timer_ != nullptr) {
        timer_->Destroy();
    }
    return GameObject::Destroy();
}

int EnemyCraft::Init() {
    // This clears the box, mesh and pose, so SetBox and SetMesh must come after Init.
    GameObject::Init();
    timer_ = new Timer();
    timer_->Reset();
    path_ = nullptr;
    return 0;
}

int EnemyCraft::Update() {
    if (path_ != nullptr) {
        path_(this);
    }
    return 0;
}

std::int32_t EnemyCraft::GetAge() {
    // Init must run first, because it creates timer_.
    return timer_->SinceStart();
}

int EnemyCraft::SetPath(FlightPath path) {
    path_ = path;
    return 0;
}

}  // namespace veldris
