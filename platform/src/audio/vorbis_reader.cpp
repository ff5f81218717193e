/*
 * Wraps libvorbisfile around a VorbisChain that has already checked the file. Open checks the
 * chain's first link and its layout, then opens the library on non-seekable callbacks. Those
 * callbacks pull whole pages from the chain through Read, one after another. Next decodes signed
 * 16-bit little-endian interleaved frames into buffer_ and reorders their channels. The chain's
 * Stopped state tells a bound that cut the pages short apart from a plain end. Open must succeed
 * before Next is called.
 */
#include "audio/vorbis_reader.h"

#include <algorithm>
#include <cstring>

#include "audio/vorbis_channels.h"

namespace platform::audio {

OggVorbisReader::OggVorbisReader(std::span<const std::uint8_t> file, DecodeWatch* watch,
                                 std::uint64_t work_budget)
    : watch_(watch), chain_(file, work_budget) {}

OggVorbisReader::~OggVorbisReader() {
    if (open_) {
        ov_clear(&vf_);
    }
}

Decoded OggVorbisReader::Open(PcmLayout* layout) {
    if (const Decoded opened = chain_.Open(); !opened.ok()) {
        return opened;
    }
    const VorbisSetup& setup = chain_.Setup();
    if (!ValidLayout(setup.channels, static_cast<long>(setup.rate))) {
        return kNotDecodable;
    }
    if (watch_ != nullptr) {
        watch_->LibraryOpened();
    }
    // Not seekable: the stream is read once from the start, each link's headers as it comes.
    const ov_callbacks callbacks = {&Read, nullptr, nullptr, nullptr};
    // Only the read callback is given, so the library treats the stream as unseekable and pulls
    // pages through Read as it needs them.
    if (ov_open_callbacks(this, &vf_, nullptr, 0, callbacks) != 0) {
        return kNotDecodable;
    }
    // Set as soon as the library holds vf_, so the destructor clears it even when the check just
    // below fails.
    open_ = true;
    const vorbis_info* info = ov_info(&vf_, -1);
    // The library reads the same pages the chain checked, so its first link must agree with the
    // checked set-up.
    if (info == nullptr || info->channels != setup.channels || info->rate != setup.rate) {
        return kNotDecodable;
    }
    layout_ = {SampleCoding::kS16, info->channels, static_cast<int>(info->rate)};
    buffer_.resize(kPieceFrames * static_cast<std::size_t>(info->channels) * 2);
    *layout = layout_;
    return kLoaded;
}

Piece OggVorbisReader::Next(std::span<const std::uint8_t>* piece) {
    for (;;) {
        int link = 0;
        // ov_read returns bytes, not frames. The arguments ask for little-endian (0), 16-bit (2),
        // signed (1) samples, and buffer_ holds kPieceFrames frames of that size.
        const long got = ov_read(&vf_, reinterpret_cast<char*>(buffer_.data()),
                                 static_cast<int>(buffer_.size()), 0, 2, 1, &link);
        if (got == OV_HOLE) {
            continue;  // a gap in the pages: decoding goes on after it
        }
        if (got <= 0) {
            // A bound in the chain ends the pages early, so the library's end or error is then
            // reported as a refusal.
            return !chain_.Stopped().ok() ? Piece::kRefused
                   : got == 0             ? Piece::kEnd
                                          : Piece::kFailed;
        }
        const auto frames = std::span(buffer_.data(), static_cast<std::size_t>(got));
        VorbisToWaveOrder(layout_.channels, frames);
        *piece = frames;
        return Piece::kData;
    }
}

// fread-style callback. It copies across as many pages as needed and keeps what is left of the
// last one in page_ for the next call. For example, with size 1, count 4096 and a 5000-byte page,
// it copies 4096 bytes and leaves 904. It returns whole items of `size`, and 0 once the chain has
// no more pages.
std::size_t OggVorbisReader::Read(void* to, std::size_t size, std::size_t count, void* source) {
    auto* self = static_cast<OggVorbisReader*>(source);
    auto* out = static_cast<std::uint8_t*>(to);
    const std::size_t want = size * count;
    std::size_t done = 0;
    while (done < want && (!self->page_.empty() || self->chain_.NextPage(&self->page_))) {
        const std::size_t n = std::min(want - done, self->page_.size());
        std::memcpy(out + done, self->page_.data(), n);
        done += n;
        self->page_ = self->page_.subspan(n);
    }
    return size == 0 ? 0 : done / size;
}

}  // namespace platform::audio
