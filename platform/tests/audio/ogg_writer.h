#pragma once
// Test fixtures' container: packets laid out in Ogg pages with their checksums.
#include <ogg/ogg.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace audio_test {

// Writes the checksum of a whole page (header, lacing and body) into its field, by libogg.
inline void SetOggChecksum(std::uint8_t* page, std::size_t size) {
    const std::size_t header = 27 + std::size_t{page[26]};
    ogg_page og{page, static_cast<long>(header), page + header, static_cast<long>(size - header)};
    ogg_page_checksum_set(&og);
}

// One logical stream's pages. Packets go onto the page being built; a page that reaches 255
// segments is closed there and the packet goes on onto the next one.
class OggStreamWriter {
  public:
    explicit OggStreamWriter(std::uint32_t serial = 0x5EED) : serial_(serial) {}

    void Packet(std::span<const std::uint8_t> packet) {
        std::size_t at = 0;
        for (;;) {
            if (lacing_.size() == 255) {
                Close(ended_on_page_ ? granule_ : -1, false);
                continued_ = at > 0;  // the next page goes on with this packet
            }
            const std::size_t n = std::min<std::size_t>(255, packet.size() - at);
            lacing_.push_back(static_cast<std::uint8_t>(n));
            body_.insert(body_.end(), packet.begin() + static_cast<std::ptrdiff_t>(at),
                         packet.begin() + static_cast<std::ptrdiff_t>(at + n));
            at += n;
            if (n < 255) {
                ended_on_page_ = true;
                return;
            }
        }
    }
    // The granule position given to pages closed early, for packets ending on them.
    void SetGranule(std::int64_t granule) { granule_ = granule; }
    // Closes the page being built (-1: no packet ends on it); `last` ends the stream.
    void EndPage(std::int64_t granule, bool last = false) { Close(granule, last); }

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

  private:
    void Close(std::int64_t granule, bool last) {
        std::vector<std::uint8_t> page = {'O', 'g', 'g', 'S', 0};
        page.push_back(static_cast<std::uint8_t>((continued_ ? 1 : 0) | (sequence_ == 0 ? 2 : 0) |
                                                 (last ? 4 : 0)));
        for (int i = 0; i < 8; ++i) {
            page.push_back(
                static_cast<std::uint8_t>(static_cast<std::uint64_t>(granule) >> (8 * i)));
        }
        for (const std::uint32_t v : {serial_, sequence_, 0u}) {
            for (int i = 0; i < 4; ++i) {
                page.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
            }
        }
        page.push_back(static_cast<std::uint8_t>(lacing_.size()));
        page.insert(page.end(), lacing_.begin(), lacing_.end());
        page.insert(page.end(), body_.begin(), body_.end());
        SetOggChecksum(page.data(), page.size());
        bytes_.insert(bytes_.end(), page.begin(), page.end());
        ++sequence_;
        lacing_.clear();
        body_.clear();
        continued_ = false;
        ended_on_page_ = false;
    }

    std::uint32_t serial_;
    std::uint32_t sequence_ = 0;
    std::int64_t granule_ = 0;
    bool continued_ = false;
    bool ended_on_page_ = false;
    std::vector<std::uint8_t> lacing_;
    std::vector<std::uint8_t> body_;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace audio_test
