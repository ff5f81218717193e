/*
 * Checks the three Vorbis header packets the way libvorbis unpacks them, without decoding any
 * audio. The identification header gives channels, rate and block sizes. The comment header gives
 * counts of comments and bytes. The set-up header is walked through books, floors, residues,
 * mappings and modes, with their shapes recorded in VorbisSetup and their totals in VorbisTables.
 * A check fails as kNotDecodable. A total that, added to the earlier links' totals, passes its
 * bound fails as that bound's result. Failures are thrown as Stop, which CheckVorbisHeaders alone
 * catches.
 */
#include "audio/vorbis_setup.h"

#include <algorithm>
#include <bit>
#include <span>
#include <string_view>

namespace platform::audio {
namespace {

// libogg's bit reader: least significant bit first; a read past the end gives -1, and so does
// every read after it.
class BitReader {
  public:
    explicit BitReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::int64_t Read(int bits) {
        // Once a read runs over, every later read gives -1 as well. A checked -1 therefore catches
        // an overrun earlier in the packet, not only the current one.
        if (over_ || bit_ + static_cast<std::uint64_t>(bits) > bytes_.size() * 8) {
            over_ = true;
            return -1;
        }
        std::uint64_t value = 0;
        for (int i = 0; i < bits; ++i, ++bit_) {
            // Bit i of the result is the i-th bit read. For example, from byte 0b00000110, Read(3)
            // takes bits 0, 1, 1 and gives 6.
            value |= std::uint64_t{(bytes_[bit_ / 8] >> (bit_ % 8)) & 1u} << i;
        }
        return static_cast<std::int64_t>(value);
    }
    // As many reads of `each` bits.
    void Skip(std::int64_t count, std::int64_t each) {
        const auto bits = static_cast<std::uint64_t>(count) * static_cast<std::uint64_t>(each);
        if (over_ || bit_ + bits > bytes_.size() * 8) {
            over_ = true;
        } else {
            bit_ += bits;
        }
    }
    // Bytes not yet begun.
    std::int64_t BytesLeft() const {
        // A partly read byte counts as begun. For example, with 10 bytes and bit_ at 13, 2 bytes
        // are begun and 8 are left. Once over, the result is -1, so any check "x <= BytesLeft()"
        // with x >= 0 fails.
        const std::uint64_t begun = over_ ? bytes_.size() + 1 : (bit_ + 7) / 8;
        return static_cast<std::int64_t>(bytes_.size()) - static_cast<std::int64_t>(begun);
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::uint64_t bit_ = 0;
    bool over_ = false;
};

// Bits needed to hold v, and 0 for v <= 0. For example, ILog(7) is 3 and ILog(8) is 4.
int ILog(std::int64_t v) {
    return v <= 0 ? 0 : std::bit_width(static_cast<std::uint64_t>(v));
}

// The largest v with v^dim <= entries.
std::int64_t LatticeValues(std::int64_t entries, std::int64_t dim) {
    // Binary search over 1..entries. mid rounds up, so lo always moves and the loop ends. For
    // example, entries 100 and dim 2 give 10, and entries 99 give 9.
    if (entries < 1) {
        return 0;
    }
    const auto fits = [&](std::int64_t v) {
        std::int64_t acc = 1;
        for (std::int64_t i = 0; i < dim; ++i) {
            // Compares by division before multiplying, so acc never passes entries and cannot
            // overflow.
            if (entries / v < acc) {
                return false;
            }
            acc *= v;
        }
        return true;
    };
    std::int64_t lo = 1;
    std::int64_t hi = entries;
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo + 1) / 2;
        if (fits(mid)) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return lo;
}

// A header packet: its type, then "vorbis".
bool ReadPacketType(BitReader* bits, int type) {
    // A read past the end gives -1, which matches neither the type nor any letter.
    if (bits->Read(8) != type) {
        return false;
    }
    for (const char c : std::string_view("vorbis")) {
        if (bits->Read(8) != static_cast<std::uint8_t>(c)) {
            return false;
        }
    }
    return true;
}

// A 32-bit field read into a C int, as libvorbis reads lengths and counts.
std::int64_t ReadInt32(BitReader* bits) {
    const std::int64_t v = bits->Read(32);
    // Values of 2^31 and above come out negative, so the callers' ">= 0" checks refuse them as
    // libvorbis would.
    return v < 0 ? -1 : static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

// What the set-up reader keeps of each codebook so that later floors and residues can be checked
// against the book they name.
struct Book {
    std::int64_t dim = 0;
    std::int64_t entries = 0;
    std::int64_t maptype = 0;
};

// A failed check: libvorbis refuses what follows, or a bound is passed.
struct Stop {
    // Thrown to leave the header checks at once, carrying the result CheckVorbisHeaders returns.
    Decoded why;
};
constexpr Stop kBad{kNotDecodable};

void Expect(bool ok) {
    if (!ok) {
        throw kBad;
    }
}

void Bound(std::uint64_t value, std::uint64_t bound, const Decoded& why) {
    // A value equal to its bound passes.
    if (value > bound) {
        throw Stop{why};
    }
}

// The comment header, as _vorbis_unpack_comment reads it: the vendor, then each comment, each
// length held to the bytes left.
void ReadComments(std::span<const std::uint8_t> packet, std::uint64_t comments_before,
                  std::uint64_t bytes_before, VorbisTables* tables) {
    // Writes this link's counts into `tables`. Bounds are checked against these plus the counts of
    // earlier links passed in.
    BitReader bits(packet);
    Expect(ReadPacketType(&bits, 3));
    const auto storage = static_cast<std::int64_t>(packet.size());
    const std::int64_t vendor = ReadInt32(&bits);
    Expect(vendor >= 0 && vendor <= storage - 8);
    bits.Skip(vendor, 8);
    const std::int64_t count = ReadInt32(&bits);
    // Each comment needs at least a 4-byte length, so a count that cannot fit is refused before
    // the loop. For example, 20 bytes left allow at most 5 comments.
    Expect(count >= 0 && count <= bits.BytesLeft() / 4);
    tables->comments = static_cast<std::uint64_t>(count);
    Bound(comments_before + tables->comments, kMaxComments, kCommentsOverBound);
    tables->comment_bytes = static_cast<std::uint64_t>(vendor);
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t length = ReadInt32(&bits);
        Expect(length >= 0 && length <= bits.BytesLeft());
        tables->comment_bytes += static_cast<std::uint64_t>(length);
        // Checked on every comment so that an oversized total stops as soon as it passes the
        // bound.
        Bound(bytes_before + tables->comment_bytes, kMaxCommentBytes, kCommentBytesOverBound);
        bits.Skip(length, 8);
    }
    // Repeated after the loop for a count of 0, where only the vendor's bytes were added.
    Bound(bytes_before + tables->comment_bytes, kMaxCommentBytes, kCommentBytesOverBound);
    Expect(bits.Read(1) == 1);
}

// Reads the set-up header in its fixed order. Floors name books, mappings name floors and
// residues, and modes name mappings, all by index into what was read before. Mappings read
// setup_->channels, so the identification header must be read first.
class SetupReader {
  public:
    SetupReader(std::span<const std::uint8_t> packet, const VorbisTables& before,
                VorbisSetup* setup)
        : bits_(packet), before_(before), setup_(setup) {}

