#pragma once
// The stage select (stages 1, 2, 3, 5) and the character select (Zozi 1, Zadu 2, Duded 4,
// Rez 5). Each frame draws from the cursor as it was when the frame began, then handles keys.
namespace telvo {

struct RunState;

void RunStageSelect(RunState& run);
void RunCharacterSelect(RunState& run);

}  // namespace telvo
