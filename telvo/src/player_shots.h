#pragma once
// The player shot ring's pass: every slot moved by its type, drawn, and tested against every
// live enemy; then the fireball's burst animation.
#include <cstdint>

namespace telvo {

struct RunState;
struct RunTables;
struct TrigTables;

// Writes a shot at the ring's write index (x, y truncated) and advances it; returns the slot.
int WriteShot(RunTables& tables, std::int32_t type, float x, float y, std::int32_t angle);

void MovePlayerShot(RunTables& tables, const TrigTables& trig, int slot);
void HitEnemiesWithShot(RunTables& tables, int slot);

// Play frame step 6: the shot loop (while running) ends the bullet batch, then the burst.
void StepPlayerShots(RunState& run);

}  // namespace telvo
