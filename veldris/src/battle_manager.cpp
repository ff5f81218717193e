/*
 * Holds two collision lists, enemies and shots, counts kills and runs the collision pass over
 * them. Init must come first, because it creates the lists that LiveTotal, AddEnemy, AddShot and
 * RunPass use. SetObjectManager must come before RunPass, which removes finished entries' game
 * objects through it. In a pass, each list runs its callbacks, every overlapping enemy-shot pair
 * is hit, and entries whose state is nonzero are then removed, enemies before shots.
 */
#include "battle_manager.h"

#include "boxes_overlap.h"

namespace veldris {

// The null checks let Destroy run even before Init. After it returns, the object has been deleted
// and must not be used.
int BattleManager::Destroy() {
    if (enemies_ != nullptr) {
        enemies_->Destroy();
    }
    if (shots_ != nullptr) {
        shots_->Destroy();
    }
    delete tag_;
    delete this;
    return 0;
}

std::int32_t BattleManager::LiveTotal() const {
    // Both lists are dereferenced, so this needs Init first.
    return enemies_->LiveCount() + shots_->LiveCount();
}

int BattleManager::AddEnemy(CollisionEntry* entry) {
    return enemies_->AddEntry(entry);
}

int BattleManager::AddShot(CollisionEntry* entry) {
    return shots_->AddEntry(entry);
}

int BattleManager::SetTag(std::int32_t tag) {
    *tag_ = tag;
    return 0;
}

int BattleManager::SetObjectManager(ObjectManager* objects) {
    objects_ = objects;
    return 0;
}

std::int32_t BattleManager::GetKills() const {
    return kills_;
}

int BattleManager::Init() {
    enemies_ = new CollisionList();
    shots_ = new CollisionList();
    tag_ = new std::int32_t(0);
    kills_ = 0;
    return 0;
}

int BattleManager::RunPass() {
    enemies_->RunCallbacks();
    shots_->RunCallbacks();
    // GetEntry can return null for a slot, and such slots are skipped in all three loops.
    for (std::int32_t i = 0; i < enemies_->Count(); ++i) {
        CollisionEntry* enemy = enemies_->GetEntry(i);
        if (enemy == nullptr) {
            continue;
        }
        for (std::int32_t j = 0; j < shots_->Count(); ++j) {
            CollisionEntry* shot = shots_->GetEntry(j);
            // Every pair is tested with no early exit, so an enemy overlapping two shots is hit
            // twice, and one shot can hit several enemies.
            if (shot != nullptr && BoxesOverlap(enemy->Box(), shot->Box())) {
                enemy->Hit();
                shot->Hit();
            }
        }
    }
    for (std::int32_t i = 0; i < enemies_->Count(); ++i) {
        CollisionEntry* enemy = enemies_->GetEntry(i);
        if (enemy == nullptr) {
            continue;
        }
        const int state = enemy->GetState();
        // State 0 keeps the enemy. Any other state removes it with its object, but only state 1
        // adds to the kill count.
        if (state != 0) {
            objects_->Remove(enemy->ObjectId());
            enemies_->RemoveEntry(i);
            if (state == 1) {
                ++kills_;
            }
        }
    }
    // Shots are removed in their own loop, after every enemy has been handled.
    for (std::int32_t j = 0; j < shots_->Count(); ++j) {
        CollisionEntry* shot = shots_->GetEntry(j);
        if (shot != nullptr && shot->GetState() != 0) {
            objects_->Remove(shot->ObjectId());
            shots_->RemoveEntry(j);
        }
    }
    return 0;
}

}  // namespace veldris
