#pragma once
// The welcome screen's particles: a bounded list, integer positions that saturate instead of
// overflowing, falling speeds that stop growing far beyond the screen.
#include <deque>

#include "screen_states.h"

namespace virek {

// Appends; beyond WelcomeScreenState::kMaxParticles the oldest particle gives way.
void AddWelcomeParticle(std::deque<WelcomeParticle>& particles, const WelcomeParticle& particle);

// Motion mode 1: x and y move (each truncated) and vy gains 0.1; mode 2: only y and vy;
// mode 0: nothing moves.
void MoveWelcomeParticles(std::deque<WelcomeParticle>& particles, int motion_mode);

// Whether a 16 x 16 square centred on the particle can touch the picture.
bool IsWelcomeParticleVisible(const WelcomeParticle& particle);

}  // namespace virek
