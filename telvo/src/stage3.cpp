// Stage 3: mirrored pairs from the side edges, a two-part mid-boss that holds the stage until both
// parts are gone, then the boss with two forms, each with two invisible emitters off the field.
#include <array>

#include "enemy_rules.h"
#include "ordinary_enemy.h"
#include "run_state.h"
#include "stage_rules.h"

namespace telvo {

namespace {

// Both parts are scripted at frame 2300, part 19 listed just before part 20, and StepMidBoss finds
// each part's partner at the neighbouring slot.
constexpr std::int32_t kMidBossFirstPart = 19;
constexpr std::int32_t kMidBossSecondPart = 20;
constexpr std::int32_t kBossFirstForm = 22;
constexpr std::int32_t kBossSecondForm = 23;
// Written into the stage frame while the mid-boss holds the stage, so the script runs on from
// here: the boss row at 1000240 comes 240 frames after the hold ends, and the banner start 1000060
// comes 60 frames after it.
constexpr std::int32_t kJumpFrame = 1000000;
// Emitters spawn at (500, 500) with 9999 hp, and their step never draws them; they only fire
// volleys from there.
constexpr std::int32_t kEmitterHp = 9999;
constexpr std::int32_t kEmitterPos = 500;
constexpr int kBossRow = 135;

// Shorthand for a FireEvery step passed through FromOrigin, used by the kind table below.
constexpr KindStep FireOrigin(std::int32_t every, std::array<std::int8_t, 4> patterns) {
    return FromOrigin(FireEvery(every, patterns));
}

// 68 and 69 mirror 15 and 16: x changes negated; 69 also rises from age 360 where 16 sinks.
constexpr std::array kKinds = {
    Kind(15, 540, 39, 23, 122, Move(-3, 1, 0, 120), FireAt(420, {3, 1}),
         Move(4, 1, 420, kNoAgeLimit), FireEvery(30, {1, 6, 8}), FireOrigin(300, {25})),
    Kind(68, 540, 9, 23, 124, Move(3, 1, 0, 120), FireAt(420, {3, 1}),
         Move(-4, 1, 420, kNoAgeLimit), FireEvery(30, {1, 6, 8}), FireOrigin(300, {25})),
    Kind(16, 440, 10, 23, 123, Move(-1, 0, 0, 240), FireAt(360, {35, 1}),
         Move(0, 5, 360, kNoAgeLimit), FireEvery(30, {2}, 0, 240, SoundId::Laser),
         FireEvery(30, {4, 3}, 241), FireEvery(100, {1})),
    Kind(69, 440, 9, 23, 125, Move(1, 0, 0, 240), FireAt(360, {35, 1}),
         Move(0, -5, 360, kNoAgeLimit), FireEvery(30, {2}, 0, 240, SoundId::Laser),
         FireEvery(30, {4, 3}, 241), FireEvery(100, {1})),
    Kind(17, 390, 14, 27, 126, Move(0, 5, 0, 30), Move(0, -5, 360, kNoAgeLimit),
         FireOrigin(20, {25, 9})),
};

// Rows are {frame, type, hp, x, y}; each side pair puts kind 15 or 16 at x 500 to 520 and its
// mirror 68 or 69 at -20 to -40.
constexpr ScriptSpawn kScript[] = {
    {60, 15, 50, 500, 20},     {60, 68, 50, -20, 20},    {300, 15, 50, 500, 0},
    {300, 68, 50, -20, 0},     {360, 15, 50, 520, 40},   {360, 68, 50, -40, 40},
    {420, 15, 50, 480, -10},   {420, 68, 50, 0, -10},    {600, 16, 80, 500, 140},
    {600, 69, 80, -20, 140},   {630, 16, 80, 500, 110},  {630, 69, 80, -20, 110},
    {660, 16, 80, 500, 80},    {660, 69, 80, -20, 80},   {690, 16, 80, 500, 50},
    {690, 69, 80, -20, 50},    {900, 16, 80, 520, 160},  {900, 69, 80, -40, 160},
    {940, 16, 80, 520, 100},   {940, 69, 80, -40, 100},  {980, 16, 80, 520, 140},
    {980, 69, 80, -40, 140},   {1000, 15, 50, 500, 20},  {1000, 68, 50, -20, 20},
    {1020, 16, 80, 520, 80},   {1020, 69, 80, -40, 80},  {1060, 16, 80, 520, 120},
    {1060, 69, 80, -40, 120},  {1080, 15, 50, 520, 60},  {1080, 68, 50, -40, 60},
    {1100, 16, 80, 520, 60},   {1100, 69, 80, -40, 60},  {1110, 17, 40, 240, 0},
    {1140, 16, 80, 520, 100},  {1140, 69, 80, -40, 100}, {1500, 17, 40, 240, 0},
    {1590, 16, 80, 520, 60},   {1590, 69, 80, -40, 60},  {1800, 17, 40, 180, 0},
    {1800, 17, 40, 300, 0},    {1800, 17, 40, 180, 0},   {1800, 17, 40, 300, 0},
    {2300, 19, 400, 240, -20}, {2300, 20, 800, 240, 0},  {1000240, 22, 3000, 240, 60},
};

// A partner index outside the enemy table counts as dead, so the hp read never leaves the table.
bool Dead(const EnemyTable& e, int slot) {
    return !IsEnemySlot(slot) || e.hp[slot] <= 0;
}

// Draws before bumping the age, so every age test earlier in the update saw the same value.
void EndDrawAndAge(RunState& run, int slot, int dx, int dy, int row) {
    DrawEnemy(run, slot, dx, dy, row);
    ++run.tables.enemies.age[slot];
}

// The two parts hold the stage frame while both are dead and either still explodes.
void StepMidBoss(RunState& run, int slot, bool first_part) {
    EnemyTable& e = run.tables.enemies;
    // Both parts descend only at ages 0 to 40, which is 41 steps: part 19 moves 246 down from y
    // -20 to 226, and part 20 moves 287 from 0.
    const std::int32_t age = e.age[slot];
    if (first_part) {
        if (age <= 40) {
            e.y[slot] += 6;
        }
        if (age % 30 == 0) {
            FireVolley(run, slot, {36}, SoundId::Bullet);
        }
    } else {
        if (age <= 40) {
            e.y[slot] += 7;
        }
        if (age % 8 == 0) {
            FireVolley(run, slot, {3}, SoundId::Bullet);
        }
        if (age % 40 == 0) {
            FireVolley(run, slot, {9}, SoundId::Bullet);
        }
    }
    // Relies on the two parts sitting in adjacent slots with part 19 first.
    const int other = first_part ? slot + 1 : slot - 1;
    // Each update where this part is stepped with hp 0 or less and a dead partner, it rewrites the
    // stage frame to kJumpFrame, so the frame cannot move on toward the later script rows.
    if (e.hp[slot] <= 0 && Dead(e, other)) {
        run.tables.player.stage_frame = kJumpFrame;
    }
    if (first_part) {
        EndDrawAndAge(run, slot, 17, 23, 128);
    } else {
        EndDrawAndAge(run, slot, 53, 23, 134);
    }
}

void StepBossFirstForm(RunState& run, int slot) {
    EnemyTable& e = run.tables.enemies;
    StageState& s = run.stage;
    if (e.age[slot] == 0) {
        // Done on the first update only; the recorded slots let the second form retire these two
        // emitters later.
        s.boss_emitter_slots[0] = SpawnEnemy(run, kEmitterHp, kEmitterPos, kEmitterPos, 64);
        s.boss_emitter_slots[1] = SpawnEnemy(run, kEmitterHp, kEmitterPos, kEmitterPos, 67);
    }
    // Falling to 2000 hp or below swaps in the second form with 4000; hp under 10 is left alone
    // here.
    if (e.hp[slot] >= 10 && e.hp[slot] <= 2000) {
        FormChange(run, slot, kBossSecondForm, 4000);
    }
    if (e.age[slot] % 30 == 20) {
        FireVolley(run, slot, {35}, SoundId::Bullet);
    }
    // The first form is drawn only at 1000 hp or more.
    if (e.hp[slot] >= 1000) {
        DrawEnemy(run, slot, 14, 27, kBossRow);
    }
    ++e.age[slot];
}

void StepBossSecondForm(RunState& run, int slot) {
    EnemyTable& e = run.tables.enemies;
    StageState& s = run.stage;
    if (e.age[slot] == 0) {
        // Clearing the type takes the emitter out of StepSlot's switch, so it stops firing;
        // IsEnemySlot skips a slot whose spawn was dropped.
        for (const std::int32_t emitter : s.boss_emitter_slots) {
            if (IsEnemySlot(emitter)) {
                e.type[emitter] = 0;  // its bullets in flight stay
            }
        }
        // These replacement emitters, types 65 and 66, are not recorded in boss_emitter_slots.
        SpawnEnemy(run, kEmitterHp, kEmitterPos, kEmitterPos, 65);
        SpawnEnemy(run, kEmitterHp, kEmitterPos, kEmitterPos, 66);
    }
    // Unlike the emitters, the boss stops its own volleys once the stage leaves the playing state.
    if (e.age[slot] % 50 == 24 && s.stage_won == kStagePlaying) {
        FireVolley(run, slot, {1, 4, 5, 6}, SoundId::Bullet);
    }
    // Any hp from 10 to 1900 is replaced by kCountdownStartHp on each update.
    if (e.hp[slot] >= 10 && e.hp[slot] <= 1900) {
        e.hp[slot] = kCountdownStartHp;
    }
    ++e.age[slot];
    // The age is raised before this test, so the countdown steps at ages 16, 32 and so on after
    // the increment, never on the update where the age was 0.
    if (e.age[slot] % 16 == 0) {
        DeathCountdownStep(run, slot, true);
    }
    DrawEnemy(run, slot, 14, 27, kBossRow);
}

// Emitters fire whatever the stage end says, until the stage is left.
void StepEmitter(RunState& run, int slot, int every, int pattern) {
    EnemyTable& e = run.tables.enemies;
    // Types 64 and 67 fire patterns 34 and 1 every 8 frames, and 65 and 66 fire patterns 29 and 30
    // every 18; each fires on age 0 as well.
    if (e.age[slot] % every == 0) {
        FireVolley(run, slot, {pattern}, SoundId::Bullet);
    }
    ++e.age[slot];
}

void StepSlot(RunState& run, int slot) {
    EnemyTable& e = run.tables.enemies;
    // Mid-boss parts and emitters return from here; the boss forms fall through to the checks
    // below.
    switch (e.type[slot]) {
        case kMidBossFirstPart:
            StepMidBoss(run, slot, true);
            return;
        case kMidBossSecondPart:
            StepMidBoss(run, slot, false);
            return;
        case 64:
            StepEmitter(run, slot, 8, 34);
            return;
        case 65:
            StepEmitter(run, slot, 18, 29);
            return;
        case 66:
            StepEmitter(run, slot, 18, 30);
            return;
        case 67:
            StepEmitter(run, slot, 8, 1);
            return;
        default:
            break;
    }
    if (e.type[slot] == kBossFirstForm) {
        StepBossFirstForm(run, slot);
    }
    // The form change runs the second form's steps in the same update.
    if (e.type[slot] == kBossSecondForm) {
        StepBossSecondForm(run, slot);
        return;
    }
    // Kinds 15, 68, 16, 69 and 17 get their ordinary steps from kKinds.
    if (const OrdinaryKind* kind = FindKind(kKinds, e.type[slot])) {
        StepOrdinaryEnemy(run, slot, *kind);
    }
}

}  // namespace

const StageRules& Stage3Rules() {
    // There is no script_events hook, and the banner start of 1000060 can only be reached after
    // the mid-boss jump.
    static const StageRules rules{StepSlot, kScript, nullptr, 1000060};
    return rules;
}

}  // namespace telvo
