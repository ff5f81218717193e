#pragma once
// The three Vorbis header packets read by our own code before libvorbis sees them, bit for bit
// as libvorbis 1.3.7 reads them, for what they make it allocate and what its decoder divides by
// or loops on: the comments (one allocation each), the codebooks' lookup tables (built for every
// declared entry when decoding starts, partly on the stack), their value tables, the residues'
// partition maps, and the floors, residues, mappings and modes the work of each audio packet
// follows from (vorbis_work.h). A stream that asks for more than the bounds below is refused
// before the library is opened; the links of a chained stream count together.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "audio/decoded.h"

namespace platform::audio {

// Entries of one codebook, and of all the codebooks of a stream. Real encoders write at most
// 6,561 and 19,413.
inline constexpr std::uint32_t kMaxBookEntries = 65536;
inline constexpr std::uint64_t kMaxStreamEntries = 262144;
// Values libvorbis keeps for the books with a value lookup, all books together: the values
// stored in the set-up (the lattice's for lookup type 1, entries × dimensions for type 2, used
// or not), and the table of used entries × dimensions built when decoding starts. Real encoders
// write 86,099 at most.
inline constexpr std::uint64_t kMaxLookupValues = 1u << 20;
// Values of the residues' partition maps (partition patterns × the group book's dimensions), all
// residues together. Real encoders write 400 at most.
inline constexpr std::uint64_t kMaxResidueMapValues = 1u << 16;
// Comments, and their bytes with the vendor's: an encoder writes its vendor and the few it is
// given, tags hold tens of comments, cover art one large one.
inline constexpr std::uint64_t kMaxComments = 4096;
inline constexpr std::uint64_t kMaxCommentBytes = 4u << 20;
// Every block undoes each coupling of its mapping over the whole block: a mapping may couple no
// more pairs than the stream has channels (real encoders couple up to 4 pairs in 6 channels).

// What the decoder of one block does, as the set-up describes it.
struct VorbisFloorShape {
    int type = 1;
    // floor 0: the curve's order, the rate its bark scale is drawn for, and the scale's size
    int order = 0;
    std::int64_t rate = 0;
    std::int64_t bark_map = 0;
    // floor 1: its posts, the two ends included
    int posts = 2;
};

struct VorbisResidueShape {
    int type = 0;
    std::int64_t begin = 0;
    std::int64_t end = 0;
    std::int64_t partition_size = 1;
    int stages = 0;  // passes over the partitions: the highest cascade bit of any class
    // each pass: the most dimensions of a book any class reads in it (0: no class reads)
    std::array<std::int64_t, 8> stage_dims{};
};

struct VorbisMappingShape {
    int coupling_steps = 0;
    // each submap: its floor, its residue, and the channels it decodes
    struct Submap {
        int floor = 0;
        int residue = 0;
        int channels = 0;
    };
    std::vector<Submap> submaps;
};

struct VorbisModeShape {
    bool long_block = false;
    int mapping = 0;
};

// What a set-up makes libvorbis allocate; the links of a chain add theirs together.
struct VorbisTables {
    std::uint64_t entries = 0;
    std::uint64_t lookup_values = 0;
    std::uint64_t residue_map_values = 0;
    std::uint64_t comments = 0;
    std::uint64_t comment_bytes = 0;

    VorbisTables& operator+=(const VorbisTables& t);
};

struct VorbisSetup {
    int channels = 0;
    std::int64_t rate = 0;
    std::array<int, 2> blocksizes = {0, 0};
    int books = 0;
    std::uint32_t largest_book = 0;  // entries
    VorbisTables tables;             // this link's
    std::vector<VorbisFloorShape> floors;
    std::vector<VorbisResidueShape> residues;
    std::vector<VorbisMappingShape> mappings;
    std::vector<VorbisModeShape> modes;
};

// The most a comment header may hold within the comment bounds: its type and "vorbis", the
// vendor's length, the count, each comment's length, and the framing bit with the bytes.
inline constexpr std::uint64_t kMaxCommentHeader =
    7 + 4 + 4 + 4 * kMaxComments + kMaxCommentBytes + 1;

// A comment header longer than kMaxCommentHeader, of which `begun` is the start: which of the
// comment bounds it passes.
Decoded CommentHeaderOverBound(std::span<const std::uint8_t> begun, const VorbisTables& before);

// headers: the identification, comment and set-up packets; `before`: what the links before
// this one made the library build. Loaded when the headers pass; not decodable when libvorbis
// would refuse them, or would loop forever or divide by zero on them; too large, with the bound's
// words, past a bound above. The setup is filled as far as it was read.
Decoded CheckVorbisHeaders(const std::array<std::vector<std::uint8_t>, 3>& headers,
                           const VorbisTables& before, VorbisSetup* setup);

}  // namespace platform::audio
