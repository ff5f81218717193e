#pragma once
// The texts of the status line, drawn centred in the StatusRect.
#include <string>

#include "game.h"

namespace brickfall {

// What the screen of the game's state says (the lines naming a refused stage file included).
std::string StatusText(const Game& game);

// "levelPoints/needed" while the speed can still rise, else "max".
std::string LevelText(const Game& game);

}  // namespace brickfall
