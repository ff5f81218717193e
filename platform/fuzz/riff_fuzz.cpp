// libFuzzer entry: the RIFF/WAVE reader on arbitrary bytes must fail cleanly or hand back
// chunks and samples that lie inside the input, and its chunk walk must end.
#include <cstdlib>

#include "platform/audio/riff.h"

namespace {

bool Inside(std::span<const std::uint8_t> part, const std::uint8_t* data, std::size_t size) {
    return part.empty() || (part.data() >= data && part.data() + part.size() <= data + size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    // Every chunk lies inside the input, and the walk moves on by a header at least each step.
    platform::audio::RiffChunkReader chunks(file, "WAVE");
    platform::audio::RiffChunk chunk;
    for (std::size_t count = 1; chunks.Next(&chunk); ++count) {
        if (!Inside(chunk.body, data, size) || count > size / 8) {
            std::abort();
        }
    }
    if (const auto wave = platform::audio::ReadWaveFile(file)) {
        if (!Inside(wave->data, data, size) || wave->format.extra.size() > size) {
            std::abort();
        }
    }
    return 0;
}
