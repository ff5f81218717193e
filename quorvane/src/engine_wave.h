#pragma once
// The WAVE reader behind the engine's sound loads.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/audio/sound.h"

namespace quorvane {

// A WAVE file as the engine reads it: the format record, then the data cut to the bytes
// present. Nothing when the file is not a RIFF "WAVE" with "fmt " of at least 16 bytes, an
// extra size inside its chunk, and a "data" chunk.
struct EngineWave {
    platform::audio::PcmFormat format;
    std::uint16_t format_tag = 0;
    std::vector<std::uint8_t> data;
};
std::optional<EngineWave> ReadEngineWave(std::span<const std::uint8_t> file);

}  // namespace quorvane
