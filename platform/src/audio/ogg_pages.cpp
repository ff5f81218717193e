#include "audio/ogg_pages.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "audio/bytes.h"

namespace platform::audio {
namespace {

constexpr std::size_t kPageHeaderBytes = 27;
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
        const std::uint8_t byte = i >= 22 && i < 26 ? 0 : page[i];
        crc = (crc << 8) ^ kCrc[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
}

bool IsVorbisIdentification(std::span<const std::uint8_t> packet) {
    return StartsWith(packet, std::string_view("\x01vorbis", 7));
}

// Packets out of consecutive pages of one logical stream, joined as libogg joins them: a page
// marked continued with no packet open drops its leading segments, and a page not so marked
// goes on with an open packet all the same.
class PacketJoiner {
  public:
    // False at a gap in the page sequence: libogg gives a hole there.
    bool Add(const OggPage& page, std::vector<std::vector<std::uint8_t>>* packets) {
        if (started_ && page.sequence != next_sequence_) {
            return false;
        }
        started_ = true;
        next_sequence_ = page.sequence + 1;
        std::size_t segment = 0;
        std::size_t at = 0;
        if (page.continued && !open_) {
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
            packet_.insert(packet_.end(), page.body.begin() + static_cast<std::ptrdiff_t>(at),
                           page.body.begin() + static_cast<std::ptrdiff_t>(at + size));
            at += size;
            open_ = size == 255;
            if (!open_) {
                packets->push_back(std::move(packet_));
                packet_.clear();
            }
        }
        return true;
    }

  private:
    bool started_ = false;
    std::uint32_t next_sequence_ = 0;
    bool open_ = false;
    std::vector<std::uint8_t> packet_;
};

}  // namespace

bool NextOggPage(std::span<const std::uint8_t> file, std::size_t* at, OggPage* page) {
    for (std::size_t p = *at; p + 4 <= file.size(); ++p) {
        if (std::memcmp(file.data() + p, "OggS", 4) != 0) {
            continue;
        }
        // A page that runs past the end is where libogg waits for more data: nothing follows.
        if (p + kPageHeaderBytes > file.size()) {
            break;
        }
        const std::uint8_t* h = file.data() + p;
        const std::size_t segments = h[26];
        if (p + kPageHeaderBytes + segments > file.size()) {
            break;
        }
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) {
            body += h[kPageHeaderBytes + i];
        }
        const std::size_t size = kPageHeaderBytes + segments + body;
        if (p + size > file.size()) {
            break;
        }
        const auto bytes = file.subspan(p, size);
        if (PageChecksum(bytes) != Le32(h + 22)) {
            continue;  // not a page: the search goes on from the next byte
        }
        std::uint64_t granule = 0;
        for (int i = 7; i >= 0; --i) {
            granule = granule << 8 | h[6 + i];
        }
        page->bytes = bytes;
        page->lacing = bytes.subspan(kPageHeaderBytes, segments);
        page->body = bytes.subspan(kPageHeaderBytes + segments);
        page->serial = Le32(h + 14);
        page->sequence = Le32(h + 18);
        page->granule = static_cast<std::int64_t>(granule);
        page->continued = (h[5] & kContinued) != 0;
        page->first = (h[5] & kFirst) != 0;
        page->last = (h[5] & kLast) != 0;
        *at = p + size;
        return true;
    }
    *at = file.size();
    return false;
}

bool StreamPages::Next(OggPage* page) {
    while (!ended_ && NextOggPage(file_, &at_, page)) {
        if (page->serial != serial_ || page->bytes[4] != 0) {
            continue;
        }
        if (page->first && started_) {
            break;  // the same serial number opening a new stream: a chained link
        }
        started_ = true;
        ended_ = page->last;
        return true;
    }
    ended_ = true;
    return false;
}

bool FindVorbisPages(std::span<const std::uint8_t> file, VorbisPages* out) {
    *out = {};
    // The initial pages of a file open its logical streams; the first whose first packet is a
    // Vorbis identification header is read.
    std::size_t at = 0;
    OggPage page;
    bool found = false;
    while (!found) {
        if (!NextOggPage(file, &at, &page)) {
            return false;
        }
        if (page.bytes[4] != 0) {
            continue;  // libogg takes no page of another version into a stream
        }
        if (!page.first) {
            return false;
        }
        std::vector<std::vector<std::uint8_t>> packets;
        PacketJoiner joiner;
        joiner.Add(page, &packets);
        found = !packets.empty() && IsVorbisIdentification(packets.front());
        out->first_page = static_cast<std::size_t>(page.bytes.data() - file.data());
        out->serial = page.serial;
    }
    std::vector<std::vector<std::uint8_t>> packets;
    PacketJoiner joiner;
    bool joined = true;
    StreamPages pages = out->Pages(file);
    while (pages.Next(&page)) {
        if (page.granule >= 0) {
            out->declared_frames = page.granule;
        }
        if (joined && packets.size() < 3) {
            joined = joiner.Add(page, &packets);
        }
    }
    if (joined && packets.size() >= 3) {
        for (std::size_t i = 0; i < 3; ++i) {
            out->headers[i] = std::move(packets[i]);
        }
    }
    return true;
}

}  // namespace platform::audio
