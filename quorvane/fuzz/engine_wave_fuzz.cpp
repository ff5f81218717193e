// libFuzzer entry: the engine's WAVE reader on arbitrary file bytes. The data it hands back
// never exceeds what the file holds after its headers.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine_wave.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto wave = quorvane::ReadEngineWave(std::span<const std::uint8_t>(data, size));
    if (wave && wave->data.size() + 44 > size) {
        std::abort();
    }
    return 0;
}
