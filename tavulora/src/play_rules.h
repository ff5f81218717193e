#pragma once
// The play rules: falling cats, catches, misses, clears, losses and the values the result
// screens show. Every rule counts frames as sixtieths of a second.
#include "globals.h"

namespace tavulora {

// Seeds the generator with the calendar time and scatters the cats over the top of the screen.
void ScatterCats(Globals& g);
// Catcher to (32, 430), score 0.
void ResetCatcher(Globals& g);
// One frame of the rules; does nothing outside Play.
void UpdatePlay(Globals& g);
// One cat's frame as the play screen draws it: a cat past the bottom counts as a miss and starts
// again at the top. Returns where the cat is drawn, before this frame's fall and drift.
Cat MoveCat(Globals& g, int index);
// The values a new game starts from (from the title or as Retry).
void StartNewGame(Globals& g);
// After the clear screen: the next stage with the same score, gauge and catcher.
void StartNextStage(Globals& g);

}  // namespace tavulora
