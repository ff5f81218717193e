/*
 * Decodes an MP3 held in memory through libmpg123's feed mode, handing over the file in chunks as
 * the decoder asks for input. Open makes the handle, allows only signed 16-bit output at the
 * library's native rates, and reads until the first frame's format is known; Next must follow it.
 * Next returns bytes in a buffer reused by each call, and fails if a later format changes the rate
 * or channels. Work turns decoded samples and fed bits into a cost.
 */
#include "audio/mp3_reader.h"

#include <mpg123.h>

#include <algorithm>
#include <mutex>

namespace platform::audio {
namespace {

// Bytes handed to the decoder at a time.
constexpr std::size_t kFeedBytes = 64 * 1024;

// Work units (vorbis_work.h) of a decoded sample (a frame's channel) and of a bit of the stream,
// measured by bench/vorbis_unit_cost on lame's files and frames of silence.
constexpr std::uint64_t kMp3SampleWork = 5;
constexpr std::uint64_t kMp3BitWork = 4;

}  // namespace

Mp3Reader::Mp3Reader(std::span<const std::uint8_t> file, DecodeWatch* watch)
    : file_(file), watch_(watch) {
    static std::once_flag once;
    // The library's global setup runs once per process, however many readers are made.
    std::call_once(once, [] { mpg123_init(); });
}

Mp3Reader::~Mp3Reader() {
    if (handle_ != nullptr) {
        mpg123_delete(handle_);
    }
}

Decoded Mp3Reader::Open(PcmLayout* layout) {
    if (watch_ != nullptr) {
        watch_->LibraryOpened();
    }
    // Kept in handle_ so the destructor frees it even when Open fails after this.
    handle_ = mpg123_new(nullptr, nullptr);
    if (handle_ == nullptr) {
        return kNotDecodable;
    }
    // Tags are skipped unread.
    mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_SKIP_ID3V2, 0);
    // Every native rate, as 16-bit samples; nothing resampled inside the decoder.
    mpg123_format_none(handle_);
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i) {
        mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    if (mpg123_open_feed(handle_) != MPG123_OK) {
        return kNotDecodable;
    }
    // The format of the first frame, before any sample is taken.
    std::size_t done = 0;
    for (;;) {
        // A zero-byte read only parses. NEED_MORE asks for the next chunk; running out of file, or
        // any other result, before a format means nothing decodes.
        const int result = mpg123_read(handle_, nullptr, 0, &done);
        if (result == MPG123_NEW_FORMAT) {
            break;
        }
        if (result != MPG123_NEED_MORE || !Feed()) {
            return kNotDecodable;
        }
    }
    if (!CurrentLayout(&layout_)) {
        return kNotDecodable;
    }
    // Two bytes a sample, for each channel of kPieceFrames frames.
    buffer_.resize(kPieceFrames * static_cast<std::size_t>(layout_.channels) * 2);
    *layout = layout_;
    return kLoaded;
}

Piece Mp3Reader::Next(std::span<const std::uint8_t>* piece) {
    for (;;) {
        std::size_t done = 0;
        const int result = mpg123_read(handle_, buffer_.data(), buffer_.size(), &done);
        if (result == MPG123_NEW_FORMAT) {
            PcmLayout now;
            // The frame count and the layout handed out assume the format found at Open, so a
            // change is allowed only if it keeps them.
            if (!CurrentLayout(&now) || now.channels != layout_.channels ||
                now.sample_rate != layout_.sample_rate) {
                return Piece::kFailed;
            }
        }
        if (done > 0) {
            // Stereo, 4096 bytes: 4096 / (2 * 2) = 1024 frames.
            frames_ += done / (static_cast<std::size_t>(layout_.channels) * 2);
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

// 1000 stereo frames and 8192 bytes fed: 1000*2*5 + 8192*8*4 = 10000 + 262144 = 272144.
std::uint64_t Mp3Reader::Work() const {
    return frames_ * static_cast<std::uint64_t>(layout_.channels) * kMp3SampleWork +
           std::uint64_t{fed_} * 8 * kMp3BitWork;
}

bool Mp3Reader::Feed() {
    if (fed_ == file_.size()) {
        return false;
    }
    const std::size_t n = std::min(kFeedBytes, file_.size() - fed_);
    const bool ok = mpg123_feed(handle_, file_.data() + fed_, n) == MPG123_OK;
    // Advances even when the library rejects the chunk, so the same bytes are never offered twice;
    // false means the file is all fed or the chunk was rejected.
    fed_ += n;
    return ok;
}

bool Mp3Reader::CurrentLayout(PcmLayout* layout) {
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

}  // namespace platform::audio
