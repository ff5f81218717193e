#pragma once
// The pages of an Ogg file already in memory, found as libogg finds them (a page is taken only
// whole and with its checksum right; bytes between pages are skipped), within a bounded amount
// of checksum work, and packets joined from a logical stream's pages as libogg joins them.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform::audio {

struct OggPage {
    std::span<const std::uint8_t> bytes;   // the whole page, header to the end of its body
    std::span<const std::uint8_t> lacing;  // one size a segment
    std::span<const std::uint8_t> body;
    std::uint32_t serial = 0;
    std::uint32_t sequence = 0;
    std::int64_t granule = -1;  // -1: no packet ends on the page
    bool continued = false;     // the first segment goes on with the last packet of the page before
    bool first = false;         // the first page of its logical stream
    bool last = false;          // the last page of its logical stream
    bool version0 = true;       // the only version libogg takes into a stream
};

// The largest page: its header, 255 lacing values and 255 segments of 255 bytes.
inline constexpr std::size_t kMaxOggPageBytes = 27 + 255 + 255 * 255;

// The page search of one decode. Each "OggS" is checksummed over the page it declares, and the
// search moves one byte on when the checksum is wrong, as libogg's does; the bytes checksummed,
// by every search over the file together, are held to twice the file and one page, past which
// the search ends as at the end of the file. A file of pages is checksummed once.
class OggPageSearch {
  public:
    explicit OggPageSearch(std::span<const std::uint8_t> file);

    // The next page at or after `*at`, moving `*at` past it; false at the end.
    bool Next(std::size_t* at, OggPage* page);
    std::uint64_t Checksummed() const { return checksummed_; }
    // The checksum work ran out before the end of the file.
    bool Spent() const { return spent_; }

  private:
    std::span<const std::uint8_t> file_;
    std::uint64_t budget_;
    std::uint64_t checksummed_ = 0;
    bool spent_ = false;
};

// Packets out of consecutive pages of one logical stream, joined as libogg joins them: a page
// marked continued with no packet open drops its leading segments, and a page not so marked goes
// on with an open packet all the same.
class OggPacketJoiner {
  public:
    enum class Joined { kOk, kGap, kTooLong };

    // limits: the most bytes of each packet, the first's first (past them, unbounded).
    explicit OggPacketJoiner(std::vector<std::size_t> limits = {}) : limits_(std::move(limits)) {}

    // kGap at a gap in the page sequence (libogg gives a hole there); kTooLong once a packet
    // would pass its limit (nothing more is joined).
    Joined Add(const OggPage& page, std::vector<std::vector<std::uint8_t>>* packets);
    // The packet begun and not yet ended (or stopped at its limit).
    std::span<const std::uint8_t> Begun() const { return packet_; }

  private:
    std::vector<std::size_t> limits_;
    bool started_ = false;
    std::uint32_t next_sequence_ = 0;
    bool open_ = false;
    std::vector<std::uint8_t> packet_;
};

}  // namespace platform::audio