    void Read() {
        Expect(ReadPacketType(&bits_, 5));
        // A read past the end gives -1, so the count comes out 0 and fails. Count relies on the
        // same effect.
        const std::int64_t books = bits_.Read(8) + 1;
        Expect(books > 0);
        for (std::int64_t i = 0; i < books; ++i) {
            books_.push_back(ReadBook());
            // Kept up to date inside the loop, so it holds the books read so far even when a later
            // book throws.
            setup_->books = static_cast<int>(books_.size());
        }
        const std::int64_t times = bits_.Read(6) + 1;
        Expect(times > 0);
        for (std::int64_t i = 0; i < times; ++i) {
            Expect(bits_.Read(16) == 0);
        }
        const std::int64_t floors = Count();
        for (std::int64_t i = 0; i < floors; ++i) {
            const std::int64_t type = bits_.Read(16);
            Expect(type == 0 || type == 1);
            setup_->floors.push_back(type == 0 ? ReadFloor0() : ReadFloor1());
        }
        const std::int64_t residues = Count();
        for (std::int64_t i = 0; i < residues; ++i) {
            const std::int64_t type = bits_.Read(16);
            Expect(type >= 0 && type <= 2);
            setup_->residues.push_back(ReadResidue(static_cast<int>(type)));
        }
        const std::int64_t mappings = Count();
        for (std::int64_t i = 0; i < mappings; ++i) {
            Expect(bits_.Read(16) == 0);
            setup_->mappings.push_back(ReadMapping());
        }
        const std::int64_t modes = Count();
        for (std::int64_t i = 0; i < modes; ++i) {
            VorbisModeShape mode;
            mode.long_block = bits_.Read(1) == 1;
            const std::int64_t window = bits_.Read(16);
            const std::int64_t transform = bits_.Read(16);
            const std::int64_t mapping = bits_.Read(8);
            // window and transform must be 0. A read past the end also shows up in mapping as -1,
            // because the reader stays over.
            Expect(window < 1 && transform < 1 && mapping >= 0 && mapping < mappings);
            mode.mapping = static_cast<int>(mapping);
            setup_->modes.push_back(mode);
        }
        Expect(bits_.Read(1) == 1);
    }

