/*
 * Finds Ogg pages in a file held in memory and joins their segments into packets. OggPageSearch
 * scans for the capture pattern, checks that the declared page fits in the file, and spends from a
 * checksum budget set at construction. It takes a page only if its CRC matches, otherwise moving
 * on one byte. ReadPage reads the little-endian header fields and splits lacing from body.
 * OggPacketJoiner takes one stream's pages in sequence order and ends a packet at each lacing
 * value below 255, checking each packet against its limit.
 */
#include "audio/ogg_pages.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "audio/bytes.h"

namespace platform::audio {
namespace {

constexpr std::size_t kPageHeaderBytes = 27;
// Header-type bits, read from byte 5.
constexpr std::uint8_t kContinued = 1;
constexpr std::uint8_t kFirst = 2;
constexpr std::uint8_t kLast = 4;

// Ogg's checksum: CRC-32, polynomial 0x04C11DB7, not reflected, over the page with its checksum
// field taken as zero.
constexpr std::array<std::uint32_t, 256> CrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t r = i << 24;
        for (int bit = 0; bit < 8; ++bit) {
            // MSB-first: each entry is its byte shifted through the polynomial eight times.
            r = (r & 0x80000000u) != 0 ? (r << 1) ^ 0x04C11DB7u : r << 1;
        }
        table[i] = r;
    }
    return table;
}
constexpr auto kCrc = CrcTable();

std::uint32_t PageChecksum(std::span<const std::uint8_t> page) {
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < page.size(); ++i) {
        // Bytes 22 to 25 hold the stored checksum and count as zero here.
        const std::uint8_t byte = i >= 22 && i < 26 ? 0 : page[i];
        crc = (crc << 8) ^ kCrc[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
}

// A page's fields, once its checksum is known to be right.
OggPage ReadPage(std::span<const std::uint8_t> bytes) {
    const std::uint8_t* h = bytes.data();
    // Byte 26 is the segment count; the lacing values follow the 27-byte header.
    const std::size_t segments = h[26];
    std::uint64_t granule = 0;
    // The granule is bytes 6 to 13, little-endian, so the loop starts at the most significant
    // byte, 13. All bits set reads as -1.
    for (int i = 7; i >= 0; --i) {
        granule = granule << 8 | h[6 + i];
    }
    OggPage page;
    page.bytes = bytes;
    page.lacing = bytes.subspan(kPageHeaderBytes, segments);
    page.body = bytes.subspan(kPageHeaderBytes + segments);
    page.serial = Le32(h + 14);
    page.sequence = Le32(h + 18);
    page.granule = static_cast<std::int64_t>(granule);
    page.continued = (h[5] & kContinued) != 0;
    page.first = (h[5] & kFirst) != 0;
    page.last = (h[5] & kLast) != 0;
    page.version0 = h[4] == 0;
    return page;
}

// The size of the page declared at `p`: 0 when its header or lacing runs past the end of the
// file.
std::size_t DeclaredPageSize(std::span<const std::uint8_t> file, std::size_t p) {
    if (p + kPageHeaderBytes > file.size()) {
        return 0;
    }
    const std::size_t segments = file[p + 26];
    if (p + kPageHeaderBytes + segments > file.size()) {
        return 0;
    }
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) {
        // The body is the sum of the lacing values, at most 255 * 255 bytes.
        body += file[p + kPageHeaderBytes + i];
    }
    return kPageHeaderBytes + segments + body;
}

bool IsCapture(std::span<const std::uint8_t> file, std::size_t p) {
    // Callers ensure four bytes remain at p.
    return std::memcmp(file.data() + p, "OggS", 4) == 0;
}

}  // namespace

OggPageSearch::OggPageSearch(std::span<const std::uint8_t> file)
    : file_(file), budget_(2 * std::uint64_t{file.size()} + kMaxOggPageBytes) {}

bool OggPageSearch::Next(std::size_t* at, OggPage* page) {
    for (std::size_t p = *at; p + 4 <= file_.size(); ++p) {
        if (!IsCapture(file_, p)) {
            continue;
        }
        // A page that runs past the end is where libogg waits for more data: nothing follows.
        const std::size_t size = DeclaredPageSize(file_, p);
        if (size == 0 || p + size > file_.size()) {
            break;
        }
        if (checksummed_ + size > budget_) {
            spent_ = true;
            break;
        }
        const auto bytes = file_.subspan(p, size);
        // Counted before the check, so a false "OggS" spends budget too.
        checksummed_ += size;
        if (PageChecksum(bytes) != Le32(bytes.data() + 22)) {
            continue;  // not a page: the search goes on from the next byte
        }
        *page = ReadPage(bytes);
        *at = p + size;
        return true;
    }
    *at = file_.size();
    return false;
}

OggPacketJoiner::Joined OggPacketJoiner::Add(const OggPage& page,
                                             std::vector<std::vector<std::uint8_t>>* packets) {
    if (started_ && page.sequence != next_sequence_) {
        return Joined::kGap;
    }
    started_ = true;
    // Wraps as a 32-bit value, so a sequence of 0xFFFFFFFF expects 0 next.
    next_sequence_ = page.sequence + 1;
    std::size_t segment = 0;
    std::size_t at = 0;
    if (page.continued && !open_) {
        // Skips the tail of a packet begun on a page not joined. Lacing 255, 255, 10, 40 skips 520
        // bytes and starts at the fourth segment.
        for (; segment < page.lacing.size(); ++segment) {
            at += page.lacing[segment];
            if (page.lacing[segment] < 255) {
                ++segment;
                break;
            }
        }
    }
    for (; segment < page.lacing.size(); ++segment) {
        const std::size_t size = page.lacing[segment];
        const std::size_t index = packets->size();
        // Limits are indexed by packet number; packets past the list are unbounded.
        if (index < limits_.size() && packet_.size() + size > limits_[index]) {
            return Joined::kTooLong;
        }
        packet_.insert(packet_.end(), page.body.begin() + static_cast<std::ptrdiff_t>(at),
                       page.body.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
        // A 255-byte segment means the packet goes on into the next segment or page.
        open_ = size == 255;
        if (!open_) {
            packets->push_back(std::move(packet_));
            packet_.clear();
        }
    }
    return Joined::kOk;
}

}  // namespace platform::audio
