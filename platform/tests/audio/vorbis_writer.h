#pragma once
// Test fixtures: Vorbis header packets and audio packets written bit by bit (least significant
// bit first, as libvorbis reads them), from a description of the set-up, and whole streams of
// them in Ogg pages. An audio packet is silent (every floor unused), draws floor 0 curves, or
// codes sound: every channel's floor used and its residue read to the end, each codeword the
// first entry of its book (all zero bits).
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "ogg_writer.h"

namespace audio_test {

class BitWriter {
  public:
    void Put(std::uint64_t value, int bits) {
        for (int i = 0; i < bits; ++i, ++bit_) {
            if (bit_ % 8 == 0) {
                bytes_.push_back(0);
            }
            bytes_.back() |= static_cast<std::uint8_t>(((value >> i) & 1) << (bit_ % 8));
        }
    }
    void PutHeaderType(int type) {
        Put(static_cast<std::uint64_t>(type), 8);
        for (const char c : std::string_view("vorbis")) {
            Put(static_cast<std::uint8_t>(c), 8);
        }
    }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

  private:
    std::vector<std::uint8_t> bytes_;
    std::uint64_t bit_ = 0;
};

inline int ILog(std::uint64_t v) {
    return std::bit_width(v);
}

struct VorbisBook {
    std::uint32_t dim = 1;
    std::uint32_t entries = 2;
    // Every codeword `length` bits long (a complete code when entries is 2^length), written as
    // one run of the ordered coding, or listed entry by entry (5 bits each; with `sparse`, a
    // used flag before each, and every other entry unused; with `unused`, every entry unused).
    int length = 1;
    enum class Lengths { kOrdered, kListed, kSparse, kUnused } lengths = Lengths::kOrdered;
    int maptype = 0;  // 1 or 2: a value lookup, every value `minimum`
    int value_bits = 1;
    float minimum = 0;
};

struct VorbisFloor {
    int type = 1;  // floor 1: posts at 0 and 256, and `partitions` × `class_dim` more between
    int partitions = 0;  // floor 1: each of class 0, whose posts are read with no book
    int class_dim = 1;
    // floor 0
    int order = 8;
    int bark_map = 64;
    int amplitude_bits = 6;
    std::vector<int> books = {0};
};

struct VorbisResidue {
    int type = 0;
    std::uint32_t end = 0;
    std::uint32_t partition_size = 32;
    int partitions = 1;
    int group_book = 0;
    std::vector<int> cascades = {};     // one a partition (0 when missing)
    std::vector<int> stage_books = {};  // one a cascade bit
};

struct VorbisSetupShape {
    int channels = 1;
    std::uint32_t rate = 8000;
    int short_bits = 8;  // block sizes 256 and 2048
    int long_bits = 11;
    std::vector<VorbisBook> books = {VorbisBook{}};
    std::vector<VorbisFloor> floors = {VorbisFloor{}};
    std::vector<VorbisResidue> residues = {VorbisResidue{}};
    int mappings = 1;                         // each: one submap, floor 0 and residue 0
    int coupling_steps = 0;                   // in each mapping: channels 0 and 1
    std::vector<bool> modes = {false, true};  // block flag of each mode: short, long
    // The comment header: `comments` comments of `comment_bytes` bytes each after the vendor.
    std::uint32_t comments = 0;
    std::uint32_t comment_bytes = 0;
};

// Vorbis's 32-bit float: 21 bits of mantissa, a biased exponent and a sign.
inline std::uint32_t Float32Pack(float value) {
    if (value == 0) {
        return 0;
    }
    int exponent = 0;
    const double mantissa = std::frexp(std::fabs(value), &exponent);  // [0.5, 1)
    const auto bits = static_cast<std::uint32_t>(std::lround(mantissa * (1 << 21)));
    const auto biased = static_cast<std::uint32_t>(exponent - 21 + 788);
    return (value < 0 ? 0x80000000u : 0u) | (biased << 21) | bits;
}

inline VorbisBook Book(std::uint32_t entries, int length, std::uint32_t dim = 1, int maptype = 0) {
    VorbisBook book;
    book.entries = entries;
    book.length = length;
    book.dim = dim;
    book.maptype = maptype;
    return book;
}

// `count` books of 2^length entries, every codeword `length` bits: a complete code declared in
// a dozen bytes each.
inline VorbisSetupShape Books(int count, int length) {
    VorbisSetupShape shape;
    shape.books.assign(static_cast<std::size_t>(count), Book(1u << length, length));
    return shape;
}

// The largest v with v^dim <= entries (none for no dimension).
inline std::uint64_t LatticeValues(std::uint64_t entries, std::uint64_t dim) {
    if (dim == 0 || entries == 0) {
        return 0;
    }
    std::uint64_t v = 1;
    for (;;) {
        std::uint64_t acc = 1;
        for (std::uint64_t i = 0; i < dim && acc <= entries; ++i) {
            acc *= v + 1;
        }
        if (acc > entries) {
            return v;
        }
        ++v;
    }
}

inline std::vector<std::uint8_t> IdentificationHeader(const VorbisSetupShape& s) {
    BitWriter w;
    w.PutHeaderType(1);
    w.Put(0, 32);
    w.Put(static_cast<std::uint64_t>(s.channels), 8);
    w.Put(s.rate, 32);
    w.Put(0, 32);
    w.Put(0, 32);
    w.Put(0, 32);
    w.Put(static_cast<std::uint64_t>(s.short_bits), 4);
    w.Put(static_cast<std::uint64_t>(s.long_bits), 4);
    w.Put(1, 1);
    return w.Bytes();
}

inline std::vector<std::uint8_t> CommentHeader(std::uint32_t comments = 0,
                                               std::uint32_t comment_bytes = 0) {
    BitWriter w;
    w.PutHeaderType(3);
    w.Put(4, 32);
    for (const char c : std::string_view("test")) {
        w.Put(static_cast<std::uint8_t>(c), 8);
    }
    w.Put(comments, 32);
    for (std::uint32_t i = 0; i < comments; ++i) {
        w.Put(comment_bytes, 32);
        for (std::uint32_t k = 0; k < comment_bytes; ++k) {
            w.Put(static_cast<std::uint8_t>(k == 1 ? '=' : 'a'), 8);
        }
    }
    w.Put(1, 1);
    return w.Bytes();
}

inline void PutBook(BitWriter& w, const VorbisBook& b) {
    w.Put(0x564342, 24);
    w.Put(b.dim, 16);
    w.Put(b.entries, 24);
    if (b.lengths == VorbisBook::Lengths::kOrdered) {
        w.Put(1, 1);
        w.Put(static_cast<std::uint64_t>(b.length - 1), 5);
        w.Put(b.entries, ILog(b.entries));
    } else {
        const bool unused = b.lengths == VorbisBook::Lengths::kUnused;
        const bool sparse = unused || b.lengths == VorbisBook::Lengths::kSparse;
        w.Put(0, 1);
        w.Put(sparse ? 1 : 0, 1);
        for (std::uint32_t i = 0; i < b.entries; ++i) {
            if (sparse) {
                const bool used = !unused && i % 2 == 0;
                w.Put(used ? 1 : 0, 1);
                if (!used) {
                    continue;
                }
            }
            w.Put(static_cast<std::uint64_t>(b.length - 1), 5);
        }
    }
    w.Put(static_cast<std::uint64_t>(b.maptype), 4);
    if (b.maptype == 1 || b.maptype == 2) {
        w.Put(Float32Pack(b.minimum), 32);
        w.Put(0, 32);
        w.Put(static_cast<std::uint64_t>(b.value_bits - 1), 4);
        w.Put(0, 1);
        const std::uint64_t values =
            b.maptype == 1 ? LatticeValues(b.entries, b.dim) : std::uint64_t{b.entries} * b.dim;
        for (std::uint64_t i = 0; i < values; ++i) {
            w.Put(0, b.value_bits);
        }
    }
}

inline std::vector<std::uint8_t> SetupHeader(const VorbisSetupShape& s) {
    BitWriter w;
    w.PutHeaderType(5);
    w.Put(s.books.size() - 1, 8);
    for (const VorbisBook& b : s.books) {
        PutBook(w, b);
    }
    w.Put(0, 6);  // one time slot, type 0
    w.Put(0, 16);
    w.Put(s.floors.size() - 1, 6);
    for (const VorbisFloor& f : s.floors) {
        w.Put(static_cast<std::uint64_t>(f.type), 16);
        if (f.type == 0) {
            w.Put(static_cast<std::uint64_t>(f.order), 8);
            w.Put(s.rate, 16);
            w.Put(static_cast<std::uint64_t>(f.bark_map), 16);
            w.Put(static_cast<std::uint64_t>(f.amplitude_bits), 6);
            w.Put(60, 8);
            w.Put(f.books.size() - 1, 4);
            for (const int book : f.books) {
                w.Put(static_cast<std::uint64_t>(book), 8);
            }
        } else {
            w.Put(static_cast<std::uint64_t>(f.partitions), 5);
            for (int i = 0; i < f.partitions; ++i) {
                w.Put(0, 4);  // class 0
            }
            if (f.partitions > 0) {
                w.Put(static_cast<std::uint64_t>(f.class_dim - 1), 3);
                w.Put(0, 2);  // no subclasses
                w.Put(0, 8);  // its one subclass book: none
            }
            w.Put(0, 2);  // multiplier 1
            w.Put(8, 4);  // range bits
            for (int i = 0; i < f.partitions * f.class_dim; ++i) {
                w.Put(static_cast<std::uint64_t>(1 + i * 255 / (f.partitions * f.class_dim)), 8);
            }
        }
    }
    w.Put(s.residues.size() - 1, 6);
    for (const VorbisResidue& r : s.residues) {
        w.Put(static_cast<std::uint64_t>(r.type), 16);
        w.Put(0, 24);
        w.Put(r.end, 24);
        w.Put(r.partition_size - 1, 24);
        w.Put(static_cast<std::uint64_t>(r.partitions - 1), 6);
        w.Put(static_cast<std::uint64_t>(r.group_book), 8);
        for (int i = 0; i < r.partitions; ++i) {
            const int cascade = i < static_cast<int>(r.cascades.size()) ? r.cascades[i] : 0;
            w.Put(static_cast<std::uint64_t>(cascade & 7), 3);
            w.Put(cascade > 7 ? 1 : 0, 1);
            if (cascade > 7) {
                w.Put(static_cast<std::uint64_t>(cascade >> 3), 5);
            }
        }
        for (const int book : r.stage_books) {
            w.Put(static_cast<std::uint64_t>(book), 8);
        }
    }
    w.Put(static_cast<std::uint64_t>(s.mappings - 1), 6);
    for (int i = 0; i < s.mappings; ++i) {
        w.Put(0, 16);
        w.Put(0, 1);  // one submap
        w.Put(s.coupling_steps > 0 ? 1 : 0, 1);
        if (s.coupling_steps > 0) {
            w.Put(static_cast<std::uint64_t>(s.coupling_steps - 1), 8);
            for (int step = 0; step < s.coupling_steps; ++step) {
                w.Put(0, ILog(static_cast<std::uint64_t>(s.channels - 1)));
                w.Put(1, ILog(static_cast<std::uint64_t>(s.channels - 1)));
            }
        }
        w.Put(0, 2);
        w.Put(0, 8);  // time
        w.Put(0, 8);  // floor 0
        w.Put(0, 8);  // residue 0
    }
    w.Put(s.modes.size() - 1, 6);
    for (const bool long_block : s.modes) {
        w.Put(long_block ? 1 : 0, 1);
        w.Put(0, 16);
        w.Put(0, 16);
        w.Put(0, 8);
    }
    w.Put(1, 1);
    return w.Bytes();
}

// What an audio packet codes: silence (every channel's floor unused); floor 0 curves of amplitude
// 1 and all-zero coefficients on every channel (a floor 1 stays unused), the residue read as for
// sound; or sound, every channel's floor used at a fixed level and the residue read in full.
enum class Activity { kSilent, kFloorCurves, kSound };

// A floor 1's two posts, in sound.
inline constexpr int kFloor1Level = 200;

// The bits a residue reads from a packet of `blocksize` whose channels all have their floor used,
// every codeword the first entry of its book: a partition word naming class 0 for every
// partition, and class 0's stage books over each partition.
inline std::uint64_t ResidueBits(const VorbisSetupShape& s, const VorbisResidue& r, int blocksize) {
    const std::int64_t ch = s.channels;
    const std::int64_t max = r.type == 2 ? blocksize * ch / 2 : blocksize / 2;
    const std::int64_t n = std::min<std::int64_t>(r.end, max);
    int stages = 0;
    for (const int cascade : r.cascades) {
        stages = std::max(stages, ILog(static_cast<std::uint64_t>(cascade)));
    }
    if (n <= 0 || stages == 0) {
        return 0;
    }
    const std::int64_t g = r.partition_size;
    const std::int64_t partitions = n / g;
    const VorbisBook& phrase = s.books[static_cast<std::size_t>(r.group_book)];
    const std::int64_t vectors = r.type == 2 ? 1 : ch;
    std::uint64_t bits = static_cast<std::uint64_t>((partitions + phrase.dim - 1) / phrase.dim *
                                                    vectors * phrase.length);
    const int cascade = r.cascades.front();
    std::size_t book_at = 0;
    for (int stage = 0; stage < 8; ++stage) {
        if ((cascade & (1 << stage)) == 0) {
            continue;
        }
        const VorbisBook& book = s.books[static_cast<std::size_t>(r.stage_books[book_at++])];
        const std::int64_t dim = book.dim;
        if (dim == 0) {
            continue;  // a book no decoder can read vectors with
        }
        std::int64_t entries = 0;  // a partition
        if (r.type == 0) {
            entries = g / dim;
        } else if (r.type == 1) {
            entries = (g + dim - 1) / dim;
        } else {
            // interleaved over the channels, from the partition's first frame to its last
            for (std::int64_t p = 0; p < partitions; ++p) {
                std::int64_t at = p * g / ch;
                const std::int64_t end = (p * g + g) / ch;
                for (std::int64_t c = 0; at < end; ++entries) {
                    for (std::int64_t j = 0; at < end && j < dim; ++j) {
                        if (++c == ch) {
                            c = 0;
                            ++at;
                        }
                    }
                }
            }
            entries = (entries + partitions - 1) / partitions;
        }
        bits += static_cast<std::uint64_t>(partitions * vectors * entries * book.length);
    }
    return bits;
}

// An audio packet in mode `mode`, its window flags long.
inline std::vector<std::uint8_t> AudioPacket(const VorbisSetupShape& s, int mode,
                                             Activity activity = Activity::kSilent) {
    BitWriter w;
    w.Put(0, 1);
    w.Put(static_cast<std::uint64_t>(mode), ILog(s.modes.size() - 1));
    const bool long_block = s.modes[static_cast<std::size_t>(mode)];
    if (long_block) {
        w.Put(1, 1);  // previous and next windows long
        w.Put(1, 1);
    }
    const VorbisFloor& floor = s.floors[0];
    for (int c = 0; c < s.channels; ++c) {
        if (activity == Activity::kSilent || (floor.type != 0 && activity != Activity::kSound)) {
            w.Put(0, floor.type == 0 ? floor.amplitude_bits : 1);
            continue;
        }
        if (floor.type != 0) {
            w.Put(1, 1);
            w.Put(kFloor1Level, 8);
            w.Put(kFloor1Level, 8);
            continue;
        }
        const int amplitude = activity == Activity::kSound ? (1 << floor.amplitude_bits) - 1 : 1;
        w.Put(static_cast<std::uint64_t>(amplitude), floor.amplitude_bits);
        w.Put(0, ILog(floor.books.size()));
        const VorbisBook& book = s.books[static_cast<std::size_t>(floor.books[0])];
        for (std::uint32_t at = 0; book.dim > 0 && at < static_cast<std::uint32_t>(floor.order);
             at += book.dim) {
            w.Put(0, book.length);
        }
    }
    if (activity != Activity::kSilent) {
        const int blocksize = 1 << (long_block ? s.long_bits : s.short_bits);
        for (std::uint64_t bits = ResidueBits(s, s.residues[0], blocksize); bits > 0;) {
            const int n = static_cast<int>(std::min<std::uint64_t>(bits, 32));
            w.Put(0, n);
            bits -= static_cast<std::uint64_t>(n);
        }
    }
    return w.Bytes();
}

// A whole stream: the three headers, then `packets` audio packets (AudioPacket) in `mode`,
// `per_page` to a page, each page with its granule position.
inline std::vector<std::uint8_t> VorbisStream(const VorbisSetupShape& s, int packets, int mode = 1,
                                              int per_page = 250,
                                              Activity activity = Activity::kSilent,
                                              std::uint32_t serial = 0x5EED) {
    OggStreamWriter ogg(serial);
    ogg.Packet(IdentificationHeader(s));
    ogg.EndPage(0);
    ogg.Packet(CommentHeader(s.comments, s.comment_bytes));
    ogg.Packet(SetupHeader(s));
    ogg.EndPage(0);
    const std::vector<std::uint8_t> packet = AudioPacket(s, mode, activity);
    const int block = 1 << (s.modes[static_cast<std::size_t>(mode)] ? s.long_bits : s.short_bits);
    std::int64_t granule = 0;
    for (int i = 0; i < packets; ++i) {
        ogg.Packet(packet);
        if (i > 0) {
            granule += block / 2;  // each packet after the first completes half a block
        }
        if ((i + 1) % per_page == 0 || i + 1 == packets) {
            ogg.EndPage(granule, i + 1 == packets);
        }
    }
    if (packets == 0) {
        ogg.EndPage(0, true);
    }
    return ogg.Bytes();
}

}  // namespace audio_test
