/*
 * Parses a RIFF WAVE image held in memory into its format record and sample bytes. After the
 * 12-byte header it walks chunks, each starting with an 8-byte id and size. "fmt " fills the
 * record, the first "data" after it ends the walk, and other chunks are skipped.
 */
#include "engine_wave.h"

#include <algorithm>

#include "platform/audio/riff.h"

namespace quorvane {
namespace {

std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t Le16(const std::uint8_t* p) {
    // The bytes promote to int before shifting, so 0x34 then 0x12 give 0x1234.
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

}  // namespace

std::optional<EngineWave> ReadEngineWave(std::span<const std::uint8_t> file) {
    if (file.size() < 12 || Le32(file.data()) != 0x46464952u ||  // "RIFF"
        Le32(file.data() + 8) != 0x45564157u) {                  // "WAVE"
        return std::nullopt;
    }
    std::optional<EngineWave> wave;
    bool have_format = false;
    std::size_t at = 12;
    while (file.size() - at >= 8) {
        const std::uint32_t id = Le32(file.data() + at);
        const std::size_t declared = Le32(file.data() + at + 4);
        at += 8;
        // A short final chunk is read only up to the end of the file.
        const std::size_t present = std::min(declared, file.size() - at);
        const std::uint8_t* body = file.data() + at;
        if (id == 0x20746D66u) {  // "fmt "
            if (present < 16 || declared < 16) {
                return std::nullopt;
            }
            EngineWave w;
            w.format_tag = Le16(body);
            w.format.channels = Le16(body + 2);
            w.format.sample_rate = static_cast<int>(Le32(body + 4));
            w.format.bits_per_sample = Le16(body + 14);
            if (w.format_tag != platform::audio::kWaveFormatPcm) {
                if (present < 18) {
                    return std::nullopt;
                }
                // A non-PCM record carries an extra-size field at offset 16; with a value of 22,
                // present must be at least 40.
                if (18u + Le16(body + 16) > present) {
                    return std::nullopt;  // extra bytes past the chunk
                }
            }
            wave = std::move(w);
            have_format = true;
        } else if (id == 0x61746164u) {  // "data"
            if (!have_format) {
                return std::nullopt;
            }
            wave->data.assign(body, body + present);
            return wave;
        }
        if (declared > file.size() - at) {
            break;
        }
        // Odd chunk sizes are followed by one pad byte, so a declared 5 advances at by 6.
        at += declared + (declared & 1u);
        if (at > file.size()) {
            break;
        }
    }
    return std::nullopt;
}

}  // namespace quorvane