  private:
    // A count of floors, residues, mappings or modes.
    std::int64_t Count() {
        const std::int64_t n = bits_.Read(6) + 1;
        Expect(n > 0);
        return n;
    }

    const Book& BookAt(std::int64_t index) const {
        Expect(index >= 0 && index < static_cast<std::int64_t>(books_.size()));
        return books_[static_cast<std::size_t>(index)];
    }

    VorbisTables& Tables() { return setup_->tables; }
    // This link's count of a table and the links' before it.
    std::uint64_t WithBefore(std::uint64_t VorbisTables::*table) const {
        // The member pointer picks one total. The sum is the earlier links' total plus this
        // link's.
        return before_.*table + setup_->tables.*table;
    }

    Book ReadBook() {
        // A fixed 24-bit value must open each book.
        Expect(bits_.Read(24) == 0x564342);
        Book book;
        book.dim = bits_.Read(16);
        book.entries = bits_.Read(24);
        // entries of -1 means the read ran past the end. The bit widths of dim and entries must
        // fit 24 together. For example, dim 8 (4 bits) with 2^20 entries (21 bits) makes 25 and
        // fails.
        Expect(book.entries != -1 && ILog(book.dim) + ILog(book.entries) <= 24);
        // libvorbis sorts and tables every entry when decoding starts, with a stack array of
        // pointers as long as the book.
        Tables().entries += static_cast<std::uint64_t>(book.entries);
        setup_->largest_book =
            std::max(setup_->largest_book, static_cast<std::uint32_t>(book.entries));
        Bound(static_cast<std::uint64_t>(book.entries), kMaxBookEntries, kBookOverBound);
        Bound(WithBefore(&VorbisTables::entries), kMaxStreamEntries, kBooksOverBound);
        const std::int64_t used = ReadLengths(book.entries);
        book.maptype = bits_.Read(4);
        if (book.maptype == 1 || book.maptype == 2) {
            bits_.Read(32);  // minimum value
            bits_.Read(32);  // delta
            const std::int64_t quant_bits = bits_.Read(4) + 1;
            // The value is dropped, but a -1 shows the fields above ran past the end.
            Expect(bits_.Read(1) != -1);  // sequence flag
            std::int64_t stored = book.entries * book.dim;
            if (book.maptype == 1) {
                // libvorbis looks for the lattice size of a dimensionless book forever.
                Expect(book.dim > 0 || book.entries == 0);
                // Map type 2 stores entries times dim values. Map type 1 stores only the lattice
                // side. For example, 100 entries with dim 2 store 10 values.
                stored = book.dim == 0 ? 0 : LatticeValues(book.entries, book.dim);
            }
            // For example, 10 values of 5 bits make 50 bits, which need 7 bytes left.
            Expect((stored * quant_bits + 7) >> 3 <= bits_.BytesLeft());
            bits_.Skip(stored, quant_bits);
            // the stored values while the set-up is unpacked, and the used entries' table built
            // from them when decoding starts
            Tables().lookup_values += static_cast<std::uint64_t>(stored + used * book.dim);
            Bound(WithBefore(&VorbisTables::lookup_values), kMaxLookupValues, kLookupsOverBound);
        } else {
            Expect(book.maptype == 0);
        }
        return book;
    }

