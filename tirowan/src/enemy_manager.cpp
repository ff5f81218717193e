/*
 * Owns the seven enemy groups in enum order, so a kind's value indexes its group, and drives one
 * round step. RollSpawns may add enemies from the schedule band for the current second, then every
 * group updates in order and their kill tallies are summed. The splitter's cores are reached
 * through the splitter group, since they have no slot of their own.
 */
#include "enemy_manager.h"

#include "platform/crt.h"
#include "spawn_point.h"
#include "spawn_schedule.h"

namespace tirowan {

EnemyManager::EnemyManager()
    : groups_{EnemyGroup(EnemyKind::Enemy01),   EnemyGroup(EnemyKind::Enemy02),
              EnemyGroup(EnemyKind::Enemy03),   EnemyGroup(EnemyKind::Enemy04),
              EnemyGroup(EnemyKind::Enemy05),   EnemyGroup(EnemyKind::BigEnemy01),
              EnemyGroup(EnemyKind::BigEnemy02)} {}

int EnemyManager::Load(framework::GraphicsSystem* graphics, platform::WindowHandle window,
                       Bomb* bomb, HomeBase* core) {
    graphics_ = graphics;
    window_ = window;
    bomb_ = bomb;
    core_ = core;
    for (EnemyGroup& group : groups_) {
        group.Load(graphics, bomb, core);
    }
    return 0;
}

void EnemyManager::Clear() {
    for (EnemyGroup& group : groups_) {
        group.Clear();
    }
}

int EnemyManager::Draw() {
    for (const EnemyGroup& group : groups_) {
        group.Draw();
    }
    return 0;
}

void EnemyManager::RollSpawns(int t) {
    const SpawnBand* band = SpawnBandFor(t);
    if (band != nullptr && spawn_cooldown_ == 0) {
        // One of ten rolls is picked with the C runtime's rand. Each of its count kinds is placed
        // at a spawn point using that kind's margin.
        const SpawnRoll& roll = band->rolls[platform::crt::rand() % 10];
        for (int i = 0; i < roll.count; ++i) {
            const SpawnPosition at = SpawnPoint(SpawnMarginOf(roll.kinds[i]));
            Group(roll.kinds[i]).Spawn(at.x, at.y);
        }
        // Period minus one, because this step counts: with period 3, spawns happen at steps 0, 3,
        // 6 and so on while the band lasts.
        spawn_cooldown_ = band->period - 1;
    } else if (spawn_cooldown_ > 0) {
        --spawn_cooldown_;
    }
}

KillTally EnemyManager::Update(int t) {
    RollSpawns(t);
    KillTally total;
    for (EnemyGroup& group : groups_) {
        const KillTally step = group.Update();
        total.kills += step.kills;
        total.points += step.points;
    }
    return total;
}

EnemyGroup& EnemyManager::Group(EnemyKind kind) {
    if (kind == EnemyKind::BigEnemy02Core) {
        // The splitter group's constructor always creates its cores group, so this pointer is not
        // null.
        return *groups_[static_cast<int>(EnemyKind::BigEnemy02)].Cores();
    }
    return groups_[static_cast<int>(kind)];
}

// Cores are counted along with the seven groups.
int EnemyManager::EnemyCount() const {
    int count = 0;
    for (const EnemyGroup& group : groups_) {
        count += group.Count();
        if (group.Cores() != nullptr) {
            count += group.Cores()->Count();
        }
    }
    return count;
}

}  // namespace tirowan
