#pragma once
// The panel on the talk bar that describes the stage or character under the cursor, and the
// palette of its title colours.
#include <cstdint>

namespace telvo {

struct RunState;

// A colour written as the decimal RRRGGGBBB; the same code for an index outside 0..24 as the
// previous lookup handed back.
std::int32_t PaletteColor(std::int32_t index);
std::uint32_t ColorFromCode(std::int32_t code);

// Drawn every frame after the scene; index 0 draws nothing.
void DrawDescriptionPanel(RunState& run);

}  // namespace telvo
