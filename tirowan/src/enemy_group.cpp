/*
 * Holds one kind's enemies in a list and steps them as a group. Update first advances every enemy,
 * then removes the finished ones and adds up their kills and points, then collides the rest with
 * the bomb and the core. The group owns the two sprites its enemies draw with, and Init hands out
 * pointers to them, so Load must run before Spawn. A splitter group also owns a child group for
 * its cores, and Load, Clear, Draw and Update each pass on to that child after handling their own
 * enemies.
 */
#include "enemy_group.h"

#include <cmath>

#include "bomb.h"
#include "enemy_kinds.h"
#include "framework/graphics_system.h"
#include "home_base.h"

namespace tirowan {

namespace {

constexpr double kCoreX = 320.0;
constexpr double kCoreY = 240.0;
constexpr int kCoreContactDamage = 999999;

}  // namespace

EnemyGroup::EnemyGroup(EnemyKind kind) : kind_(kind) {
    if (kind == EnemyKind::BigEnemy02) {
        cores_ = std::make_unique<EnemyGroup>(EnemyKind::BigEnemy02Core);
    }
}

EnemyGroup::~EnemyGroup() = default;

int EnemyGroup::Load(framework::GraphicsSystem* graphics, Bomb* bomb, HomeBase* core) {
    graphics_ = graphics;
    bomb_ = bomb;
    core_ = core;
    if (graphics != nullptr) {
        const EnemyTraits& traits = TraitsOf(kind_);
        // Enemies keep raw pointers to these member sprites, so the group must outlive its
        // enemies.
        sprite_.LoadTexture(graphics->GetDevice(), traits.picture);
        sprite_.SetTextureSize(traits.picture_size, traits.picture_size);
        flash_sprite_.LoadTexture(graphics->GetDevice(), "data\\flash.png");
        flash_sprite_.SetTextureSize(128, 128);
    }
    if (cores_) {
        cores_->Load(graphics, bomb, core);
    }
    return 0;
}

void EnemyGroup::Clear() {
    enemies_.clear();
    if (cores_) {
        cores_->Clear();
    }
}

void EnemyGroup::Append(std::unique_ptr<Enemy> enemy, double x, double y) {
    enemy->Init(kind_, graphics_, x, y, &sprite_, &flash_sprite_);
    enemies_.push_back(std::move(enemy));
}

void EnemyGroup::Spawn(double x, double y) {
    switch (kind_) {
        case EnemyKind::Enemy02: {
            auto wanderer = std::make_unique<Enemy02>();
            // The raw pointer is kept because Append moves ownership into the list. Every wanderer
            // of this group is handed this group's counter.
            Enemy02* raw = wanderer.get();
            Append(std::move(wanderer), x, y);
            raw->InitWander(&wander_counter_);
            break;
        }
        case EnemyKind::Enemy04:
            Append(std::make_unique<Enemy04>(), x, y);
            break;
        case EnemyKind::Enemy05:
            Append(std::make_unique<Enemy05>(), x, y);
            break;
        case EnemyKind::BigEnemy02: {
            auto splitter = std::make_unique<BigEnemy02>();
            // The splitter gets this group's child, so its explosion can release cores into it.
            splitter->SetCoreGroup(cores_.get());
            Append(std::move(splitter), x, y);
            break;
        }
        case EnemyKind::BigEnemy02Core:
            break;  // cores are only released with a direction
        default:
            Append(std::make_unique<Enemy>(), x, y);
            break;
    }
}

void EnemyGroup::SpawnWithDirection(double x, double y, double dx, double dy) {
    // Init runs with this group's kind, so this is meant for the cores' group.
    auto core = std::make_unique<BigEnemy02Core>();
    core->SetDirection(dx, dy);
    Append(std::move(core), x, y);
}

void EnemyGroup::Draw() const {
    for (const auto& enemy : enemies_) {
        enemy->Draw();
    }
    if (cores_) {
        cores_->Draw();
    }
}

KillTally EnemyGroup::Update() {
    for (const auto& enemy : enemies_) {
        enemy->Update();
    }
    // Removal comes before collision, so enemies whose explosion ended in this step are not
    // collided. The child steps last, so cores released by an explosion that started in this step
    // already move in this step.
    KillTally tally = RemoveFinished();
    Collide();
    if (cores_) {
        const KillTally from_cores = cores_->Update();
        tally.kills += from_cores.kills;
        tally.points += from_cores.points;
    }
    return tally;
}

// Every finished enemy goes in the step its explosion ends, wherever it stands in the list.
KillTally EnemyGroup::RemoveFinished() {
    KillTally tally;
    for (auto it = enemies_.begin(); it != enemies_.end();) {
        if ((*it)->IsAlive()) {
            ++it;
            continue;
        }
        // A core-contact death adds 0 kills and 0 points through LoseReward. A core that flew off
        // the screen adds its kill value of 1 but no points.
        tally.kills += (*it)->KillValue();
        tally.points += (*it)->Score();
        it = enemies_.erase(it);
    }
    return tally;
}

void EnemyGroup::Collide() {
    // Without a bomb, or while it is not flying, every enemy only has its hit flag cleared.
    const bool flying = bomb_ != nullptr && bomb_->IsFlying();
    const double bx = bomb_ != nullptr ? bomb_->GetX() : 0.0;
    const double by = bomb_ != nullptr ? bomb_->GetY() : 0.0;
    const double bomb_radius = bomb_ != nullptr ? bomb_->GetRadius() : 0.0;
    const double vx = bomb_ != nullptr ? bomb_->GetVelocityX() : 0.0;
    const double vy = bomb_ != nullptr ? bomb_->GetVelocityY() : 0.0;

    for (const auto& enemy : enemies_) {
        const double reach = bomb_radius + enemy->Radius();
        const double ex = bx - enemy->X();
        const double ey = by - enemy->Y();
        // Touching includes the exact sum of the two radii. Damage is a tenth of the bomb's speed,
        // cut to a whole number, so speed 25 deals 2. Any speed under 10 deals 0 but still sets
        // the hit flag and the knock.
        if (flying && reach * reach >= ex * ex + ey * ey) {
            enemy->Damage(static_cast<int>(std::sqrt(vx * vx + vy * vy) * 0.1));
            enemy->SetKnock(vx, vy);
        } else {
            enemy->ClearHit();
        }
    }

    if (core_ == nullptr) {
        return;
    }
    for (const auto& enemy : enemies_) {
        // Enemies that are already dying no longer hit the core.
        if (enemy->Hp() <= 0.0) {
            continue;
        }
        const double reach = core_->GetRadius() + enemy->Radius();
        const double ey = kCoreY - enemy->Y();
        const double ex = kCoreX - enemy->X();
        // Each overlapping enemy hits the core once. The huge damage pushes its HP below 0, so its
        // explosion starts on its next Update, and this loop skips it from then on.
        if (reach * reach >= ey * ey + ex * ex) {
            core_->Hit();
            enemy->Damage(kCoreContactDamage);
            enemy->LoseReward();
        }
    }
}

}  // namespace tirowan
