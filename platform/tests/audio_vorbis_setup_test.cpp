// OGG Vorbis headers are read by our own code before libvorbis sees them: a set-up that would
// make libvorbis build tables beyond the bounds (codebooks of millions of entries that crash it or
// cost hundreds of megabytes, stored and decoding values, partition tables), divide by zero or
// loop forever, and a comment header of more comments or bytes than the bounds, are refused before
// the library is opened, each with the words of the rule it breaks; set-ups at the bounds and real
// encoders' files load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/compressed_decode.h"
#include "audio/decode_watch.h"
#include "audio/ogg_pages.h"
#include "audio/silent_output.h"
#include "audio/vorbis_encode.h"
#include "audio/vorbis_setup.h"
#include "audio/vorbis_shapes.h"
#include "audio/vorbis_writer.h"
#include "platform/audio/output.h"
#include "platform/audio/sound.h"
#include "platform/headless_host.h"

namespace {

using namespace platform;
using namespace platform::audio;
using audio_test::Activity;
using audio_test::Book;
using audio_test::Books;
using audio_test::DecodeRecord;
using audio_test::StageBook;
using audio_test::UnusedValues;
using audio_test::VorbisBook;
using audio_test::VorbisResidue;
using audio_test::VorbisSetupShape;

VorbisSetupShape Comments(std::uint32_t count, std::uint32_t bytes) {
    return audio_test::WithComments(VorbisSetupShape{}, count, bytes);
}

// Residues whose group book (book 1: 2^8 entries of 8 dimensions) makes 2^8 partition patterns
// each.
VorbisSetupShape PartitionMaps(int residues) {
    VorbisSetupShape shape;
    shape.books.push_back(Book(256, 8, 8));
    VorbisResidue residue;
    residue.partitions = 2;
    residue.group_book = 1;
    shape.residues.assign(static_cast<std::size_t>(residues), residue);
    return shape;
}

// Book 1 of lookup type 1, every one of its 2^16 entries used, of 15 dimensions: 2 lattice values
// stored and 2^16 × 15 in the decoding table; and book 2 of type 2, `unused` values stored.
VorbisSetupShape LookupValues(std::uint32_t unused) {
    VorbisSetupShape shape;
    shape.books.push_back(Book(65536, 16, 15, 1));
    shape.books.push_back(UnusedValues(1, unused));
    return shape;
}

// Stereo with `steps` couplings of its two channels in its mapping.
VorbisSetupShape Coupled(int steps) {
    VorbisSetupShape shape;
    shape.channels = 2;
    shape.coupling_steps = steps;
    return shape;
}

// 8 channels at 192 kHz whose floor is a floor 0 of `order` coefficients.
VorbisSetupShape Floor0Curves(int order) {
    return audio_test::WithFloor0(audio_test::EightChannels(), order, 64);
}

// The vendor's 4 bytes ("test") and one comment.
constexpr std::uint32_t kOneComment = static_cast<std::uint32_t>(kMaxCommentBytes) - 4;

// The three headers of a stream as they stand in its pages.
std::array<std::vector<std::uint8_t>, 3> Headers(const std::vector<std::uint8_t>& file) {
    std::array<std::vector<std::uint8_t>, 3> headers;
    std::vector<std::vector<std::uint8_t>> packets;
    OggPageSearch search(file);
    OggPacketJoiner joiner;
    OggPage page;
    for (std::size_t at = 0; packets.size() < 3 && search.Next(&at, &page);) {
        joiner.Add(page, &packets);
    }
    EXPECT_GE(packets.size(), 3u);
    for (std::size_t i = 0; i < 3 && i < packets.size(); ++i) {
        headers[i] = packets[i];
    }
    return headers;
}

struct SetupCase {
    const char* name;
    VorbisSetupShape shape;
    Decoded expected;
    std::size_t max_bytes = 0;  // the file's size at most, when the shape is a small one
};

std::vector<SetupCase> SetupCases() {
    // every other entry used: 2^15 codewords of 15 bits
    VorbisSetupShape sparse = Books(1, 15);
    sparse.books[0].entries = 65536;
    sparse.books[0].lengths = VorbisBook::Lengths::kSparse;
    VorbisSetupShape listed = Books(1, 16);
    listed.books[0].lengths = VorbisBook::Lengths::kListed;
    listed.books[0].entries = 65537;
    VorbisSetupShape dimensionless_lattice;
    dimensionless_lattice.books.push_back(Book(2, 1, 0, 1));
    VorbisSetupShape at_stream_bound = Books(4, 16);
    VorbisSetupShape past_stream_bound = Books(4, 16);
    past_stream_bound.books.push_back(Book(1, 1));
    VorbisSetupShape unused_at_bound;
    unused_at_bound.books.push_back(UnusedValues(32, 32768));
    VorbisSetupShape unused_past_bound;
    unused_past_bound.books.push_back(UnusedValues(17, 61681));
    // the shape found in the field: 255 unused entries of 65,535 dimensions (16.7 million values)
    VorbisSetupShape unused_wide;
    unused_wide.books.push_back(UnusedValues(255, 65535));
    VorbisSetupShape floor0_dimensionless = Floor0Curves(8);
    floor0_dimensionless.books[1].dim = 0;
    return {
        // the shapes found in the field
        {"one book of 2^22 entries (a crash)", Books(1, 22), kBookOverBound, 200},
        {"64 books of 2^19 entries", Books(64, 19), kBookOverBound, 1000},
        {"256 books of 2^17 entries", Books(256, 17), kBookOverBound, 3200},
        {"residue 0 whose stage book has no dimension (a crash)", StageBook(0, 0), kNotDecodable,
         450},
        {"a book of 255 unused entries of 65535 dimensions", unused_wide, kLookupsOverBound},
        {"65536 empty comments", Comments(65536, 0), kCommentsOverBound},
        // each bound, and one past it
        {"one book at the bound", Books(1, 16), kLoaded},
        {"one book an entry past the bound, listed", listed, kBookOverBound},
        {"a sparse book at the bound", sparse, kLoaded},
        {"books at the stream's bound", at_stream_bound, kLoaded},
        {"books an entry past the stream's bound", past_stream_bound, kBooksOverBound},
        {"lookup values at the bound", LookupValues(65534), kLoaded},
        {"lookup values a value past the bound", LookupValues(65535), kLookupsOverBound},
        {"unused lookup values at the bound", unused_at_bound, kLoaded},
        {"unused lookup values a value past the bound", unused_past_bound, kLookupsOverBound},
        {"partition maps at the bound", PartitionMaps(32), kLoaded},
        {"partition maps past the bound", PartitionMaps(33), kResidueMapsOverBound},
        {"as many couplings as channels", Coupled(2), kLoaded},
        {"more couplings than channels", Coupled(3), kCouplingsOverBound},
        {"comments at the bound", Comments(kMaxComments, 0), kLoaded},
        {"a comment past the bound", Comments(kMaxComments + 1, 0), kCommentsOverBound},
        {"comment bytes at the bound", Comments(1, kOneComment), kLoaded},
        {"comment bytes a byte past the bound", Comments(1, kOneComment + 1),
         kCommentBytesOverBound},
        {"a floor 0 of the highest order", Floor0Curves(255), kLoaded},
        // libvorbis would divide by a stage book's dimensions, or look for this book's lattice
        // forever, or fill no value with each entry it reads
        {"residue 1 whose stage book has no dimension", StageBook(1, 0), kNotDecodable},
        {"residue 2 whose stage book has no dimension", StageBook(2, 0), kNotDecodable},
        {"residues of stage books of one dimension", StageBook(0, 1), kLoaded},
        {"lattice book of no dimension", dimensionless_lattice, kNotDecodable},
        {"floor 0 book of no dimension", floor0_dimensionless, kNotDecodable},
    };
}

void ExpectVerdict(const Decoded& got, const Decoded& expected, const char* name) {
    EXPECT_EQ(got.status, expected.status) << name;
    EXPECT_EQ(got.why, expected.why) << name;
}

TEST(VorbisSetup, EachShapeAndBoundGivesItsVerdict) {
    for (const SetupCase& c : SetupCases()) {
        const std::vector<std::uint8_t> file = audio_test::VorbisStream(c.shape, 2);
        if (c.max_bytes != 0) {
            EXPECT_LE(file.size(), c.max_bytes) << c.name;
        }
        VorbisSetup setup;
        ExpectVerdict(CheckVorbisHeaders(Headers(file), VorbisTables{}, &setup), c.expected,
                      c.name);
    }
}

TEST(VorbisSetup, TheTablesOfLinksBeforeCountTowardTheBounds) {
    struct Case {
        const char* name;
        VorbisTables before;
        VorbisSetupShape shape;
        Decoded expected;
    };
    VorbisTables entries;
    entries.entries = kMaxStreamEntries - 65536;
    VorbisTables lookups;
    lookups.lookup_values = kMaxLookupValues - 65536 * 16;
    VorbisTables maps;
    maps.residue_map_values = kMaxResidueMapValues - 2048;
    VorbisTables comments;
    comments.comments = kMaxComments - 10;
    VorbisTables bytes;
    bytes.comment_bytes = kMaxCommentBytes - 104;
    VorbisSetupShape lookup;  // 2 lattice values and 2^16 × 16 decoding values
    lookup.books.push_back(Book(65536, 16, 16, 1));
    const std::vector<Case> cases = {
        {"entries up to the bound", entries, Books(1, 16), kLoaded},
        {"entries past the bound", entries, Books(2, 16), kBooksOverBound},
        {"lookup values past the bound", lookups, lookup, kLookupsOverBound},
        {"partition maps up to the bound", maps, PartitionMaps(1), kLoaded},
        {"partition maps past the bound", maps, PartitionMaps(2), kResidueMapsOverBound},
        {"comments up to the bound", comments, Comments(10, 0), kLoaded},
        {"comments past the bound", comments, Comments(11, 0), kCommentsOverBound},
        {"comment bytes up to the bound", bytes, Comments(10, 10), kLoaded},
        {"comment bytes past the bound", bytes, Comments(10, 11), kCommentBytesOverBound},
    };
    for (const Case& c : cases) {
        VorbisSetup setup;
        ExpectVerdict(
            CheckVorbisHeaders(Headers(audio_test::VorbisStream(c.shape, 2)), c.before, &setup),
            c.expected, c.name);
    }
}

TEST(VorbisSetup, TheSetUpIsDescribedAsTheDecoderWillFollowIt) {
    VorbisSetupShape shape = StageBook(2, 4);
    shape.channels = 6;
    shape.coupling_steps = 2;
    shape.residues[0].partition_size = 64;
    shape.comments = 3;
    shape.comment_bytes = 5;
    VorbisSetup setup;
    ASSERT_EQ(
        CheckVorbisHeaders(Headers(audio_test::VorbisStream(shape, 2)), VorbisTables{}, &setup),
        LoadStatus::kOk);
    EXPECT_EQ(setup.channels, 6);
    EXPECT_EQ(setup.blocksizes, (std::array<int, 2>{256, 2048}));
    EXPECT_EQ(setup.tables.entries, 4u);
    EXPECT_EQ(setup.tables.lookup_values, 1u + 1 + 4 + 4);  // each book's stored and used values
    EXPECT_EQ(setup.tables.comments, 3u);
    EXPECT_EQ(setup.tables.comment_bytes, 4u + 3 * 5);
    ASSERT_EQ(setup.residues.size(), 1u);
    EXPECT_EQ(setup.residues[0].type, 2);
    EXPECT_EQ(setup.residues[0].end, 1024);
    EXPECT_EQ(setup.residues[0].partition_size, 64);
    EXPECT_EQ(setup.residues[0].stages, 1);
    EXPECT_EQ(setup.residues[0].stage_dims[0], 4);
    ASSERT_EQ(setup.mappings.size(), 1u);
    EXPECT_EQ(setup.mappings[0].coupling_steps, 2);
    ASSERT_EQ(setup.mappings[0].submaps.size(), 1u);
    EXPECT_EQ(setup.mappings[0].submaps[0].channels, 6);
    ASSERT_EQ(setup.modes.size(), 2u);
    EXPECT_FALSE(setup.modes[0].long_block);
    EXPECT_TRUE(setup.modes[1].long_block);
}

TEST(VorbisSetup, DamagedHeadersAreUndecodable) {
    const VorbisSetupShape shape;
    const std::array<std::vector<std::uint8_t>, 3> good = {audio_test::IdentificationHeader(shape),
                                                           audio_test::CommentHeader(2, 3),
                                                           audio_test::SetupHeader(shape)};
    VorbisSetup setup;
    ASSERT_EQ(CheckVorbisHeaders(good, VorbisTables{}, &setup), LoadStatus::kOk);
    EXPECT_EQ(setup.channels, 1);
    EXPECT_EQ(setup.rate, 8000);
    EXPECT_EQ(setup.tables.entries, 2u);
    struct Damage {
        const char* name;
        std::size_t packet;
        std::size_t byte;  // flipped (all bits), or the packet cut there
        bool cut;
    };
    // the comment header: type and "vorbis" (7), the vendor's length (4) and "test", the count
    // at 15, the first comment's length at 19
    const std::vector<Damage> damages = {
        {"identification type", 0, 0, false},
        {"identification cut", 0, 20, true},
        {"comment magic", 1, 3, false},
        {"vendor longer than the packet", 1, 10, false},
        {"more comments than the packet holds", 1, 17, false},
        {"a comment longer than the packet", 1, 21, false},
        {"comment cut before its framing bit", 1, good[1].size() - 1, true},
        {"set-up magic", 2, 6, false},
        {"codebook sync pattern", 2, 8, false},
        {"set-up cut in its first book", 2, 12, true},
        {"set-up cut before its end", 2, good[2].size() - 1, true},
    };
    for (const Damage& d : damages) {
        auto headers = good;
        std::vector<std::uint8_t>& packet = headers[d.packet];
        if (d.cut) {
            packet.resize(d.byte);
        } else {
            packet[d.byte] ^= 0xFF;
        }
        ExpectVerdict(CheckVorbisHeaders(headers, VorbisTables{}, &setup), kNotDecodable, d.name);
    }
}

TEST(VorbisSetup, RealEncodersSetUpsAreWellWithinTheBounds) {
    struct Layout {
        int channels;
        int rate;
    };
    const std::vector<Layout> layouts = {{1, 8000},  {1, 22050}, {2, 44100},
                                         {6, 48000}, {8, 48000}, {2, 192000}};
    VorbisSetup most;
    for (const Layout& l : layouts) {
        for (int q = -1; q <= 10; ++q) {
            const std::string name = std::to_string(l.channels) + " channels at " +
                                     std::to_string(l.rate) + " Hz, quality " + std::to_string(q);
            const std::vector<std::uint8_t> file = audio_test::EncodeVorbisTone(
                l.channels, l.rate, 0.1, static_cast<float>(q) / 10.0f);
            if (file.empty()) {
                continue;  // a quality the encoder has no set-up for at this rate
            }
            VorbisSetup setup;
            ASSERT_EQ(CheckVorbisHeaders(Headers(file), VorbisTables{}, &setup), LoadStatus::kOk)
                << name;
            EXPECT_EQ(setup.channels, l.channels) << name;
            EXPECT_EQ(setup.rate, l.rate) << name;
            EXPECT_GT(setup.books, 0) << name;
            for (const VorbisMappingShape& mapping : setup.mappings) {
                EXPECT_LE(mapping.coupling_steps, l.channels) << name;
            }
            most.largest_book = std::max(most.largest_book, setup.largest_book);
            most.tables.entries = std::max(most.tables.entries, setup.tables.entries);
            most.tables.lookup_values =
                std::max(most.tables.lookup_values, setup.tables.lookup_values);
            most.tables.residue_map_values =
                std::max(most.tables.residue_map_values, setup.tables.residue_map_values);
        }
    }
    // every bound at least eight times what real encoders write
    EXPECT_LE(std::uint64_t{most.largest_book} * 8, kMaxBookEntries);
    EXPECT_LE(most.tables.entries * 8, kMaxStreamEntries);
    EXPECT_LE(most.tables.lookup_values * 8, kMaxLookupValues);
    EXPECT_LE(most.tables.residue_map_values * 8, kMaxResidueMapValues);
}

class VorbisDecode : public audio_test::SilentOutput {};

TEST_F(VorbisDecode, SetUpsPastTheBoundsAreRefusedBeforeTheLibraryIsOpened) {
    for (const SetupCase& c : SetupCases()) {
        // packets that read their floors and residues, so that a set-up the library would
        // divide by zero on is decoded with, were it let through
        const std::vector<std::uint8_t> file =
            audio_test::VorbisStream(c.shape, 40, 1, 250, Activity::kSound);
        SoundPtr sound;
        DecodeRecord watch;
        const Decoded decoded = DecodeOggVorbis(file, &sound, &watch);
        if (c.expected.ok()) {
            // 39 long blocks after the first, half a block each
            const std::uint64_t frames = 39u * (1u << c.shape.long_bits) / 2;
            ASSERT_EQ(decoded, LoadStatus::kOk) << c.name;
            EXPECT_TRUE(watch.opened) << c.name;
            EXPECT_EQ(watch.frames, frames) << c.name;
            ASSERT_NE(sound, nullptr) << c.name;
            EXPECT_NEAR(sound->Seconds(), static_cast<double>(frames) / c.shape.rate, 0.001)
                << c.name;
        } else {
            ExpectVerdict(decoded, c.expected, c.name);
            EXPECT_FALSE(watch.opened) << c.name;
            EXPECT_EQ(sound, nullptr) << c.name;
        }
    }
}

}  // namespace