    // The codeword lengths, ordered or listed; returns the entries that have a codeword.
    std::int64_t ReadLengths(std::int64_t entries) {
        const std::int64_t ordered = bits_.Read(1);
        // In ordered lengths, each run gives the count of entries at one length, and the length
        // rises by one per run.
        if (ordered == 1) {
            std::int64_t length = bits_.Read(5) + 1;
            // Catches a read past the end, since -1 + 1 is 0.
            Expect(length != 0);
            for (std::int64_t i = 0; i < entries; ++length) {
                const std::int64_t n = bits_.Read(ILog(entries - i));
                // n must be at most 2^length. For example, a run at length 3 may hold up to 8
                // entries.
                Expect(n != -1 && length <= 32 && n <= entries - i &&
                       (n == 0 || ((n - 1) >> (length - 1)) <= 1));
                i += n;
            }
            return entries;
        }
        Expect(ordered == 0);
        const std::int64_t sparse = bits_.Read(1);
        // Each entry costs 5 bits, or at least one flag bit when sparse. This is checked before
        // the loop, so a large entry count fails without looping. For example, 100 non-sparse
        // entries need 63 bytes.
        Expect((entries * (sparse != 0 ? 1 : 5) + 7) >> 3 <= bits_.BytesLeft());
        std::int64_t used = 0;
        for (std::int64_t i = 0; i < entries; ++i) {
            if (sparse == 0 || bits_.Read(1) != 0) {
                Expect(bits_.Read(5) != -1);
                ++used;
            }
        }
        return used;
    }

    // A book read as vectors (floor 0 coefficients, residue values): its entries fill as many
    // values as it has dimensions, so it needs one at least.
    const Book& VectorBook(std::int64_t index) const {
        const Book& book = BookAt(index);
        Expect(book.maptype != 0 && book.dim >= 1);
        return book;
    }

    // Order, rate and bark map must each be at least 1, which also refuses a -1 from a read past
    // the end. Only order, rate and bark map are kept.
    VorbisFloorShape ReadFloor0() {
        VorbisFloorShape floor;
        floor.type = 0;
        const std::int64_t order = bits_.Read(8);
        floor.rate = bits_.Read(16);
        floor.bark_map = bits_.Read(16);
        bits_.Read(6);  // amplitude bits
        bits_.Read(8);  // amplitude offset
        const std::int64_t books = bits_.Read(4) + 1;
        Expect(order >= 1 && floor.rate >= 1 && floor.bark_map >= 1 && books >= 1);
        floor.order = static_cast<int>(order);
        for (std::int64_t i = 0; i < books; ++i) {
            // The result is not used. The call throws when the index names no vector book.
            VectorBook(bits_.Read(8));
        }
        return floor;
    }

