#pragma once
// The Play frame's enemy passes: the scrolling background and the stage step (spawns, every
// slot's behaviour, the boss warning banner, the stage end), and the explosion pass.
#include <cstdint>

namespace telvo {

struct RunState;

// Play frame step 1: the background, then, with the run running, the stage step drawing its
// enemies into one alpha-blended batch.
void RunStageStep(RunState& run);
// Play frame step 7: killed enemies start exploding, explosions advance and free their slots.
void StepExplosions(RunState& run);
// Every stage-step global back to 0 (with the run tables).
void ResetStageState(RunState& run);

void DrawBackground(RunState& run);
void StepStage(RunState& run);

// The banner at stage frame start + offset: updates the band and says how many times it is drawn
// this frame (S + 16 draws twice).
int StepBannerBand(std::int32_t offset, std::int32_t& band);

}  // namespace telvo
