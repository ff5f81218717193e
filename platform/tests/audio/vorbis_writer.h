#pragma once
// Test fixtures: Vorbis header packets and silent audio packets written bit by bit (least
// significant bit first, as libvorbis reads them), from a description of the set-up, and whole
// streams of them in Ogg pages.
#include <bit>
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
    // used flag before each, and every other entry unused).
    int length = 1;
    enum class Lengths { kOrdered, kListed, kSparse } lengths = Lengths::kOrdered;
    int maptype = 0;  // 1 or 2: a value lookup, its values all zero
    int value_bits = 1;
};

struct VorbisFloor {
    int type = 1;  // floor 1: no partitions, posts at 0 and 256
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
};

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

inline std::vector<std::uint8_t> CommentHeader() {
    BitWriter w;
    w.PutHeaderType(3);
    w.Put(4, 32);
    for (const char c : std::string_view("test")) {
        w.Put(static_cast<std::uint8_t>(c), 8);
    }
    w.Put(0, 32);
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
        const bool sparse = b.lengths == VorbisBook::Lengths::kSparse;
        w.Put(0, 1);
        w.Put(sparse ? 1 : 0, 1);
        for (std::uint32_t i = 0; i < b.entries; ++i) {
            if (sparse) {
                w.Put(i % 2 == 0 ? 1 : 0, 1);
                if (i % 2 != 0) {
                    continue;
                }
            }
            w.Put(static_cast<std::uint64_t>(b.length - 1), 5);
        }
    }
    w.Put(static_cast<std::uint64_t>(b.maptype), 4);
    if (b.maptype == 1 || b.maptype == 2) {
        w.Put(0, 32);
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
            w.Put(0, 5);  // partitions
            w.Put(0, 2);  // multiplier 1
            w.Put(8, 4);  // range bits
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

// An audio packet in mode `mode`: every channel's floor unused (silence), or with `curve` a
// floor 0 curve of all-zero coefficients on every channel (its residue still unused).
inline std::vector<std::uint8_t> SilentPacket(const VorbisSetupShape& s, int mode,
                                              bool curve = false) {
    BitWriter w;
    w.Put(0, 1);
    w.Put(static_cast<std::uint64_t>(mode), ILog(s.modes.size() - 1));
    if (s.modes[static_cast<std::size_t>(mode)]) {
        w.Put(1, 1);  // previous and next windows long
        w.Put(1, 1);
    }
    const VorbisFloor& floor = s.floors[0];
    for (int c = 0; c < s.channels; ++c) {
        if (floor.type != 0 || !curve) {
            w.Put(0, floor.type == 0 ? floor.amplitude_bits : 1);
            continue;
        }
        w.Put(1, floor.amplitude_bits);
        w.Put(0, ILog(floor.books.size()));
        const VorbisBook& book = s.books[static_cast<std::size_t>(floor.books[0])];
        for (std::uint32_t at = 0; at < static_cast<std::uint32_t>(floor.order); at += book.dim) {
            w.Put(0, book.length);
        }
    }
    return w.Bytes();
}

// A whole stream: the three headers, then `packets` audio packets (SilentPacket) in `mode`,
// `per_page` to a page, each page with its granule position.
inline std::vector<std::uint8_t> VorbisStream(const VorbisSetupShape& s, int packets, int mode = 1,
                                              int per_page = 250, bool curve = false) {
    OggStreamWriter ogg;
    ogg.Packet(IdentificationHeader(s));
    ogg.EndPage(0);
    ogg.Packet(CommentHeader());
    ogg.Packet(SetupHeader(s));
    ogg.EndPage(0);
    const std::vector<std::uint8_t> packet = SilentPacket(s, mode, curve);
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
