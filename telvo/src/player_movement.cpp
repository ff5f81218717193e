/*
 * Moves the player from the arrow latches and starts a bomb on an X latch of 2. The caller holds
 * the input lock throughout.
 */
#include "enemy_bullets.h"
#include "player_steps.h"
#include "run_state.h"

namespace telvo {

namespace {

// Both axes share the range 0..480.
float Clamped(float v) {
    if (v >= 480.0f) {
        return 480.0f;
    }
    return v <= 0.0f ? 0.0f : v;
}

}  // namespace

void MovePlayerAndTriggerBomb(RunState& run) {
    RunTables& t = run.tables;
    PlayerState& p = t.player;
    KeyLatch& latch = run.latch;
    // Any nonzero latch counts as held; only 0 means up.
    const bool down = latch.Get(kLatchDown) != kLatchUpState;
    const bool up = latch.Get(kLatchUp) != kLatchUpState;
    const bool right = latch.Get(kLatchRight) != kLatchUpState;
    const bool left = latch.Get(kLatchLeft) != kLatchUpState;
    const float s = t.player_speed;
    // Diagonal moves use the speed divided by 1.414 on each axis: speed 4 moves about 2.83 in both
    // x and y.
    const double d = static_cast<double>(s) / 1.414;
    // Only these eight sets move: no arrow, opposite arrows, three or four arrows stay put.
    const int held = (down ? 1 : 0) | (up ? 2 : 0) | (right ? 4 : 0) | (left ? 8 : 0);
    switch (held) {
        case 1:
            p.y += s;
            break;
        case 2:
            p.y -= s;
            break;
        case 4:
            p.x += s;
            break;
        case 8:
            p.x -= s;
            break;
        case 4 | 1:
            p.x = static_cast<float>(p.x + d);
            p.y = static_cast<float>(p.y + d);
            break;
        case 4 | 2:
            p.x = static_cast<float>(p.x + d);
            p.y = static_cast<float>(p.y - d);
            break;
        case 8 | 1:
            p.x = static_cast<float>(p.x - d);
            p.y = static_cast<float>(p.y + d);
            break;
        case 8 | 2:
            p.x = static_cast<float>(p.x - d);
            p.y = static_cast<float>(p.y - d);
            break;
        default:
            break;
    }
    // Clamped after the move, so a step past an edge stops exactly on it.
    p.x = Clamped(p.x);
    p.y = Clamped(p.y);
    // Z is the weapons step's; C stays at 1 while held.
    for (const LatchKey key :
         {kLatchEnter, kLatchShift, kLatchLeft, kLatchRight, kLatchUp, kLatchDown, kLatchX}) {
        // Turns new presses into 2, so the arrows still count as held on later frames while they
        // stay down.
        latch.Take(key);
    }
    // X at 2 triggers a bomb only while running. With no bombs left, X goes to 4, so the held key
    // does nothing more until released.
    if (latch.Get(kLatchX) == kLatchHandled && p.running == 1) {
        if (p.bombs < 1) {
            latch.Set(kLatchX, kBombLatchDone);
        } else {
            // The bullets clear at once. bomb_flash_due defers the sound, the bomb count and the
            // flash to RunBombFlash later in the frame.
            ClearAllEnemyBullets(t);
            latch.Set(kLatchX, kBombLatchFlash);
            t.bomb_flash_due = 1;
        }
    }
}

}  // namespace telvo
