/*
 * Drives the enemy side of the Play frame. RunStageStep draws the scrolling tile background and
 * opens the enemy batch. While the run is running, StepStage then advances the stage frame and
 * updates every occupied slot: explosion markers by their own step, other enemies by the stage's
 * rules. It also spawns this frame's script entries, shows the boss banner and counts down the
 * stage end. StepExplosions is a separate pass that animates exploding slots and frees them.
 */
#include "enemy_step.h"

#include "enemy_bullets.h"
#include "enemy_rules.h"
#include "run_state.h"
#include "stage_rules.h"

namespace telvo {

namespace {

constexpr int kTileColumns = 20;
constexpr int kTileCount = 420;
constexpr int kTileSize = 24;
constexpr int kBannerRow = 112;
constexpr int kFirstTileRow = 5;  // + stage
constexpr int kFirstExplosionRow = 96;
constexpr std::int32_t kStageEndFrames = 60;

// Every script entry whose frame equals the current stage frame spawns, in table order. The script
// runs after the slot loop, so a new enemy gets its first update on the next frame.
void RunScript(RunState& run, const StageRules& rules) {
    const std::int32_t frame = run.tables.player.stage_frame;
    for (const ScriptSpawn& s : rules.script) {
        if (s.frame == frame) {
            SpawnEnemy(run, s.hp, s.x, s.y, s.type);
        }
    }
    if (rules.script_events != nullptr) {
        rules.script_events(run);
    }
}

void RunBanner(RunState& run, std::int32_t start) {
    const std::int32_t offset = run.tables.player.stage_frame - start;
    std::int32_t& band = run.stage.banner_band;
    const int draws = StepBannerBand(offset, band);
    if (draws == 0) {
        return;
    }
    gfx::Rect& rect = run.graphics.SpriteRects()[kBannerRow];
    // The band picks a 32-pixel strip of the banner picture; band 8, for example, shows rows
    // 256..287.
    rect.top = 32 * band;
    rect.bottom = 32 * band + 31;
    if (offset == 0) {
        run.sounds.Play(SoundId::Boss);
    }
    for (int i = 0; i < draws; ++i) {
        run.graphics.DrawSpriteRow(Slot::Challenger, kBannerRow, 112.0f, 60.0f, &kHalfScale);
    }
}

void RunStageEnd(RunState& run) {
    StageState& s = run.stage;
    if (s.stage_won < kStageWonEnding) {
        return;
    }
    if (s.stage_end_timer == 0) {
        for (int slot = 0; slot < kEnemySlots; ++slot) {
            if (run.tables.enemies.x[slot] >= 1) {
                ClearEnemyBullets(run, slot);
            }
        }
    }
    ++s.stage_end_timer;
    // The test is an equality, so the fade is requested once, on the 60th update after the win.
    if (s.stage_end_timer == kStageEndFrames) {
        s.stage_won = kStageFadeRequested;
        run.transition.fade_state = kFadeStartOut;
        run.transition.pending_action = 100;
    }
}

}  // namespace

const StageRules* RulesOfStage(std::int32_t stage) {
    switch (stage) {
        case 1:
            return &Stage1Rules();
        case 2:
            return &Stage2Rules();
        case 3:
            return &Stage3Rules();
        case 5:
            return &Stage5Rules();
        default:
            return nullptr;
    }
}

// The band rises by one at each even offset in 1..16 and in 141..150. It is 8 from offset 16
// through 140 and reaches 13 at 150, and offsets below 0 or above 150 draw nothing.
int StepBannerBand(std::int32_t offset, std::int32_t& band) {
    if (offset == 0) {
        band = 0;
        return 1;
    }
    const bool wiping = (offset >= 1 && offset <= 16) || (offset >= 141 && offset <= 150);
    if (wiping) {
        if (offset % 2 == 0) {
            ++band;
        }
        return offset == 16 ? 2 : 1;
    }
    return offset >= 17 && offset <= 140 ? 1 : 0;
}

void DrawBackground(RunState& run) {
    RunTables& t = run.tables;
    const std::int32_t stage = t.player.stage;
    if (stage >= 1 && stage <= 5) {
        Graphics& g = run.graphics;
        g.BeginBatch(Slot::Mapset);
        // The 420 tiles fill 20 columns by 21 rows of 24 pixels; shifting them by scroll - 24
        // keeps the view covered as scroll runs 0, 6, 12, 18 and back to 0.
        for (int i = 0; i < kTileCount; ++i) {
            g.DrawInBatch(Slot::Mapset, kFirstTileRow + stage,
                          static_cast<float>(kTileSize * (i % kTileColumns)),
                          static_cast<float>(kTileSize * (i / kTileColumns) + t.background_scroll -
                                             kTileSize));
        }
        g.EndBatch(Slot::Mapset);
    }
    // The scroll advances on every call, even when no tiles are drawn and even when the run is not
    // running.
    t.background_scroll += 6;
    if (t.background_scroll >= kTileSize) {
        t.background_scroll = 0;
    }
}

void StepStage(RunState& run) {
    const StageRules* rules = RulesOfStage(run.tables.player.stage);
    if (rules == nullptr) {
        return;  // stage 4 has no enemies
    }
    ++run.tables.player.stage_frame;
    EnemyTable& e = run.tables.enemies;
    for (int slot = 0; slot < kEnemySlots; ++slot) {
        if (e.type[slot] == kExplosionMarker) {
            StepExplosionMarker(run, slot);
        } else if (e.type[slot] != 0) {
            rules->step_slot(run, slot);
        }
    }
    RunScript(run, *rules);
    if (rules->banner_start >= 0) {
        RunBanner(run, rules->banner_start);
    }
    RunStageEnd(run);
}

void RunStageStep(RunState& run) {
    DrawBackground(run);
    run.graphics.BeginBatch(Slot::Enemy);
    if (run.tables.player.running == 1) {
        StepStage(run);
    }
    run.graphics.EndBatch(Slot::Enemy);
}

void StepExplosions(RunState& run) {
    Graphics& g = run.graphics;
    EnemyTable& e = run.tables.enemies;
    const bool running = run.tables.player.running == 1;
    g.BeginBatch(Slot::Explosion);
    for (int slot = 0; slot < kEnemySlots; ++slot) {
        std::int32_t& hp = e.hp[slot];
        // A live enemy whose hp has fallen into -4000..0 starts exploding at -5000; markers are
        // spawned already at -5000.
        if (running && e.type[slot] >= 1 && hp >= -4000 && hp <= 0) {
            hp = kExplosionStartHp;
        }
        if (hp < kExplosionStartHp - 15) {
            hp = 0;  // never reached by the rules; keeps the cell row inside the table
            e.type[slot] = 0;
        }
        if (hp <= kExplosionStartHp && running) {
            // Cells 0..7 play over 16 running frames: hp -5000 and -5001 draw cell 0, -5015 draws
            // cell 7, and the decrement to -5016 frees the slot. While not running, explosions
            // neither draw nor advance.
            const int cell = (kExplosionStartHp - hp) / 2;
            g.DrawInBatch(Slot::Explosion, kFirstExplosionRow + cell,
                          static_cast<float>(e.x[slot] - 32), static_cast<float>(e.y[slot] - 32));
            --hp;
            if (hp == kExplosionStartHp - 16) {
                hp = 0;
                e.type[slot] = 0;
            }
        }
    }
    g.EndBatch(Slot::Explosion);
}

void ResetStageState(RunState& run) {
    run.stage = StageState{};
}

}  // namespace telvo
