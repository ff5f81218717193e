/*
 * Runs the per-frame enemy bullet pass over the pool's tables, indexed by enemy ring (row) and
 * slot, where type 0 marks an empty slot. Types 1..99 are bullets: StepEnemyBullets moves each one
 * along its angle, draws it and tests it against the player, and a hit turns it into type 100.
 * Types 100..115 are explosion frames that DrawBullet advances and then frees. The clear functions
 * therefore only zero the types.
 */
#include "enemy_bullets.h"

#include "run_state.h"

namespace telvo {

namespace {

// The table entry of an angle; 2880 (a full turn) maps back to 0.
std::size_t TrigIndex(float angle) {
    // Eight entries per degree: 45.5 degrees gives index 364, an angle just below 360 gives 2879,
    // and only 360 itself reaches the wrap to 0.
    const int i = static_cast<int>(angle * 8.0);
    return static_cast<std::size_t>(i >= kTrigTableSize ? i - kTrigTableSize : i);
}

struct DrawPoint {
    float dx, dy;
};

// The picture's top-left corner is placed this far left of and above the bullet's position.
DrawPoint BulletDrawOffset(int type) {
    switch (type) {
        case 3:
            return {9.0f, 9.0f};
        case 4:
            return {10.0f, 4.0f};
        case 5:
            return {5.0f, 10.0f};
        default:
            return {6.0f, 6.0f};
    }
}

// Squared radius of the circle types; 0 for the box types.
float SquaredHitRadius(int type) {
    // As radii these are 11.9 (141.61), 26.9 (723.61), 6.9 (47.61) and 8.9 for the default 79.21.
    if (type == 3) {
        return 141.61f;
    }
    if (type == 27) {
        return 723.61f;
    }
    if (type >= 15 && type <= 18) {
        return 47.61f;
    }
    if (type == 4 || type == 5) {
        return 0.0f;
    }
    return 79.21f;
}

bool Touches(int type, float x, float y, float px, float py) {
    // Box types test the bullet's rectangle against a 2-by-2 box around the player with strict
    // bounds; type 4's box spans x ± 10 and y ± 4.
    if (type == 4) {
        return x - 10 < px + 1 && px - 1 < x + 10 && y - 4 < py + 1 && py - 1 < y + 4;
    }
    if (type == 5) {
        return x - 5 < px + 1 && px - 1 < x + 4 && y - 10 < py + 1 && py - 1 < y + 9;
    }
    const float dx = px - x;
    const float dy = py - y;
    return dx * dx + dy * dy < SquaredHitRadius(type);
}

void DrawBullet(RunState& run, int row, int slot) {
    EnemyBulletPool& pool = *run.tables.enemy_bullets;
    const auto r = static_cast<std::size_t>(row);
    const auto s = static_cast<std::size_t>(slot);
    std::int32_t& type = pool.type[r][s];
    const float x = static_cast<float>(pool.x[r][s]);
    const float y = static_cast<float>(pool.y[r][s]);
    Graphics& g = run.graphics;
    if (type >= 1 && type <= 99) {
        const DrawPoint at = BulletDrawOffset(type);
        g.DrawInBatch(Slot::Bullet, BulletPictureRow(type), x - at.dx, y - at.dy);
    } else if (type >= 100) {
        // Its own batch, ended at once: beneath the bullets and shots still queued.
        g.BeginBatch(Slot::Explosion);
        // Types 100..115 show cells 96..103, two frames each; 115 steps to 0, which frees the slot
        // after 16 frames.
        g.DrawInBatch(Slot::Explosion, 96 + (type - 100) / 2, x - 32.0f, y - 32.0f);
        type = type + 1 == 116 ? 0 : type + 1;
        g.EndBatch(Slot::Explosion);
    }
}

}  // namespace

int BulletSpeed(int type) {
    switch (type) {
        case 15:
        case 28:
            return 1;
        case 17:
        case 35:
            return 3;
        case 4:
        case 18:
        case 36:
            return 4;
        default:
            return 2;
    }
}

int BulletPictureRow(int type) {
    switch (type) {
        case 3:
            return 29;
        case 4:
            return 32;
        case 5:
            return 39;
        default:
            return 28;
    }
}

void ClearEnemyBullets(RunState& run, int slot) {
    if (slot >= 0 && slot < kEnemySlots) {
        run.tables.enemy_bullets->type[static_cast<std::size_t>(slot)].fill(0);
    }
}

void ClearAllEnemyBullets(RunTables& tables) {
    for (auto& row : tables.enemy_bullets->type) {
        row.fill(0);
    }
}

void MoveEnemyBullet(RunTables& tables, const TrigTables& trig, int row, int slot) {
    EnemyBulletPool& pool = *tables.enemy_bullets;
    const auto r = static_cast<std::size_t>(row);
    const auto s = static_cast<std::size_t>(slot);
    const std::size_t i = TrigIndex(pool.angle[r][s]);
    float& acc_x = pool.acc_x[r][s];
    float& acc_y = pool.acc_y[r][s];
    // The table's cosine and sine build up in the float accumulators. Only their whole part moves
    // the bullet, scaled by the speed factor, and the fraction carries over: acc_x 0.6 plus 0.6
    // gives 1.2, so x moves by k and acc_x keeps 0.2.
    acc_x += trig.cos[i];
    acc_y += trig.sin[i];
    const int tx = static_cast<int>(acc_x);
    const int ty = static_cast<int>(acc_y);
    const int k = BulletSpeed(pool.type[r][s]);
    std::int32_t& x = pool.x[r][s];
    std::int32_t& y = pool.y[r][s];
    x += k * tx;
    y += k * ty;
    acc_x -= static_cast<float>(tx);
    acc_y -= static_cast<float>(ty);
    // Once past -48 or 528 on either axis, the bullet's slot is freed.
    if (x > 528 || x < -48 || y > 528 || y < -48) {
        pool.type[r][s] = 0;
    }
}

void HitPlayerWithBullet(RunState& run, int row, int slot) {
    RunTables& t = run.tables;
    EnemyBulletPool& pool = *t.enemy_bullets;
    const auto r = static_cast<std::size_t>(row);
    const auto s = static_cast<std::size_t>(slot);
    std::int32_t& type = pool.type[r][s];
    if (!Touches(type, static_cast<float>(pool.x[r][s]), static_cast<float>(pool.y[r][s]),
                 t.player.x, t.player.y)) {
        return;
    }
    // The bullet becomes an explosion even while the player is invulnerable; only the sound and
    // the counter depend on invulnerability.
    type = 100;
    if (t.invulnerability == 0) {
        run.sounds.Play(SoundId::Hit);
        t.invulnerability = 1;
    }
}

void StepEnemyBullets(RunState& run) {
    RunTables& t = run.tables;
    // The batch is opened before the running test, so the player-shot pass finds a batch to end
    // even on frames that move nothing.
    run.graphics.BeginBatch(Slot::Bullet);
    if (t.player.running != 1) {
        return;
    }
    EnemyBulletPool& pool = *t.enemy_bullets;
    for (int row = 0; row < kEnemySlots; ++row) {
        const auto& types = pool.type[static_cast<std::size_t>(row)];
        for (int slot = 0; slot < kBulletsPerEnemy; ++slot) {
            if (types[static_cast<std::size_t>(slot)] < 1) {
                continue;
            }
            if (types[static_cast<std::size_t>(slot)] <= 99) {
                MoveEnemyBullet(t, run.trig, row, slot);
            }
            DrawBullet(run, row, slot);
            // The type is read again after drawing because leaving the screen or advancing an
            // explosion changes it; only a slot still holding 1..99 is hit-tested.
            const std::int32_t now = types[static_cast<std::size_t>(slot)];
            if (now >= 1 && now <= 99) {
                HitPlayerWithBullet(run, row, slot);
            }
        }
    }
}

}  // namespace telvo
