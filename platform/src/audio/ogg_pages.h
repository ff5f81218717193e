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

struct VorbisPages {
    // The stream's pages in file order: the first page of the first initial logical stream that
    // opens with a Vorbis identification header, then that stream's later pages up to its last
    // page (or up to the next first page of the same serial number, or the end of the file).
    std::vector<OggPage> pages;
    // Identification, comment and set-up packets, whole; empty when the stream does not hold
    // three packets assembled from consecutive pages.
    std::array<std::vector<std::uint8_t>, 3> headers;
    // The granule position of the stream's last page that has one: the length it declares, in
    // frames (-1 when none does).
    std::int64_t declared_frames = -1;
};

// False when no initial logical stream opens with a Vorbis identification header.
bool FindVorbisPages(std::span<const std::uint8_t> file, VorbisPages* out);

}  // namespace platform::audio
