/*
 * Draws the player sprite, and draws the right-hand status panel with up to three life icons and
 * three bomb icons.
 */
#include <tuple>

#include "player_steps.h"
#include "run_state.h"

namespace telvo {

void DrawStatusPanel(RunState& run) {
    const PlayerState& p = run.tables.player;
    Graphics& g = run.graphics;
    g.DrawSpriteRow(Slot::StatusBar, 4, 480.0f, 0.0f);
    g.BeginBatch(Slot::LifeBomb);
    // Lives use row 0 at y 40 and bombs use row 1 at y 80, both in one LifeBomb batch.
    for (const auto& [count, row, y] : {std::tuple{p.lives, 0, 40.0f}, {p.bombs, 1, 80.0f}}) {
        // Each count shows at most three icons, spaced 40 apart from x 500: two lives draw at 500
        // and 540, and a count of 0 or less draws none.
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
    // An unknown character draws nothing.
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
    // The position is truncated and moved up-left by 23 to centre the 48-pixel cell: x 100.7 draws
    // at 77.
    const float x = static_cast<float>(static_cast<std::int32_t>(p.x) - 23);
    const float y = static_cast<float>(static_cast<std::int32_t>(p.y) - 23);
    run.graphics.DrawSpriteRow(Slot::Player, row, x, y);
}

}  // namespace telvo
