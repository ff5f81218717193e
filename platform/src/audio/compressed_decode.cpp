#include "audio/compressed_decode.h"

#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include "audio/pcm_stream.h"

namespace platform::audio {
namespace {

std::atomic<std::uint64_t> g_frames_decoded{0};

// Frames asked of a decoder at a time.
constexpr std::size_t kPieceFrames = 4096;
// Bytes handed to the MP3 decoder at a time.
constexpr std::size_t kFeedBytes = 64 * 1024;

bool StartsWith(std::span<const std::uint8_t> file, std::string_view magic) {
    return file.size() >= magic.size() &&
           std::equal(magic.begin(), magic.end(), file.begin(),
                      [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

bool ValidLayout(int channels, long rate) {
    return channels >= 1 && channels <= 8 && rate >= 1000 && rate <= 192000;
}

// One pass over a stream: Open, then pieces of 16-bit little-endian interleaved frames.
enum class Piece { kData, kEnd, kFailed };

class OggVorbisReader {
  public:
    explicit OggVorbisReader(std::span<const std::uint8_t> file) : file_(file) {}
    ~OggVorbisReader() {
        if (open_) {
            ov_clear(&vf_);
        }
    }
    OggVorbisReader(const OggVorbisReader&) = delete;
    OggVorbisReader& operator=(const OggVorbisReader&) = delete;

    std::optional<PcmLayout> Open() {
        // Not seekable: the stream is read once from the start, its declared length unused.
        const ov_callbacks callbacks = {&Read, nullptr, nullptr, nullptr};
        if (ov_open_callbacks(this, &vf_, nullptr, 0, callbacks) != 0) {
            return std::nullopt;
        }
        open_ = true;
        const vorbis_info* info = ov_info(&vf_, -1);
        if (info == nullptr || !ValidLayout(info->channels, info->rate)) {
            return std::nullopt;
        }
        layout_ = {SampleCoding::kS16, info->channels, static_cast<int>(info->rate)};
        buffer_.resize(kPieceFrames * static_cast<std::size_t>(info->channels) * 2);
        return layout_;
    }

    Piece Next(std::span<const std::uint8_t>* piece) {
        for (;;) {
            int link = 0;
            const long got = ov_read(&vf_, reinterpret_cast<char*>(buffer_.data()),
                                     static_cast<int>(buffer_.size()), 0, 2, 1, &link);
            if (got == OV_HOLE) {
                continue;  // a gap in the pages: decoding goes on after it
            }
            if (got < 0) {
                return Piece::kFailed;
            }
            if (got == 0) {
                return Piece::kEnd;
            }
            const vorbis_info* info = ov_info(&vf_, -1);
            if (info == nullptr || info->channels != layout_.channels ||
                info->rate != layout_.sample_rate) {
                return Piece::kFailed;  // a chained stream of another format
            }
            *piece = std::span(buffer_.data(), static_cast<std::size_t>(got));
            return Piece::kData;
        }
    }

  private:
    static std::size_t Read(void* to, std::size_t size, std::size_t count, void* source) {
        auto* self = static_cast<OggVorbisReader*>(source);
        if (size == 0) {
            return 0;
        }
        const std::size_t items = std::min(count, (self->file_.size() - self->at_) / size);
        std::memcpy(to, self->file_.data() + self->at_, items * size);
        self->at_ += items * size;
        return items;
    }

    std::span<const std::uint8_t> file_;
    std::size_t at_ = 0;
    OggVorbis_File vf_{};
    bool open_ = false;
    PcmLayout layout_;
    std::vector<std::uint8_t> buffer_;
};

class Mp3Reader {
  public:
    explicit Mp3Reader(std::span<const std::uint8_t> file) : file_(file) {
        static std::once_flag once;
        std::call_once(once, [] { mpg123_init(); });
    }
    ~Mp3Reader() {
        if (handle_ != nullptr) {
            mpg123_delete(handle_);
        }
    }
    Mp3Reader(const Mp3Reader&) = delete;
    Mp3Reader& operator=(const Mp3Reader&) = delete;

    std::optional<PcmLayout> Open() {
        handle_ = mpg123_new(nullptr, nullptr);
        if (handle_ == nullptr) {
            return std::nullopt;
        }
        mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        // Every native rate, as 16-bit samples; nothing resampled inside the decoder.
        mpg123_format_none(handle_);
        const long* rates = nullptr;
        std::size_t count = 0;
        mpg123_rates(&rates, &count);
        for (std::size_t i = 0; i < count; ++i) {
            mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        }
        if (mpg123_open_feed(handle_) != MPG123_OK) {
            return std::nullopt;
        }
        // The format of the first frame, before any sample is taken.
        std::size_t done = 0;
        for (;;) {
            const int result = mpg123_read(handle_, nullptr, 0, &done);
            if (result == MPG123_NEW_FORMAT) {
                break;
            }
            if (result != MPG123_NEED_MORE || !Feed()) {
                return std::nullopt;
            }
        }
        if (!CurrentLayout(&layout_)) {
            return std::nullopt;
        }
        buffer_.resize(kPieceFrames * static_cast<std::size_t>(layout_.channels) * 2);
        return layout_;
    }

    Piece Next(std::span<const std::uint8_t>* piece) {
        for (;;) {
            std::size_t done = 0;
            const int result = mpg123_read(handle_, buffer_.data(), buffer_.size(), &done);
            if (result == MPG123_NEW_FORMAT) {
                PcmLayout now;
                if (!CurrentLayout(&now) || now.channels != layout_.channels ||
                    now.sample_rate != layout_.sample_rate) {
                    return Piece::kFailed;
                }
            }
            if (done > 0) {
                *piece = std::span(buffer_.data(), done);
                return Piece::kData;
            }
            if (result == MPG123_NEED_MORE) {
                if (!Feed()) {
                    return Piece::kEnd;
                }
            } else if (result == MPG123_DONE) {
                return Piece::kEnd;
            } else if (result != MPG123_OK && result != MPG123_NEW_FORMAT) {
                return Piece::kFailed;
            }
        }
    }

  private:
    bool Feed() {
        if (fed_ == file_.size()) {
            return false;
        }
        const std::size_t n = std::min(kFeedBytes, file_.size() - fed_);
        const bool ok = mpg123_feed(handle_, file_.data() + fed_, n) == MPG123_OK;
        fed_ += n;
        return ok;
    }

    bool CurrentLayout(PcmLayout* layout) {
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK ||
            encoding != MPG123_ENC_SIGNED_16 || !ValidLayout(channels, rate)) {
            return false;
        }
        *layout = {SampleCoding::kS16, channels, static_cast<int>(rate)};
        return true;
    }

    std::span<const std::uint8_t> file_;
    std::size_t fed_ = 0;
    mpg123_handle* handle_ = nullptr;
    PcmLayout layout_;
    std::vector<std::uint8_t> buffer_;
};

// Counts the stream's frames, stopping at the limit; then decodes it again into the sound.
template <typename Reader>
LoadStatus DecodeInTwoPasses(std::span<const std::uint8_t> file, SoundPtr* out) {
    std::optional<PcmLayout> layout;
    std::uint64_t frames = 0;
    {
        Reader reader(file);
        layout = reader.Open();
        if (!layout) {
            return LoadStatus::kUndecodable;
        }
        const std::size_t frame_bytes = static_cast<std::size_t>(layout->channels) * 2;
        std::span<const std::uint8_t> piece;
        Piece result;
        while ((result = reader.Next(&piece)) == Piece::kData) {
            const std::size_t n = piece.size() / frame_bytes;
            frames += n;
            g_frames_decoded += n;
            if (OverOutputLimit(frames, layout->sample_rate)) {
                return LoadStatus::kTooLarge;
            }
        }
        if (result == Piece::kFailed && frames == 0) {
            return LoadStatus::kUndecodable;
        }
    }
    Reader reader(file);
    if (reader.Open() != layout) {
        return LoadStatus::kUndecodable;
    }
    PcmResampler resampler(*layout, static_cast<std::size_t>(frames));
    std::span<const std::uint8_t> piece;
    std::uint64_t left = frames;
    while (left > 0 && reader.Next(&piece) == Piece::kData) {
        const std::size_t n = piece.size() / (static_cast<std::size_t>(layout->channels) * 2);
        g_frames_decoded += n;
        left -= std::min<std::uint64_t>(left, n);
        resampler.Put(piece);
    }
    *out = resampler.Finish();
    return LoadStatus::kOk;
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

LoadStatus DecodeOggVorbis(std::span<const std::uint8_t> file, SoundPtr* out) {
    return DecodeInTwoPasses<OggVorbisReader>(file, out);
}

LoadStatus DecodeMp3(std::span<const std::uint8_t> file, SoundPtr* out) {
    return DecodeInTwoPasses<Mp3Reader>(file, out);
}

std::uint64_t CompressedFramesDecoded() {
    return g_frames_decoded.load();
}

}  // namespace platform::audio
