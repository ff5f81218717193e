#pragma once
// The ball: its centre and speed in whole pixels per tick, and the points toward the next level.
#include <cstdint>

namespace brickfall {

struct Ball {
    // levelPoints 0, dx = -(start speed), dy = +(start speed): down and to the left.
    void Reset(std::int32_t stage_param) {
        levelPoints = 0;
        dx = -(stage_param / 1000);
        dy = stage_param / 1000;
    }

    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::int32_t levelPoints = 0;
};

}  // namespace brickfall