    // There are up to 31 partitions, each of a class 0..15, and classes up to the largest one used
    // are described. A class has 1..8 dimensions and 2^subclasses books, each stored plus one, so
    // -1 means none. The posts start at 0 and 2^range_bits, and each partition adds its class's
    // dimensions as X values.
    VorbisFloorShape ReadFloor1() {
        const std::int64_t partitions = bits_.Read(5);
        std::array<std::int64_t, 31> classes{};
        std::int64_t max_class = -1;
        for (std::int64_t i = 0; i < partitions; ++i) {
            classes[static_cast<std::size_t>(i)] = bits_.Read(4);
            // The array sizes follow the field widths: 5 bits allow 31 partitions, and 4-bit
            // classes index 16 dimensions.
            Expect(classes[static_cast<std::size_t>(i)] >= 0);
            max_class = std::max(max_class, classes[static_cast<std::size_t>(i)]);
        }
        std::array<std::int64_t, 16> class_dims{};
        for (std::int64_t i = 0; i <= max_class; ++i) {
            class_dims[static_cast<std::size_t>(i)] = bits_.Read(3) + 1;
            const std::int64_t subclasses = bits_.Read(2);
            Expect(subclasses >= 0);
            const std::int64_t master = subclasses != 0 ? bits_.Read(8) : 0;
            // The master book is read only when there are subclasses, and otherwise 0 stands in
            // for it. It must name a book read above.
            Expect(master >= 0 && master < static_cast<std::int64_t>(books_.size()));
            for (std::int64_t k = 0; k < (std::int64_t{1} << subclasses); ++k) {
                const std::int64_t book = bits_.Read(8) - 1;
                Expect(book >= -1 && book < static_cast<std::int64_t>(books_.size()));
            }
        }
        bits_.Read(2);  // multiplier
        const std::int64_t range_bits = bits_.Read(4);
        Expect(range_bits >= 0);
        std::vector<std::int64_t> posts = {0, std::int64_t{1} << range_bits};
        for (std::int64_t i = 0; i < partitions; ++i) {
            const std::int64_t dim =
                class_dims[static_cast<std::size_t>(classes[static_cast<std::size_t>(i)])];
            // At most 63 X values follow the two ends. For example, 60 so far plus a class of 4
            // makes 64 and fails.
            Expect(static_cast<std::int64_t>(posts.size()) - 2 + dim <= 63);
            for (std::int64_t k = 0; k < dim; ++k) {
                const std::int64_t x = bits_.Read(static_cast<int>(range_bits));
                // With range_bits 0 nothing is read, and x is 0, which must be below 1.
                Expect(x >= 0 && x < (std::int64_t{1} << range_bits));
                posts.push_back(x);
            }
        }
        VorbisFloorShape floor;
        // Counted before sorting, including the two ends.
        floor.posts = static_cast<int>(posts.size());
        std::sort(posts.begin(), posts.end());
        // Two equal posts are refused. For example, 0, 128, 64, 64 is refused.
        Expect(std::adjacent_find(posts.begin(), posts.end()) == posts.end());
        return floor;
    }

