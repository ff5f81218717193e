#pragma once
// The stream shapes the Vorbis tests, benches and fuzz seeds share: set-ups whose blocks stress
// one kind of decoding step each, books libvorbis stores values for, comment headers, chains of
// links, and files of Ogg captures that are not pages.
#include <cstdint>
#include <cstring>
#include <vector>

#include "vorbis_writer.h"

namespace audio_test {

// 8 channels at 192 kHz, blocks of 64 and 8192.
inline VorbisSetupShape EightChannels() {
    VorbisSetupShape shape;
    shape.channels = 8;
    shape.rate = 192000;
    shape.short_bits = 6;
    shape.long_bits = 13;
    return shape;
}

// `shape` with a floor 0 of `order` over a bark map of `bark_map` on every channel, its
// coefficients read with a book of a single entry of 255 dimensions (one bit gives them all).
inline VorbisSetupShape WithFloor0(VorbisSetupShape shape, int order, int bark_map) {
    shape.books.push_back(Book(1, 1, 255, 1));
    VorbisFloor floor;
    floor.type = 0;
    floor.order = order;
    floor.bark_map = bark_map;
    floor.books = {static_cast<int>(shape.books.size()) - 1};
    shape.floors = {floor};
    return shape;
}

// `shape` with a residue of `type` over the whole block: `stages` passes of a one-entry book of
// `dim` dimensions (one bit a vector, each value `minimum`) over partitions of `size` values,
// named by a one-entry group book of `group_dim` partitions.
inline VorbisSetupShape WithResidue(VorbisSetupShape shape, int type, std::uint32_t size,
                                    std::uint32_t dim, int stages, std::uint32_t group_dim = 1,
                                    float minimum = 0) {
    shape.books.push_back(Book(1, 1, group_dim, 1));
    VorbisBook stage = Book(1, 1, dim, 1);
    stage.minimum = minimum;
    shape.books.push_back(stage);
    VorbisResidue residue;
    residue.type = type;
    residue.end = (1u << 24) - 1;
    residue.partition_size = size;
    residue.group_book = static_cast<int>(shape.books.size()) - 2;
    residue.cascades = {(1 << stages) - 1};
    residue.stage_books.assign(static_cast<std::size_t>(stages),
                               static_cast<int>(shape.books.size()) - 1);
    shape.residues = {residue};
    return shape;
}

// `shape` whose mappings couple channels 0 and 1 `steps` times.
inline VorbisSetupShape WithCouplings(VorbisSetupShape shape, int steps) {
    shape.coupling_steps = steps;
    return shape;
}

// `shape` whose floor 1 has 63 posts between its ends, read with no book.
inline VorbisSetupShape WithFloor1Posts(VorbisSetupShape shape) {
    shape.floors[0].partitions = 21;
    shape.floors[0].class_dim = 3;
    return shape;
}

// A residue of `type` over the first 1024 values whose one stage book has `dim` dimensions and
// lookup type 2: residue 0 divides each partition by them.
inline VorbisSetupShape StageBook(int type, std::uint32_t dim) {
    VorbisSetupShape shape;
    shape.books.push_back(Book(1, 1, 1, 1));
    shape.books.push_back(Book(1, 1, dim, 2));
    VorbisResidue residue;
    residue.type = type;
    residue.end = 1024;
    residue.group_book = 1;
    residue.cascades = {1};
    residue.stage_books = {2};
    shape.residues = {residue};
    return shape;
}

// A lookup book of type 2 whose entries are all unused: libvorbis stores entries × dimensions
// values of it all the same.
inline VorbisBook UnusedValues(std::uint32_t entries, std::uint32_t dim) {
    VorbisBook book = Book(entries, 1, dim, 2);
    book.lengths = VorbisBook::Lengths::kUnused;
    return book;
}

inline VorbisSetupShape WithComments(VorbisSetupShape shape, std::uint32_t count,
                                     std::uint32_t bytes) {
    shape.comments = count;
    shape.comment_bytes = bytes;
    return shape;
}

// Links one after the other, as a capture or a joined file holds them.
inline std::vector<std::uint8_t> Chain(const std::vector<std::vector<std::uint8_t>>& links) {
    std::vector<std::uint8_t> file;
    for (const auto& link : links) {
        file.insert(file.end(), link.begin(), link.end());
    }
    return file;
}

// `bytes` of "OggS" captures every 27 bytes, each declaring 255 segments whose sizes are the
// 0xFF bytes after it: a page of about 58 KB with a wrong checksum.
inline std::vector<std::uint8_t> Candidates(std::size_t bytes) {
    std::vector<std::uint8_t> file(bytes, 0xFF);
    for (std::size_t at = 0; at + 4 <= bytes; at += 27) {
        std::memcpy(file.data() + at, "OggS", 4);
    }
    return file;
}

}  // namespace audio_test
