// libFuzzer entry: the RIFF/WAVE reader on arbitrary bytes must fail cleanly or hand back
// chunks and samples that lie inside the input.
#include <cstdlib>

#include "platform/audio/riff.h"

namespace {

bool Inside(std::span<const std::uint8_t> part, const std::uint8_t* data, std::size_t size) {
    return part.empty() || (part.data() >= data && part.data() + part.size() <= data + size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    if (const auto chunks = platform::audio::ReadRiffChunks(file, "WAVE")) {
        for (const auto& chunk : *chunks) {
            if (!Inside(chunk.body, data, size)) {
                std::abort();
            }
        }
    }
    if (const auto wave = platform::audio::ReadWaveFile(file)) {
        if (!Inside(wave->data, data, size) || wave->format.extra.size() > size) {
            std::abort();
        }
    }
    return 0;
}
