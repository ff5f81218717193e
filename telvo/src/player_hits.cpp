#include "player_steps.h"
#include "run_state.h"

namespace telvo {

void RunBombFlash(RunState& run) {
    RunTables& t = run.tables;
    // Recorded at the trigger: the key poll may already have turned the X latch back to 0.
    if (t.bomb_flash_due == 0) {
        return;
    }
    t.bomb_flash_due = 0;
    run.sounds.Play(SoundId::Bomb);
    t.player.bombs -= 1;
    DrawFadeWindow(run.graphics, 60, 63);
    std::int32_t flash = kBombLatchFlash;
    run.latch.value[kLatchX].compare_exchange_strong(flash, kBombLatchDone);
}

void ResolvePlayerHit(RunState& run) {
    RunTables& t = run.tables;
    PlayerState& p = t.player;
    std::int32_t& c = t.invulnerability;
    if (c == 1) {
        if (p.character == kRez && p.armour_lost == 0) {
            p.armour_lost = 1;
            p.weapon_mode = 1;
        } else if (p.lives >= 1) {
            p.lives -= 1;
            p.bombs = 2;
            if (p.character == kRez) {
                p.armour_lost = 0;
                p.weapon_mode = 0;
                // The vulcan fires at 5 only: a handgun count would keep it silent under Z.
                t.weapons.fire_counter = 1;
            }
        } else {
            p.lives = -1;
            run.transition.pending_action = 101;
            run.transition.fade_state = kFadeStartOut;
        }
        c = 2;
    } else if (c >= 2) {
        c += 1;
    }
    if (c == 60) {
        c = 0;
    }
}

}  // namespace telvo
