#pragma once
// The enemy bullet pass: every live bullet of the pool moves by its type, is drawn and is tested
// against the player; a hit becomes a 16-frame explosion.
namespace telvo {

struct RunState;
struct RunTables;
struct TrigTables;

// Removes every bullet (and explosion) of one enemy's ring; slots outside 0..99 do nothing.
void ClearEnemyBullets(RunState& run, int slot);
// The bomb: every ring at once.
void ClearAllEnemyBullets(RunTables& tables);

// Play frame step 5: opens the bullet batch, which the player-shot pass ends.
void StepEnemyBullets(RunState& run);
void MoveEnemyBullet(RunTables& tables, const TrigTables& trig, int row, int slot);
// Starts the explosion on a hit; the first hit of a vulnerable player plays Hit and sets the
// invulnerability counter to 1.
void HitPlayerWithBullet(RunState& run, int row, int slot);

// By bullet type (1..99).
int BulletSpeed(int type);
int BulletPictureRow(int type);

}  // namespace telvo
