// libFuzzer entry: the stage-map reader on arbitrary file bytes. Whatever the bytes, the
// extent stays inside the grid, the starts inside the map and every magnet on a cell centre.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "stage_map_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto map = std::make_unique<quorvane::StageMapData>();
    quorvane::ParseStageMap(std::string_view(reinterpret_cast<const char*>(data), size), map.get());
    const auto inside = [](std::int32_t v, std::int32_t limit) { return v >= 0 && v < limit; };
    if (!inside(map->widest_column, 100) || !inside(map->last_row, 100) ||
        !inside(map->magnet_x, 1600) || !inside(map->magnet_y, 1600) ||
        !inside(map->ball_x + 7, 1600) || !inside(map->ball_y + 7, 1600)) {
        std::abort();
    }
    for (const quorvane::StageMagnet& m : map->magnets) {
        if (m.x % 16 != 8 || m.y % 16 != 8 || !inside(m.x, 1600) || !inside(m.y, 1600)) {
            std::abort();
        }
    }
    return 0;
}
