#pragma once
// The pages of an Ogg file already in memory, found as libogg finds them (a page is taken only
// whole and with its checksum right; bytes between pages are skipped), and the one Vorbis
// logical stream a decode reads: its pages from its first through its last, and its three
// header packets assembled as libogg assembles them.
#include <array>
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
};

// The next page at or after `at` (pages of any version), moving `at` past it; false at the end.
bool NextOggPage(std::span<const std::uint8_t> file, std::size_t* at, OggPage* page);

// The pages of one logical stream in file order, from its first page up to its last page (or
// up to the next first page of the same serial number, a chained stream, or the end of the file);
// pages of other streams and of other versions are passed over, as libogg takes none of them.
class StreamPages {
  public:
    StreamPages() = default;
    StreamPages(std::span<const std::uint8_t> file, std::size_t first_page, std::uint32_t serial)
        : file_(file), at_(first_page), serial_(serial) {}
    bool Next(OggPage* page);

  private:
    std::span<const std::uint8_t> file_;
    std::size_t at_ = 0;
    std::uint32_t serial_ = 0;
    bool started_ = false;
    bool ended_ = false;
};

struct VorbisPages {
    // The first of the initial logical streams (each opened by a page of its own) whose first
    // packet is a Vorbis identification header: where its first page starts, and its serial.
    std::size_t first_page = 0;
    std::uint32_t serial = 0;
    // Identification, comment and set-up packets, whole; empty when the stream does not hold
    // three packets assembled from consecutive pages.
    std::array<std::vector<std::uint8_t>, 3> headers;
    // The granule position of the stream's last page that has one: the length it declares, in
    // frames (-1 when none does).
    std::int64_t declared_frames = -1;

    StreamPages Pages(std::span<const std::uint8_t> file) const {
        return StreamPages(file, first_page, serial);
    }
};

// False when no initial logical stream opens with a Vorbis identification header.
bool FindVorbisPages(std::span<const std::uint8_t> file, VorbisPages* out);

}  // namespace platform::audio
