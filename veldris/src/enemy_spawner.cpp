/*
 * Setup stores the object manager and battle manager that Spawn relies on. Clear forgets both
 * without destroying either.
 */
#include "enemy_spawner.h"

#include "platform/gfx/math.h"

namespace veldris {

int EnemySpawner::Setup(ObjectManager* objects, BattleManager* battle) {
    objects_ = objects;
    battle_ = battle;
    return 0;
}

EnemyCraft* EnemySpawner::Spawn(int type, XMesh* mesh, FlightPath path) {
    if (type != 0) {
        return nullptr;
    }
    std::int32_t id = 0;
    // The manager assigns the id, which is also stored in the collision entry.
    objects_->Add(new EnemyCraft(), &id);
    auto* enemy = static_cast<EnemyCraft*>(objects_->Get(id));
    // Init runs before SetBox and SetMesh because Init resets both to null.
    enemy->Init();
    enemy->SetBox(CreateBoundingBox(0.4f, 0.4f, 0.1f));
    enemy->SetMesh(mesh);
    enemy->SetPosition({0, 0, 0});
    enemy->SetMatrix(platform::gfx::MatrixRotationX(0));
    enemy->SetPath(path);
    // The entry gets one hit point, no matrix and no callback, and it shares the enemy's box
    // rather than owning a copy.
    battle_->AddEnemy(CreateCollisionEntry(enemy->GetBox(), nullptr, 1, id, nullptr));
    return enemy;
}

int EnemySpawner::Clear() {
    objects_ = nullptr;
    battle_ = nullptr;
    return 0;
}

int EnemySpawner::Destroy() {
    delete this;
    return 0;
}

}  // namespace veldris
