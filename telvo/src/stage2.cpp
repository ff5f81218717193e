// Stage 2: no boss; four ordinary kinds in pairs, and the stage is won at frame 2500 whatever is
// still alive.
#include <array>

#include "ordinary_enemy.h"
#include "run_state.h"
#include "stage_rules.h"

namespace telvo {

namespace {

// WinAtFrame compares for equality, so the win is set only on the update where the stage frame is
// exactly 2500, whatever enemies remain.
constexpr std::int32_t kWinFrame = 2500;

// Looked up by type through FindKind; the script's types 7 to 10 match the first argument of these
// four kinds. The script gives one type different hp: type 8 enters with 82 at frame 650 but with
// 46 from frame 1500.
constexpr std::array kKinds = {
    Kind(7, 560, 29, 23, 118, Move(0, 4, 0, 60), FireAt(500, {3, 1}), Move(0, -4, 500, kNoAgeLimit),
         FireEvery(40, {1}, 0, 499)),
    Kind(8, 760, 39, 23, 119, Move(0, 2, 0, 120), FireAt(640, {1, 27}),
         Move(0, -2, 640, kNoAgeLimit), FireEvery(60, {1, 4, 5}, 0, 639)),
    Kind(9, 440, 10, 26, 120, Move(0, 3, 0, 60), FireEvery(30, {35, 6})),
    Kind(10, 440, 15, 23, 121, Move(0, 3, 0, 60), FireEvery(30, {37, 7})),
};

// The pairs at 440 and 450 are not mirrored, and 2230 lists its right enemy first.
constexpr ScriptSpawn kScript[] = {
    {60, 7, 38, 200, -40},    {60, 7, 38, 280, -40},    {360, 7, 38, 40, 0},
    {360, 7, 38, 440, 0},     {370, 7, 38, 80, 0},      {370, 7, 38, 400, 0},
    {430, 7, 38, 120, 0},     {430, 7, 38, 360, 0},     {440, 7, 38, 160, 0},
    {440, 7, 38, 380, 0},     {450, 7, 38, 100, 0},     {450, 7, 38, 280, 0},
    {650, 8, 82, 40, -20},    {650, 8, 82, 440, -20},   {720, 8, 82, 180, -40},
    {720, 8, 82, 300, -40},   {880, 7, 38, 120, 0},     {880, 7, 38, 360, 0},
    {930, 9, 32, 80, 0},      {930, 9, 32, 400, 0},     {970, 7, 38, 200, 0},
    {970, 7, 38, 280, 0},     {1190, 9, 32, 180, -20},  {1190, 9, 32, 300, -20},
    {1310, 10, 46, 230, -20}, {1310, 10, 46, 250, -20}, {1500, 7, 38, 40, 0},
    {1500, 8, 46, 440, 0},    {1560, 7, 38, 80, 0},     {1560, 8, 46, 400, 0},
    {1610, 7, 38, 120, 0},    {1610, 8, 46, 360, 0},    {1670, 7, 38, 80, 0},
    {1670, 8, 46, 400, 0},    {1750, 7, 38, 200, 0},    {1750, 8, 46, 280, 0},
    {1900, 9, 32, 180, -20},  {1900, 9, 32, 300, -20},  {2070, 10, 46, 230, -20},
    {2070, 10, 46, 250, -20}, {2230, 10, 46, 390, -20}, {2230, 10, 46, 90, -20},
};

// Types not found in kKinds are left untouched by this function: no step, no draw, no ageing.
void StepSlot(RunState& run, int slot) {
    if (const OrdinaryKind* kind = FindKind(kKinds, run.tables.enemies.type[slot])) {
        StepOrdinaryEnemy(run, slot, *kind);
    }
}

// With no boss to kill, this frame check is the only place this file sets the won state.
void WinAtFrame(RunState& run) {
    if (run.tables.player.stage_frame == kWinFrame) {
        run.stage.stage_won = kStageWonEnding;
    }
}

}  // namespace

// Built once on the first call; the returned reference stays valid for the rest of the program.
const StageRules& Stage2Rules() {
    static const StageRules rules{StepSlot, kScript, WinAtFrame, -1};
    return rules;
}

}  // namespace telvo
