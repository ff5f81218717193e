#pragma once
// The game thread's frame clock: the schedule is anchored to the start of each second.
#include <cstdint>
#include <string>

namespace telvo {

struct GameFrameState {
    std::uint32_t frame_in_second = 0;
    std::uint32_t second_start = 0;
    std::uint32_t frame_time = 0;
    std::uint64_t frames_run = 0;  // every frame since the thread started
    std::string fps_text;          // the last "FPS=%03d" written
};

// Frame k of a second is due at the integer part of k x 1000 / fps milliseconds.
std::uint32_t FrameTargetMs(std::uint32_t frame_in_second, int frames_per_second);

}  // namespace telvo
