#pragma once
// Reading a stage file (map\stageN.txt): the player magnet's start, then up to 100 rows of tile
// characters, read as a 100-byte line buffer reads them (99 characters at a time, the rest of a
// longer line spilling into the next row).
#include <cstdint>
#include <string_view>
#include <vector>

namespace quorvane {

struct StageMagnet {
    bool large = false;  // "N"/"S" large, "n"/"s" small
    std::int32_t x = 0;  // cell centre in map pixels
    std::int32_t y = 0;
    std::uint8_t pole = 0;  // 0 N, 1 S
};

struct StageMapData {
    std::int32_t magnet_x = 0;  // player magnet start, clamped to the map
    std::int32_t magnet_y = 0;
    std::int32_t ball_x = 100;  // from the last "S"; (100, 100) when the map has none
    std::int32_t ball_y = 100;
    std::int32_t widest_column = 0;
    std::int32_t last_row = 0;
    std::vector<StageMagnet> magnets;   // in reading order
    std::int32_t cells[100][100] = {};  // [column][row], ch - '0'
};

// The whole file's bytes; CR LF reads as LF, as a text-mode read gives it.
void ParseStageMap(std::string_view bytes, StageMapData* data);

}  // namespace quorvane
