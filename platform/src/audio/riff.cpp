/*
 * Reads and writes RIFF WAVE files. RiffChunkReader walks the chunks that lie inside the RIFF size
 * and fails on any chunk that runs past it. ReadWaveFile takes the first "fmt " record, and the
 * first "data" chunk after it, from that walk. EncodeWaveFile writes the plain 44-byte PCM header
 * before the samples.
 */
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
    // Bytes per frame: 2 channels of 16 bits give 4, and at 44100 Hz that makes a byte rate of
    // 176400.
    const auto block = static_cast<std::uint32_t>(channels * bits_per_sample / 8);
    const auto data_size = static_cast<std::uint32_t>(pcm.size());
    std::vector<std::uint8_t> out;
    out.reserve(44 + pcm.size() + 1);
    PutId(out, "RIFF");
    // The RIFF size counts the 36 header bytes after it, the data and its pad byte: 3 data bytes
    // give 40, which makes a 48-byte file.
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
    // Chunks are word-aligned, so an odd data chunk is followed by one zero byte that data_size
    // does not count.
    if ((data_size & 1) != 0) {
        out.push_back(0);
    }
    return out;
}

bool RiffChunk::Is(std::string_view four_cc) const {
    return four_cc.size() == 4 && std::memcmp(id, four_cc.data(), 4) == 0;
}

RiffChunkReader::RiffChunkReader(std::span<const std::uint8_t> file, std::string_view form)
    : file_(file) {
    if (file.size() < 12 || !IdIs(file.data(), "RIFF") || !IdIs(file.data() + 8, form)) {
        failed_ = true;
        return;
    }
    const std::uint64_t riff_size = Le32(file.data() + 4);
    // file.size() is at least 12 here, so the subtraction cannot wrap; the size must at least hold
    // the form id.
    if (riff_size < 4 || riff_size > file.size() - 8) {
        failed_ = true;
        return;
    }
    at_ = 12;
    end_ = static_cast<std::size_t>(8 + riff_size);
}

bool RiffChunkReader::Next(RiffChunk* chunk) {
    if (failed_ || at_ >= end_) {
        return false;
    }
    // Fewer than 8 bytes left cannot hold a chunk header, so trailing bytes mark the file as
    // failed rather than ending the walk.
    if (end_ - at_ < 8) {
        failed_ = true;
        return false;
    }
    const std::uint64_t size = Le32(file_.data() + at_ + 4);
    const std::size_t body = at_ + 8;
    // The size is compared with what remains instead of being added to at_, so a huge size cannot
    // overflow.
    if (size > end_ - body) {
        failed_ = true;
        return false;
    }
    std::memcpy(chunk->id, file_.data() + at_, 4);
    chunk->body = file_.subspan(body, static_cast<std::size_t>(size));
    at_ = body + static_cast<std::size_t>(size);
    // The pad byte after an odd body is skipped, except when the body ends the RIFF data, where a
    // missing pad is accepted.
    if ((size & 1) != 0 && at_ < end_) {
        ++at_;
    }
    return true;
}

namespace {

// The "fmt " record, or nothing when it is malformed.
std::optional<WaveFormat> ReadWaveFormat(std::span<const std::uint8_t> b) {
    if (b.size() < 16) {
        return std::nullopt;
    }
    WaveFormat f;
    f.format_tag = Le16(b.data());
    f.channels = Le16(b.data() + 2);
    f.samples_per_second = Le32(b.data() + 4);
    f.average_bytes_per_second = Le32(b.data() + 8);
    f.block_align = Le16(b.data() + 12);
    f.bits_per_sample = Le16(b.data() + 14);
    // Only non-PCM formats read the extension size at byte 16 and keep that many extra bytes; for
    // PCM anything past byte 16 is ignored.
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
    return f;
}

}  // namespace

std::optional<WaveFile> ReadWaveFile(std::span<const std::uint8_t> file) {
    RiffChunkReader chunks(file, "WAVE");
    std::optional<WaveFormat> format;
    std::optional<std::span<const std::uint8_t>> data;
    RiffChunk chunk;
    // Every chunk is walked, so that a size that lies after "data" refuses the file too.
    while (chunks.Next(&chunk)) {
        if (chunk.Is("fmt ") && !format) {
            format = ReadWaveFormat(chunk.body);
            if (!format) {
                return std::nullopt;
            }
        } else if (chunk.Is("data") && format && !data) {
            data = chunk.body;
        }
    }
    if (chunks.Failed() || !data) {
        return std::nullopt;
    }
    // format is set whenever data is, since data is only taken once a format has been read.
    return WaveFile{std::move(*format), *data};
}

}  // namespace platform::audio
