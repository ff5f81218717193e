#include "platform/audio/riff.h"

#include <algorithm>
#include <cstring>

#include "audio/bytes.h"

namespace platform::audio {
namespace {

bool IdIs(const std::uint8_t* p, std::string_view four_cc) {
    return four_cc.size() == 4 && std::memcmp(p, four_cc.data(), 4) == 0;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutId(std::vector<std::uint8_t>& out, std::string_view four_cc) {
    for (char c : four_cc) {
        out.push_back(static_cast<std::uint8_t>(c));
    }
}

}  // namespace

std::vector<std::uint8_t> EncodeWaveFile(int channels, int sample_rate, int bits_per_sample,
                                         std::span<const std::uint8_t> pcm) {
    const auto block = static_cast<std::uint32_t>(channels * bits_per_sample / 8);
    const auto data_size = static_cast<std::uint32_t>(pcm.size());
    std::vector<std::uint8_t> out;
    out.reserve(44 + pcm.size() + 1);
    PutId(out, "RIFF");
    Put32(out, 36 + data_size + (data_size & 1));
    PutId(out, "WAVE");
    PutId(out, "fmt ");
    Put32(out, 16);
    Put16(out, kWaveFormatPcm);
    Put16(out, static_cast<std::uint32_t>(channels));
    Put32(out, static_cast<std::uint32_t>(sample_rate));
    Put32(out, static_cast<std::uint32_t>(sample_rate) * block);
    Put16(out, block);
    Put16(out, static_cast<std::uint32_t>(bits_per_sample));
    PutId(out, "data");
    Put32(out, data_size);
    out.resize(out.size() + pcm.size());
    std::copy(pcm.begin(), pcm.end(), out.end() - static_cast<std::ptrdiff_t>(pcm.size()));
    if ((data_size & 1) != 0) {
        out.push_back(0);
    }
    return out;
}

bool RiffChunk::Is(std::string_view four_cc) const {
    return four_cc.size() == 4 && std::memcmp(id, four_cc.data(), 4) == 0;
}

std::optional<std::vector<RiffChunk>> ReadRiffChunks(std::span<const std::uint8_t> file,
                                                     std::string_view form) {
    if (file.size() < 12 || !IdIs(file.data(), "RIFF") || !IdIs(file.data() + 8, form)) {
        return std::nullopt;
    }
    const std::uint64_t riff_size = Le32(file.data() + 4);
    if (riff_size < 4 || riff_size > file.size() - 8) {
        return std::nullopt;
    }
    const std::size_t end = static_cast<std::size_t>(8 + riff_size);
    std::vector<RiffChunk> chunks;
    std::size_t at = 12;
    while (at < end) {
        if (end - at < 8) {
            return std::nullopt;
        }
        const std::uint64_t size = Le32(file.data() + at + 4);
        const std::size_t body = at + 8;
        if (size > end - body) {
            return std::nullopt;
        }
        RiffChunk chunk;
        std::memcpy(chunk.id, file.data() + at, 4);
        chunk.body = file.subspan(body, static_cast<std::size_t>(size));
        chunks.push_back(chunk);
        at = body + static_cast<std::size_t>(size);
        if ((size & 1) != 0 && at < end) {
            ++at;
        }
    }
    return chunks;
}

std::optional<WaveFile> ReadWaveFile(std::span<const std::uint8_t> file) {
    const auto chunks = ReadRiffChunks(file, "WAVE");
    if (!chunks) {
        return std::nullopt;
    }
    WaveFile wave;
    bool have_format = false;
    for (const RiffChunk& chunk : *chunks) {
        if (chunk.Is("fmt ") && !have_format) {
            const auto b = chunk.body;
            if (b.size() < 16) {
                return std::nullopt;
            }
            WaveFormat& f = wave.format;
            f.format_tag = Le16(b.data());
            f.channels = Le16(b.data() + 2);
            f.samples_per_second = Le32(b.data() + 4);
            f.average_bytes_per_second = Le32(b.data() + 8);
            f.block_align = Le16(b.data() + 12);
            f.bits_per_sample = Le16(b.data() + 14);
            if (f.format_tag != kWaveFormatPcm) {
                if (b.size() < 18) {
                    return std::nullopt;
                }
                const std::size_t extra = Le16(b.data() + 16);
                if (extra > b.size() - 18) {
                    return std::nullopt;
                }
                f.extra.assign(b.begin() + 18, b.begin() + 18 + static_cast<std::ptrdiff_t>(extra));
            }
            have_format = true;
        } else if (chunk.Is("data") && have_format) {
            wave.data = chunk.body;
            return wave;
        }
    }
    return std::nullopt;
}

}  // namespace platform::audio