    // Each partition class has an 8-bit cascade of stages: 3 low bits, plus 5 high bits when
    // flagged. Each set bit takes one stage book. The group book decodes partition classes.
    VorbisResidueShape ReadResidue(int type) {
        VorbisResidueShape residue;
        residue.type = type;
        residue.begin = bits_.Read(24);
        residue.end = bits_.Read(24);
        residue.partition_size = bits_.Read(24) + 1;
        const std::int64_t partitions = bits_.Read(6) + 1;
        const std::int64_t group_book = bits_.Read(8);
        Expect(group_book >= 0);
        std::vector<std::int64_t> cascades;
        std::int64_t stage_books = 0;
        for (std::int64_t i = 0; i < partitions; ++i) {
            std::int64_t cascade = bits_.Read(3);
            const std::int64_t more = bits_.Read(1);
            Expect(more >= 0);
            if (more != 0) {
                const std::int64_t high = bits_.Read(5);
                Expect(high >= 0);
                cascade |= high << 3;
            }
            cascades.push_back(cascade);
            // For example, cascade 0b101 needs two books, for stages 0 and 2.
            stage_books += std::popcount(static_cast<std::uint64_t>(cascade) & 0xFF);
        }
        std::vector<std::int64_t> stages;
        for (std::int64_t i = 0; i < stage_books; ++i) {
            const std::int64_t book = bits_.Read(8);
            Expect(book >= 0);
            stages.push_back(book);
        }
        const Book& group = BookAt(group_book);
        // Each stage book decodes a partition's values as vectors of its dimensions: residue 0
        // divides the partition by them.
        std::size_t next = 0;
        for (const std::int64_t cascade : cascades) {
            for (int stage = 0; stage < 8; ++stage) {
                if ((cascade >> stage & 1) == 0) {
                    continue;
                }
                // Stage books are taken in the order their bits were set, partition by partition.
                // Each stage keeps the largest dimension among its books.
                const Book& book = VectorBook(stages[next++]);
                auto& dims = residue.stage_dims[static_cast<std::size_t>(stage)];
                dims = std::max(dims, book.dim);
                residue.stages = std::max(residue.stages, stage + 1);
            }
        }
        // The group book's entries name one partition class per dimension: libvorbis keeps a
        // map of every pattern, a small allocation each.
        Expect(group.dim >= 1);
        std::int64_t patterns = 1;
        // patterns grows to partitions^dim with a check at each step, so it stays within entries
        // (at most 2^24) and cannot overflow. For example, 4 partitions and dim 3 need at least 64
        // entries.
        for (std::int64_t i = 0; i < group.dim; ++i) {
            patterns *= partitions;
            Expect(patterns <= group.entries);
        }
        Tables().residue_map_values += static_cast<std::uint64_t>(patterns * group.dim);
        Bound(WithBefore(&VorbisTables::residue_map_values), kMaxResidueMapValues,
              kResidueMapsOverBound);
        return residue;
    }

    // Reads one mapping: an optional submap count, optional coupling steps, two reserved bits that
    // must be 0, and, with several submaps, the submap of each channel. Then each submap names its
    // floor and residue, which must already have been read.
    VorbisMappingShape ReadMapping() {
        VorbisMappingShape mapping;
        const int channels = setup_->channels;
        const std::int64_t has_submaps = bits_.Read(1);
        Expect(has_submaps >= 0);
        const std::int64_t submaps = has_submaps != 0 ? bits_.Read(4) + 1 : 1;
        Expect(submaps > 0);
        const std::int64_t coupled = bits_.Read(1);
        Expect(coupled >= 0);
        if (coupled != 0) {
            const std::int64_t steps = bits_.Read(8) + 1;
            Expect(steps > 0);
            mapping.coupling_steps = static_cast<int>(steps);
            // More coupling steps than channels passes the bound.
            Bound(static_cast<std::uint64_t>(steps), static_cast<std::uint64_t>(channels),
                  kCouplingsOverBound);
            for (std::int64_t i = 0; i < steps; ++i) {
                // Each channel number is read in ILog(channels - 1) bits. For one channel no bits
                // are read, so magnitude and angle are both 0 and the step fails.
                const std::int64_t magnitude = bits_.Read(ILog(channels - 1));
                const std::int64_t angle = bits_.Read(ILog(channels - 1));
                Expect(magnitude >= 0 && angle >= 0 && magnitude != angle && magnitude < channels &&
                       angle < channels);
            }
        }
        Expect(bits_.Read(2) == 0);
        mapping.submaps.resize(static_cast<std::size_t>(submaps));
        if (submaps > 1) {
            for (int i = 0; i < channels; ++i) {
                const std::int64_t mux = bits_.Read(4);
                Expect(mux >= 0 && mux < submaps);
                ++mapping.submaps[static_cast<std::size_t>(mux)].channels;
            }
        } else {
            mapping.submaps[0].channels = channels;
        }
        for (auto& submap : mapping.submaps) {
            bits_.Read(8);  // time configuration, unused
            const std::int64_t floor = bits_.Read(8);
            Expect(floor >= 0 && floor < static_cast<std::int64_t>(setup_->floors.size()));
            const std::int64_t residue = bits_.Read(8);
            Expect(residue >= 0 && residue < static_cast<std::int64_t>(setup_->residues.size()));
            submap.floor = static_cast<int>(floor);
            submap.residue = static_cast<int>(residue);
        }
        return mapping;
    }

