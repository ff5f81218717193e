#pragma once
// The rules every enemy kind shares: spawning and removal, drawing into the enemy batch, firing,
// the explosion marker, the bosses' form change and death countdown.
#include <cstdint>
#include <initializer_list>
#include <optional>

#include "sound_bank.h"

namespace telvo {

struct RunState;

inline constexpr std::int32_t kExplosionStartHp = -5000;
inline constexpr std::int32_t kCountdownStartHp = 100000;

bool IsEnemySlot(int slot);

// Writes the enemy into slot NextSpawn and returns that slot; with all 100 slots used the spawn
// is dropped and the result is -1.
int SpawnEnemy(RunState& run, std::int32_t hp, std::int32_t x, std::int32_t y, std::int32_t type);
void RemoveEnemy(RunState& run, int slot);
// Queues the slot's picture, (x - dx, y - dy), into the open enemy batch.
void DrawEnemy(RunState& run, int slot, int dx, int dy, int row);

// The patterns in order, then the sound once.
void FireVolley(RunState& run, int slot, std::initializer_list<int> patterns,
                std::optional<SoundId> sound);

// Explosion marker: the Explosion sound at its first update; the explosion pass does the rest.
void StepExplosionMarker(RunState& run, int slot);

// The boss's bullets go, a marker bursts where it stands, and the slot takes the new form with
// age -1, so the update's increment brings it to 0.
void FormChange(RunState& run, int slot, std::int32_t new_type, std::int32_t new_hp);

// One countdown test, made by the caller in updates whose age is a multiple of its period: three
// markers, then hp -1 and the stage won. clear_two_after also clears the rings of the slot and of
// the slot two after it at the end.
void DeathCountdownStep(RunState& run, int slot, bool clear_two_after);

}  // namespace telvo
