/*
 * Runs the two select menus. Each frame draws the menu from the cursor, then takes the input lock.
 * Only while no transition holds transition_lock does it move the cursor with the latched arrows
 * and confirm with Z or Enter. Each menu skips one cursor value: stage 4 and character 3 are
 * jumped over in both directions. Confirm plays the start sound, takes the transition lock and
 * starts a fade-out carrying the action, 7 for a stage and 8 for a character. Every frame ends
 * with HandleAllPressed on the latch.
 */
#include "select_scenes.h"

#include "platform/clock.h"
#include "platform/crt.h"
#include "platform/text/draw.h"
#include "run_state.h"

namespace telvo {

namespace {

constexpr std::uint32_t kFormat = platform::text::kDtNoClip;

bool Pressed(const RunState& run, LatchKey key) {
    return run.latch.Get(key) == kLatchPressed;
}
bool Up(const RunState& run, LatchKey key) {
    return run.latch.Get(key) == kLatchUpState;
}

void DrawTalkBar(Graphics& g) {
    g.DrawSpriteRow(Slot::TalkBar, 5, 0.0f, 320.0f);
}

// transition_lock is set here so that later frames skip all key handling until it is cleared
// again.
void Confirm(RunState& run, std::int32_t action) {
    run.sounds.Play(SoundId::Start);
    run.transition_lock = 1;
    run.transition.fade_state = kFadeStartOut;
    run.transition.pending_action = action;
}

}  // namespace

void RunStageSelect(RunState& run) {
    RunTables& t = run.tables;
    Graphics& g = run.graphics;
    // A cursor of 0 is lifted to 1 before drawing, so the bar and panel never use it.
    if (t.stage_cursor == 0) {
        t.stage_cursor = 1;
    }
    DrawTalkBar(g);
    g.DrawText24("ステージ選択", 440, 0, 0, 0, kFormat, kOpaqueWhite);
    const char* const rows[] = {"ステージ１", "ステージ２", "ステージ３", "ステージ４"};
    const char* const levels[] = {"難易度：☆☆", "難易度：☆☆☆", "難易度：☆☆☆☆", "難易度：☆☆☆☆☆"};
    for (int i = 0; i < 4; ++i) {
        g.DrawText24(rows[i], 168, 108 + 40 * i, 0, 0, kFormat, kOpaqueWhite);
        g.DrawText16(levels[i], 300, 112 + 40 * i, 0, 0, kFormat, kOpaqueWhite);
    }
    // Stage 5 is drawn on the fourth row: 40 * 5 + 20 = 220, the y that 40 * 4 + 60 would give.
    // Stages 1, 2 and 3 give 100, 140 and 180.
    const int bar_y = t.stage_cursor == 5 ? 40 * 5 + 20 : 40 * t.stage_cursor + 60;
    g.DrawSpriteRow(Slot::MenuSelectBar, 2, 160.0f, static_cast<float>(bar_y));
    // Panel 12, 13, 14 or 16 for stages 1, 2, 3 or 5.
    t.description_panel = 11 + t.stage_cursor;

    std::lock_guard busy(run.input_busy);
    if (run.transition_lock == 0) {
        // Up only counts while Down is up, so holding both moves nothing. From 5 the cursor goes
        // to 4 and is set to 3. From 1 it reaches 0 and is put back to 1, and the move sound still
        // plays.
        if (Pressed(run, kLatchUp) && Up(run, kLatchDown)) {
            if (t.stage_cursor == 0) {
                t.stage_cursor = 1;
            }
            t.stage_cursor -= 1;
            if (t.stage_cursor == 4) {
                t.stage_cursor = 3;
            }
            run.sounds.Play(SoundId::MenuMove);
            if (t.stage_cursor == 0) {
                t.stage_cursor = 1;
            }
        } else if (Up(run, kLatchUp) && Pressed(run, kLatchDown)) {
            // Down from 3 gives 4, which becomes 5; from 5 it gives 6, which is put back to 5.
            t.stage_cursor += 1;
            if (t.stage_cursor == 4) {
                t.stage_cursor = 5;
            }
            run.sounds.Play(SoundId::MenuMove);
            if (t.stage_cursor == 6) {
                t.stage_cursor = 5;
            }
        }
        // Confirming needs both arrows up in the same frame as Z or Enter.
        if (Up(run, kLatchUp) && Up(run, kLatchDown) && t.stage_cursor >= 1 &&
            (Pressed(run, kLatchZ) || Pressed(run, kLatchEnter))) {
            // The C runtime's random sequence is reseeded from the calendar time on each stage
            // choice.
            platform::crt::srand(static_cast<std::uint32_t>(platform::CalendarTime()));
            // The stage gets the cursor value itself: 1, 2, 3 or 5.
            t.player.stage = t.stage_cursor;
            Confirm(run, 7);
        }
    }
    run.latch.HandleAllPressed();
}

void RunCharacterSelect(RunState& run) {
    RunTables& t = run.tables;
    Graphics& g = run.graphics;
    if (t.character_cursor == 0) {
        t.character_cursor = 1;
    }
    DrawTalkBar(g);
    g.DrawText24("キャラクター選択", 440, 0, 0, 0, kFormat, kOpaqueWhite);
    struct Portrait {
        int row;
        float x;
    };
    // Portraits at x 96, 176, 336 and 416 line up with the bar at 80 * cursor: 80, 160, 320 and
    // 400 for cursors 1, 2, 4 and 5.
    for (const Portrait p :
         {Portrait{13, 96}, Portrait{16, 176}, Portrait{22, 336}, Portrait{25, 416}}) {
        g.DrawSpriteRow(Slot::Player, p.row, p.x, 156.0f);
    }
    g.DrawSpriteRow(Slot::CharaSelectBar, 3, static_cast<float>(80 * t.character_cursor), 140.0f);
    // Cursors 1, 2, 4 and 5 set the panel (17, 18, 20, 21) and the player's speed. Any other value
    // leaves both as they were.
    switch (t.character_cursor) {
        case 1:
            t.description_panel = 17;
            t.player_speed = 3.0f;
            break;
        case 2:
            t.description_panel = 18;
            t.player_speed = 3.6f;
            break;
        case 4:
            t.description_panel = 20;
            t.player_speed = 4.3f;
            break;
        case 5:
            t.description_panel = 21;
            t.player_speed = 2.5f;
            break;
        default:
            break;
    }

    std::lock_guard busy(run.input_busy);
    if (run.transition_lock == 0) {
        // Left and Right follow the same rules as the stage menu, with 3 skipped in place of 4.
        if (Pressed(run, kLatchLeft) && Up(run, kLatchRight)) {
            if (t.character_cursor == 0) {
                t.character_cursor = 1;
            }
            t.character_cursor -= 1;
            if (t.character_cursor == 3) {
                t.character_cursor = 2;
            }
            run.sounds.Play(SoundId::MenuMove);
            if (t.character_cursor == 0) {
                t.character_cursor = 1;
            }
        } else if (Up(run, kLatchLeft) && Pressed(run, kLatchRight)) {
            t.character_cursor += 1;
            if (t.character_cursor == 3) {
                t.character_cursor = 4;
            }
            run.sounds.Play(SoundId::MenuMove);
            if (t.character_cursor == 6) {
                t.character_cursor = 5;
            }
        }
        if (Up(run, kLatchLeft) && Up(run, kLatchRight) && t.character_cursor >= 1 &&
            (Pressed(run, kLatchZ) || Pressed(run, kLatchEnter))) {
            // The character is the cursor value, so 1, 2, 4 or 5 matches kZozi, kZadu, kDuded or
            // kRez.
            t.player.character = t.character_cursor;
            Confirm(run, 8);
        }
    }
    run.latch.HandleAllPressed();
}

}  // namespace telvo