    BitReader bits_;
    const VorbisTables& before_;
    VorbisSetup* setup_;
    std::vector<Book> books_;
};

// Reads the identification header. The version must be 0, and the three bit rates are skipped.
// Block sizes are 2 to the 4-bit exponents. For example, exponents 8 and 11 give 256 and 2048,
// which must lie in 64..8192, short first. It returns false instead of throwing.
bool ReadIdentification(std::span<const std::uint8_t> packet, VorbisSetup* setup) {
    BitReader bits(packet);
    if (!ReadPacketType(&bits, 1) || bits.Read(32) != 0) {
        return false;
    }
    setup->channels = static_cast<int>(bits.Read(8));
    setup->rate = bits.Read(32);
    for (int i = 0; i < 3; ++i) {
        bits.Read(32);  // bit rates
    }
    const std::int64_t short_bits = bits.Read(4);
    const std::int64_t long_bits = bits.Read(4);
    if (short_bits < 0 || long_bits < 0) {
        return false;
    }
    setup->blocksizes = {1 << short_bits, 1 << long_bits};
    // A channels or rate of -1 from a read past the end fails the ">= 1" checks.
    return setup->rate >= 1 && setup->channels >= 1 && setup->blocksizes[0] >= 64 &&
           setup->blocksizes[1] >= setup->blocksizes[0] && setup->blocksizes[1] <= 8192 &&
           bits.Read(1) == 1;
}

}  // namespace

VorbisTables& VorbisTables::operator+=(const VorbisTables& t) {
    entries += t.entries;
    lookup_values += t.lookup_values;
    residue_map_values += t.residue_map_values;
    comments += t.comments;
    comment_bytes += t.comment_bytes;
    return *this;
}

// Given only the begun part of a comment header too long to join, it picks the bound that was
// passed. Comments win when the count alone passes kMaxComments with the earlier links' count.
// Otherwise, including when the count is not yet there (-1), bytes win. It has no Expect, so it
// never throws.
Decoded CommentHeaderOverBound(std::span<const std::uint8_t> begun, const VorbisTables& before) {
    BitReader bits(begun);
    ReadPacketType(&bits, 3);
    bits.Skip(ReadInt32(&bits), 8);
    const std::int64_t count = ReadInt32(&bits);
    return count < 0 || before.comments + static_cast<std::uint64_t>(count) <= kMaxComments
               ? kCommentBytesOverBound
               : kCommentsOverBound;
}

// Reads the identification header first, because its channels are needed by the mappings. The
// comments and set-up counts go into setup->tables for this link only, with the earlier links
// passed in as `before`. A thrown Stop becomes the result.
Decoded CheckVorbisHeaders(const std::array<std::vector<std::uint8_t>, 3>& headers,
                           const VorbisTables& before, VorbisSetup* setup) {
    *setup = {};
    if (!ReadIdentification(headers[0], setup)) {
        return kNotDecodable;
    }
    try {
        ReadComments(headers[1], before.comments, before.comment_bytes, &setup->tables);
        SetupReader(headers[2], before, setup).Read();
    } catch (const Stop& stop) {
        return stop.why;
    }
    return kLoaded;
}

}  // namespace platform::audio
