// Stage 1: four ordinary kinds in pairs and threes, then the boss with two forms and, in the
// second form, an invisible emitter that shares the first form's volley clock.
#include <array>

#include "enemy_rules.h"
#include "ordinary_enemy.h"
#include "run_state.h"
#include "stage_rules.h"

namespace telvo {

namespace {

constexpr std::int32_t kBossFirstForm = 5;  // also the emitter, with hp below 10
constexpr std::int32_t kBossSecondForm = 6;
constexpr int kBossRow = 117;

// Descend and LeaveFrom differ only in the ages they give Move: 0 to 60, or from the given age
// with no limit.
constexpr KindStep Descend() {
    return Move(0, 4, 0, 60);
}
constexpr KindStep LeaveFrom(std::int32_t age) {
    return Move(0, 4, age, kNoAgeLimit);
}

// Each FireEvery's last age is one below its kind's LeaveFrom age: 319 for 320, 439 for 440, 539
// for 540.
constexpr std::array kKinds = {
    Kind(1, 440, 9, 16, 113, Descend(), FireAt(320, {1, 4}), LeaveFrom(320),
         FireEvery(50, {1}, 0, 319)),
    Kind(2, 560, 9, 17, 114, Descend(), FireAt(440, {1, 4, 6}), LeaveFrom(440),
         FireEvery(40, {1, 5}, 0, 439)),
    Kind(3, 660, 9, 16, 115, Descend(), FireAt(540, {1, 4, 5}), FireAt(550, {1, 4, 5}),
         FireAt(560, {1, 4, 5}), FireAt(570, {1, 4, 5}), LeaveFrom(540),
         FireEvery(30, {2, 3}, 0, 539)),
    Kind(4, 560, 15, 17, 116, Descend(), FireAt(0, {9}), FireAt(440, {1, 4, 5}), LeaveFrom(440),
         FireEvery(20, {3, 1}, 0, 439)),
};

// Entries rise in their first field. The last entry is the only one of type 5, which brings in the
// boss.
constexpr ScriptSpawn kScript[] = {
    {60, 1, 25, 220, -20},    {60, 1, 25, 260, -20},   {400, 1, 25, 120, -40},
    {400, 1, 25, 360, -40},   {460, 1, 25, 160, -40},  {460, 1, 25, 320, -40},
    {520, 1, 25, 200, -40},   {520, 1, 25, 280, -40},  {800, 2, 60, 220, -20},
    {800, 2, 60, 260, -20},   {850, 2, 60, 210, -10},  {850, 2, 60, 270, -10},
    {900, 1, 25, 180, -40},   {900, 1, 25, 300, -40},  {930, 1, 25, 160, -30},
    {930, 1, 25, 320, -30},   {970, 1, 25, 140, -20},  {970, 1, 25, 340, -20},
    {1250, 3, 75, 200, 10},   {1250, 3, 75, 240, 10},  {1250, 3, 75, 280, 10},
    {1400, 3, 75, 190, -40},  {1400, 3, 75, 240, -45}, {1400, 3, 75, 290, -40},
    {1440, 4, 40, 240, -45},  {1500, 4, 40, 170, -45}, {1500, 4, 40, 310, -45},
    {2140, 5, 1500, 240, 60},
};

void AimLaserColumn(RunState& run) {
    // Pattern 12 reads this column. The player's float x is truncated toward zero.
    run.tables.patterns.laser_column12 = static_cast<std::int32_t>(run.tables.player.x);
}

// Type 5: the first form (hp 1500) and, with hp below 10, the emitter.
void StepFirstForm(RunState& run, int slot) {
    EnemyTable& e = run.tables.enemies;
    StageState& s = run.stage;
    // The period is chosen on the first update only. hp of 1000 or more gives 300, and hp of 1000
    // or less gives 600. At exactly 1000 the second test wins, so the period is 600.
    if (e.age[slot] == 0) {
        if (e.hp[slot] >= 1000) {
            s.boss_volley_period = 300;
        }
        if (e.hp[slot] <= 1000) {
            s.boss_volley_period = 600;
        }
    }
    // At 10..1000 hp the slot becomes kBossSecondForm, with 3000 passed to FormChange. A slot
    // below 10 hp never changes form.
    if (e.hp[slot] >= 10 && e.hp[slot] <= 1000) {
        FormChange(run, slot, kBossSecondForm, 3000);
    }
    if (e.hp[slot] >= 10) {
        // Each volley shortens the period, so the gap shrinks: the threshold falls from 300 / 5 =
        // 60 to 299 / 5 = 59 after the first volley.
        if (s.boss_volley_counter >= s.boss_volley_period / 5) {
            --s.boss_volley_period;
            s.boss_volley_counter = 0;
            FireVolley(run, slot, {9, 10, 11}, SoundId::Bullet);
        }
        // half is a tenth of the period, so half the volley gap. At 1250 hp or less a sounded
        // laser fires at half and four silent ones follow, two frames apart. Example: period 300
        // gives lasers at counters 30, 32, 34, 36 and 38, all before the reset at 60.
        const std::int32_t half = s.boss_volley_period / 10;
        if (e.hp[slot] <= 1250 && s.boss_volley_counter == half) {
            AimLaserColumn(run);
            FireVolley(run, slot, {12}, SoundId::Laser);
        } else if (e.hp[slot] <= 1250 &&
                   (s.boss_volley_counter == half + 2 || s.boss_volley_counter == half + 4 ||
                    s.boss_volley_counter == half + 6 || s.boss_volley_counter == half + 8)) {
            FireVolley(run, slot, {12}, std::nullopt);
        }
    } else if (s.stage_won == kStagePlaying && s.boss_volley_counter >= s.boss_volley_period / 5) {
        --s.boss_volley_period;
        s.boss_volley_counter = 0;
        FireVolley(run, slot, {10, 11}, SoundId::Bullet);
    }
    // Only hp of 1000 or more is drawn, so the emitter stays invisible.
    if (e.hp[slot] >= 1000) {
        DrawEnemy(run, slot, 15, 16, kBossRow);
    }
    ++e.age[slot];
    // The counter lives in the stage state, not the slot, so a later type 5 slot carries on the
    // same count.
    ++s.boss_volley_counter;
}

void StepSecondForm(RunState& run, int slot) {
    EnemyTable& e = run.tables.enemies;
    StageState& s = run.stage;
    const bool playing = s.stage_won == kStagePlaying;
    const std::int32_t age = e.age[slot];
    // Volleys alternate every 25 frames: 15 at ages 24, 74 and so on, and 16 at ages 49, 99 and so
    // on.
    if (age % 50 == 24 && playing) {
        FireVolley(run, slot, {15}, SoundId::Bullet);
    }
    if (age % 50 == 49 && playing) {
        FireVolley(run, slot, {16}, SoundId::Bullet);
    }
    // At 2600 hp or less, and only while boss_emitter_spawned is 0, a type 5 enemy is spawned at
    // the boss's position and the laser cycle restarts at 0.
    if (e.hp[slot] <= 2600 && s.boss_emitter_spawned == 0 && playing) {
        SpawnEnemy(run, 5, e.x[slot], e.y[slot], kBossFirstForm);
        s.boss_emitter_spawned = 1;
        s.boss_laser_cycle = 0;
    }
    if (e.hp[slot] <= 2200 && playing) {
        // The cycle lasts 120 frames. Pattern 12 fires at 0..8, pattern 13 at 20..28 and pattern
        // 14 at 40..48, each led by a sounded shot, then nothing until 119. Only pattern 12 aims
        // its column at the player here.
        const std::int32_t c = s.boss_laser_cycle;
        if (c == 0) {
            AimLaserColumn(run);
            FireVolley(run, slot, {12}, SoundId::Laser);
        } else if (c >= 1 && c <= 8) {
            FireVolley(run, slot, {12}, std::nullopt);
        } else if (c == 20) {
            FireVolley(run, slot, {13}, SoundId::Laser);
        } else if (c >= 21 && c <= 28) {
            FireVolley(run, slot, {13}, std::nullopt);
        } else if (c == 40) {
            FireVolley(run, slot, {14}, SoundId::Laser);
        } else if (c >= 41 && c <= 48) {
            FireVolley(run, slot, {14}, std::nullopt);
        }
        if (++s.boss_laser_cycle == 120) {
            s.boss_laser_cycle = 0;
        }
    }
    // Between 10 and 1900 hp the boss jumps to kCountdownStartHp. After that, DeathCountdownStep
    // runs on every 16th age.
    if (e.hp[slot] >= 10 && e.hp[slot] <= 1900) {
        e.hp[slot] = kCountdownStartHp;
    }
    ++e.age[slot];
    if (e.age[slot] % 16 == 0) {
        DeathCountdownStep(run, slot, true);
    }
    DrawEnemy(run, slot, 15, 16, kBossRow);
}

void StepSlot(RunState& run, int slot) {
    EnemyTable& e = run.tables.enemies;
    if (e.type[slot] == kBossFirstForm) {
        StepFirstForm(run, slot);
    }
    // The form change runs the second form's steps in the same update.
    if (e.type[slot] == kBossSecondForm) {
        StepSecondForm(run, slot);
        return;
    }
    // A type for which FindKind finds no kind is not stepped here.
    if (const OrdinaryKind* kind = FindKind(kKinds, e.type[slot])) {
        StepOrdinaryEnemy(run, slot, *kind);
    }
}

}  // namespace

const StageRules& Stage1Rules() {
    // Built on the first call and then shared by every later caller.
    static const StageRules rules{StepSlot, kScript, nullptr, 1960};
    return rules;
}

}  // namespace telvo
