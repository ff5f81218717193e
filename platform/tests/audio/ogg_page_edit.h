#pragma once
// Test fixtures: the pages of a written Ogg stream changed in place, each checksum set again.
#include <cstdint>
#include <functional>
#include <vector>

#include "ogg_writer.h"

namespace audio_test {

// The granule position of a page (-1: no packet ends on it).
inline std::int64_t PageGranule(const std::uint8_t* page) {
    std::uint64_t g = 0;
    for (int i = 7; i >= 0; --i) {
        g = (g << 8) | page[6 + i];
    }
    return static_cast<std::int64_t>(g);
}

inline void SetPageGranule(std::uint8_t* page, std::int64_t granule) {
    for (int i = 0; i < 8; ++i) {
        page[6 + i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(granule) >> (8 * i));
    }
}

// Calls change(page, its index, its body) on every page of `ogg` (whole pages end to end), then
// sets the page's checksum.
inline void ChangePages(
    std::vector<std::uint8_t>& ogg,
    const std::function<void(std::uint8_t* page, std::size_t index, std::uint8_t* body)>& change) {
    std::size_t index = 0;
    for (std::size_t at = 0; at + 27 <= ogg.size(); ++index) {
        std::uint8_t* page = ogg.data() + at;
        const std::size_t segments = page[26];
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) {
            body += page[27 + i];
        }
        change(page, index, page + 27 + segments);
        SetOggChecksum(page, 27 + segments + body);
        at += 27 + segments + body;
    }
}

// The stream with no granule position on any page after its first `header_pages`: it declares
// no length.
inline std::vector<std::uint8_t> WithoutGranules(std::vector<std::uint8_t> ogg,
                                                 std::size_t header_pages = 2) {
    ChangePages(ogg, [&](std::uint8_t* page, std::size_t index, std::uint8_t*) {
        if (index >= header_pages) {
            SetPageGranule(page, -1);
        }
    });
    return ogg;
}

}  // namespace audio_test
