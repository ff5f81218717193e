#include <tuple>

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

void DrawStatusPanel(RunState& run) {
    const PlayerState& p = run.tables.player;
    Graphics& g = run.graphics;
    g.DrawSpriteRow(Slot::StatusBar, 4, 480.0f, 0.0f);
    g.BeginBatch(Slot::LifeBomb);
    for (const auto& [count, row, y] : {std::tuple{p.lives, 0, 40.0f}, {p.bombs, 1, 80.0f}}) {
        for (int i = 0; i < 3 && count > i; ++i) {
            g.DrawInBatch(Slot::LifeBomb, row, 500.0f + 40.0f * static_cast<float>(i), y);
        }
    }
    g.EndBatch(Slot::LifeBomb);
}

void DrawPlayer(RunState& run) {
    const RunTables& t = run.tables;
    const PlayerState& p = t.player;
    if (t.invulnerability % 2 != 0) {
        return;  // blinking after a hit
    }
    int row = 0;
    switch (p.character) {
        case kZozi:
            row = p.weapon_mode == 0 ? 11 : 12;
            break;
        case kZadu:
            row = 14;
            break;
        case kDuded:
            row = 20;
            break;
        case kRez:
            row = p.weapon_mode == 0 ? 24 : 23;
            break;
        default:
            return;
    }
    const float x = static_cast<float>(static_cast<std::int32_t>(p.x) - 23);
    const float y = static_cast<float>(static_cast<std::int32_t>(p.y) - 23);
    run.graphics.DrawSpriteRow(Slot::Player, row, x, y);
}

}  // namespace telvo
