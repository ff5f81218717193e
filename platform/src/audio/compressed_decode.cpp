#include "audio/compressed_decode.h"

#include "audio/bytes.h"
#include "audio/mp3_reader.h"
#include "audio/pcm_stream.h"
#include "audio/vorbis_reader.h"

namespace platform::audio {
namespace {

// Decodes the stream once, each piece converted as it comes and counted against the limits.
template <typename Reader>
Decoded DecodeInOnePass(std::span<const std::uint8_t> file, SoundPtr* out, DecodeWatch* watch) {
    Reader reader(file, watch);
    PcmLayout layout;
    if (const Decoded opened = reader.Open(&layout); !opened.ok()) {
        return opened;
    }
    // Room for ten minutes of output, as address space: whatever length the stream declares,
    // the output takes the pages its samples land in and is never copied.
    PcmResampler resampler(layout, MaxInputFrames(layout.sample_rate));
    const std::size_t frame_bytes = static_cast<std::size_t>(layout.channels) * 2;
    std::uint64_t frames = 0;
    std::uint64_t work = 0;  // as the watch was told
    const auto count = [&](std::size_t n) {
        if (watch != nullptr) {
            watch->Decoded(n, reader.Work() - work);
        }
        work = reader.Work();
    };
    std::span<const std::uint8_t> piece;
    Piece result;
    while ((result = reader.Next(&piece)) == Piece::kData) {
        const std::size_t n = piece.size() / frame_bytes;
        frames += n;
        count(n);
        if (OverOutputLimit(frames, layout.sample_rate)) {
            return kLongerThanLimit;
        }
        if (work > kMaxDecodeWork) {
            return kOverWorkBudget;
        }
        resampler.Put(piece);
    }
    count(0);
    if (result == Piece::kRefused) {
        return reader.Refusal();
    }
    if (frames == 0) {
        return result == Piece::kFailed ? kNotDecodable : kNoAudio;
    }
    return resampler.Finish(out);
}

}  // namespace

bool IsOgg(std::span<const std::uint8_t> file) {
    return StartsWith(file, "OggS");
}

bool IsMp3(std::span<const std::uint8_t> file) {
    if (StartsWith(file, "ID3")) {
        return true;
    }
    if (file.size() < 4 || file[0] != 0xFF || (file[1] & 0xE0) != 0xE0) {
        return false;
    }
    const int version = (file[1] >> 3) & 3;  // 0: 2.5, 1: reserved, 2: MPEG-2, 3: MPEG-1
    const int layer = (file[1] >> 1) & 3;    // 1: layer III
    const int bitrate = file[2] >> 4;        // 0: free format, 15: invalid
    const int rate = (file[2] >> 2) & 3;     // 3: reserved
    return version != 1 && layer == 1 && bitrate != 0 && bitrate != 15 && rate != 3;
}

Decoded DecodeOggVorbis(std::span<const std::uint8_t> file, SoundPtr* out, DecodeWatch* watch) {
    return DecodeInOnePass<OggVorbisReader>(file, out, watch);
}

Decoded DecodeMp3(std::span<const std::uint8_t> file, SoundPtr* out, DecodeWatch* watch) {
    return DecodeInOnePass<Mp3Reader>(file, out, watch);
}

}  // namespace platform::audio
