/*
 * Moves, draws and collides the player's shots, which live in a ring of kShotSlots slots. Type 0
 * is free, 100..109 are hit sparks and 7..10 are Zadu's one-frame shots. StepPlayerShots handles
 * each slot in order (move, draw, hit) only while the player is running. It then closes the Bullet
 * batch that the shot pictures were queued into, and draws the burst.
 */
#include "player_shots.h"

#include "run_state.h"
#include "shot_tables.h"

namespace telvo {

// Writes at the ring's cursor whatever that slot held and returns the slot used. Positions are
// truncated toward zero, and the cursor wraps to 0 after the last slot.
int WriteShot(RunTables& tables, std::int32_t type, float x, float y, std::int32_t angle) {
    PlayerShotRing& ring = tables.shots;
    const int slot = ring.write_index;
    const auto s = static_cast<std::size_t>(slot);
    ring.x[s] = static_cast<std::int32_t>(x);
    ring.y[s] = static_cast<std::int32_t>(y);
    ring.type[s] = type;
    ring.angle[s] = angle;
    ring.write_index = slot + 1 == kShotSlots ? 0 : slot + 1;
    return slot;
}

void MovePlayerShot(RunTables& tables, const TrigTables& trig, int slot) {
    PlayerShotRing& ring = tables.shots;
    const auto s = static_cast<std::size_t>(slot);
    const int k = ShotSpeed(ring.type[s]);
    // A speed of 0 leaves the shot in place and skips the off-screen check.
    if (k == 0) {
        return;
    }
    // The trig tables are read at the angle times 8.
    const auto i = static_cast<std::size_t>(ring.angle[s] * 8);
    float& acc_x = ring.acc_x[s];
    float& acc_y = ring.acc_y[s];
    acc_x += trig.cos[i] * static_cast<float>(k);
    acc_y += trig.sin[i] * static_cast<float>(k);
    // Each axis moves by twice the integer part of its accumulator. With cos 1 and speed 3, acc_x
    // gains 3, x gains 6 and acc_x ends at 0.
    ring.x[s] += 2 * static_cast<std::int32_t>(acc_x);
    ring.y[s] += 2 * static_cast<std::int32_t>(acc_y);
    acc_x -= static_cast<float>(static_cast<std::int32_t>(acc_x));
    // y's carry is taken from x's remainder: straight shots move on every second frame only.
    acc_y = acc_x - static_cast<float>(static_cast<std::int32_t>(acc_y));
    const std::int32_t x = ring.x[s];
    const std::int32_t y = ring.y[s];
    // Leaving the band -48..528 on either axis frees the slot.
    if (x > 528 || x < -48 || y > 528 || y < -48) {
        ring.type[s] = 0;
    }
}

void HitEnemiesWithShot(RunTables& tables, int slot) {
    PlayerShotRing& ring = tables.shots;
    const auto s = static_cast<std::size_t>(slot);
    EnemyTable& e = tables.enemies;
    const std::optional<ShotDamage> shot = ShotBoxAt(ring.type[s], ring.x[s], ring.y[s]);
    bool hit = false;
    // A type with no hit box gives no shot, and then the loop does not run.
    for (std::size_t n = 0; shot && n < kEnemySlots; ++n) {
        // Dead enemies and empty slots are skipped.
        if (e.hp[n] < 1 || e.type[n] < 1) {
            continue;
        }
        const std::optional<HitBox> box = EnemyBoxAt(e.type[n], e.hp[n], e.x[n], e.y[n]);
        if (box && Overlap(shot->box, *box)) {
            e.hp[n] -= shot->damage;
            hit = true;  // one shot hurts every enemy it overlaps
        }
    }
    const std::int32_t type = ring.type[s];
    const bool zadu = type >= 7 && type <= 10;
    if (hit) {
        // A Zadu shot adds a spark in the ring's next write slot, at its own position with angle
        // 270. Other shots become the spark themselves, starting at type 100.
        if (zadu) {
            WriteShot(tables, 100, static_cast<float>(ring.x[s]), static_cast<float>(ring.y[s]),
                      270);
        } else {
            ring.type[s] = 100;
        }
    }
    if (ring.type[s] >= 7 && ring.type[s] <= 10) {
        ring.type[s] = 0;  // Zadu's shots live one frame
    }
}

namespace {

void DrawShot(RunState& run, int slot) {
    PlayerShotRing& ring = run.tables.shots;
    const auto s = static_cast<std::size_t>(slot);
    std::int32_t& type = ring.type[s];
    Graphics& g = run.graphics;
    // A spark advances one type per frame, 100 through 109 and then free, and drifts left one
    // pixel each frame.
    if (type >= 100 && type <= 109) {
        // Its own batch, ended at once: beneath the shots and bullets still queued.
        g.BeginBatch(Slot::Fireball);
        g.DrawInBatch(Slot::Fireball, SparkRow(type), static_cast<float>(ring.x[s] - 15),
                      static_cast<float>(ring.y[s] - 15));
        g.EndBatch(Slot::Fireball);
        type = type + 1 == 110 ? 0 : type + 1;
        ring.x[s] -= 1;
    } else if (const std::optional<ShotPicture> p = ShotPictureOf(type)) {
        g.DrawInBatch(Slot::Bullet, p->row, static_cast<float>(ring.x[s] - p->dx),
                      static_cast<float>(ring.y[s] - p->dy));
    }
}

void DrawBurst(RunState& run) {
    WeaponState& w = run.tables.weapons;
    // Frames 1..10 draw, and 0 means no burst.
    if (w.burst_frame < 1 || w.burst_frame > 10) {
        return;
    }
    const PlayerShotRing& ring = run.tables.shots;
    const auto anchor = static_cast<std::size_t>(w.burst_anchor);
    run.graphics.DrawSpriteRow(Slot::Fireball, BurstRow(w.burst_frame),
                               static_cast<float>(ring.x[anchor] - 16),
                               static_cast<float>(ring.y[anchor] - 16));
    // Frame 10 wraps to 0, which ends the burst.
    w.burst_frame = w.burst_frame + 1 == 11 ? 0 : w.burst_frame + 1;
}

}  // namespace

void StepPlayerShots(RunState& run) {
    RunTables& t = run.tables;
    if (t.player.running == 1) {
        // Within a slot, drawing comes before the hit test. A shot turned into a spark in its own
        // slot is therefore first drawn as one on the next frame.
        for (int slot = 0; slot < kShotSlots; ++slot) {
            MovePlayerShot(t, run.trig, slot);
            DrawShot(run, slot);
            HitEnemiesWithShot(t, slot);
        }
    }
    // Closed even when the player is not running.
    run.graphics.EndBatch(Slot::Bullet);
    DrawBurst(run);
}

}  // namespace telvo
