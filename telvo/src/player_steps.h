#pragma once
// The player's own steps of the Play frame: movement and the bomb trigger, the player sprite,
// the bomb flash, the hit resolution and the status panel.
namespace telvo {

struct RunState;

// Step 2, with the input lock held: arrows move, latches advance, a held X sets off a bomb.
void MovePlayerAndTriggerBomb(RunState& run);
// Step 4: hidden on odd invulnerability counts.
void DrawPlayer(RunState& run);
// Step 8, first part: the bomb recorded this frame plays, is spent and covers the screen.
void RunBombFlash(RunState& run);
// Step 8, second part: a hit costs Rez's armour or a life; invulnerability counts to 60.
void ResolvePlayerHit(RunState& run);
// Step 8, last part.
void DrawStatusPanel(RunState& run);

}  // namespace telvo
