// OGG Vorbis set-ups read by our own code: a set-up that would make libvorbis build tables
// beyond the bounds (codebooks of millions of entries that crash it or cost hundreds of
// megabytes, value and partition tables) is refused, set-ups at the bounds and real encoders'
// pass.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "audio/ogg_pages.h"
#include "audio/vorbis_encode.h"
#include "audio/vorbis_setup.h"
#include "audio/vorbis_writer.h"

namespace {

using namespace platform;
using namespace platform::audio;
using audio_test::VorbisBook;
using audio_test::VorbisResidue;
using audio_test::VorbisSetupShape;

VorbisBook Book(std::uint32_t entries, int length, std::uint32_t dim = 1, int maptype = 0) {
    VorbisBook book;
    book.entries = entries;
    book.length = length;
    book.dim = dim;
    book.maptype = maptype;
    return book;
}

// `count` books of 2^length entries, every codeword `length` bits: a complete code declared in
// a dozen bytes each.
VorbisSetupShape Books(int count, int length) {
    VorbisSetupShape shape;
    shape.books.assign(static_cast<std::size_t>(count), Book(1u << length, length));
    return shape;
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

// A book of 65,536 entries with a value lookup of `dim` dimensions (book 1).
VorbisSetupShape LookupValues(std::uint32_t dim) {
    VorbisSetupShape shape;
    shape.books.push_back(Book(65536, 16, dim, 1));
    return shape;
}

// The three headers of a stream as our reader finds them.
std::array<std::vector<std::uint8_t>, 3> Headers(const std::vector<std::uint8_t>& file) {
    VorbisPages pages;
    EXPECT_TRUE(FindVorbisPages(file, &pages));
    return pages.headers;
}

struct SetupCase {
    const char* name;
    VorbisSetupShape shape;
    SetupCheck expected;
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
    return {
        // the shapes found in the field
        {"one book of 2^22 entries (a crash)", Books(1, 22), SetupCheck::kTooLarge, 200},
        {"64 books of 2^19 entries", Books(64, 19), SetupCheck::kTooLarge, 1000},
        {"256 books of 2^17 entries", Books(256, 17), SetupCheck::kTooLarge, 3200},
        // each bound, and one past it
        {"one book at the bound", Books(1, 16), SetupCheck::kOk},
        {"one book an entry past the bound, listed", listed, SetupCheck::kTooLarge},
        {"a sparse book at the bound", sparse, SetupCheck::kOk},
        {"books at the stream's bound", at_stream_bound, SetupCheck::kOk},
        {"books an entry past the stream's bound", past_stream_bound, SetupCheck::kTooLarge},
        {"lookup values at the bound", LookupValues(16), SetupCheck::kOk},
        {"lookup values past the bound", LookupValues(17), SetupCheck::kTooLarge},
        {"partition maps at the bound", PartitionMaps(32), SetupCheck::kOk},
        {"partition maps past the bound", PartitionMaps(33), SetupCheck::kTooLarge},
        // libvorbis would look for this book's lattice forever when decoding starts
        {"lattice book of no dimension", dimensionless_lattice, SetupCheck::kUndecodable},
    };
}

TEST(VorbisSetup, EachShapeAndBoundGivesItsVerdict) {
    for (const SetupCase& c : SetupCases()) {
        const std::vector<std::uint8_t> file = audio_test::VorbisStream(c.shape, 2);
        if (c.max_bytes != 0) {
            EXPECT_LE(file.size(), c.max_bytes) << c.name;
        }
        VorbisSetup setup;
        EXPECT_EQ(CheckVorbisHeaders(Headers(file), &setup), c.expected) << c.name;
    }
}

TEST(VorbisSetup, DamagedHeadersAreUndecodable) {
    const VorbisSetupShape shape;
    const std::array<std::vector<std::uint8_t>, 3> good = {audio_test::IdentificationHeader(shape),
                                                           audio_test::CommentHeader(),
                                                           audio_test::SetupHeader(shape)};
    VorbisSetup setup;
    ASSERT_EQ(CheckVorbisHeaders(good, &setup), SetupCheck::kOk);
    EXPECT_EQ(setup.channels, 1);
    EXPECT_EQ(setup.rate, 8000);
    EXPECT_EQ(setup.entries, 2u);
    struct Damage {
        const char* name;
        std::size_t packet;
        std::size_t byte;  // flipped (all bits), or the packet cut there
        bool cut;
    };
    const std::vector<Damage> damages = {
        {"identification type", 0, 0, false},
        {"identification cut", 0, 20, true},
        {"comment magic", 1, 3, false},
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
        EXPECT_EQ(CheckVorbisHeaders(headers, &setup), SetupCheck::kUndecodable) << d.name;
    }
}

TEST(VorbisSetup, RealEncodersSetUpsAreWellWithinTheBounds) {
    struct Encoding {
        int channels;
        int rate;
        float quality;
    };
    const std::vector<Encoding> encodings = {
        {1, 8000, -0.1f}, {1, 22050, 0.0f}, {2, 44100, 0.4f},
        {2, 44100, 1.0f}, {2, 48000, 0.9f}, {6, 48000, 0.5f},
    };
    for (const Encoding& e : encodings) {
        const std::string name = std::to_string(e.channels) + " channels at " +
                                 std::to_string(e.rate) + " Hz, quality " +
                                 std::to_string(e.quality);
        const std::vector<std::uint8_t> file =
            audio_test::EncodeVorbisTone(e.channels, e.rate, 0.2, e.quality);
        ASSERT_FALSE(file.empty()) << name;
        VorbisSetup setup;
        ASSERT_EQ(CheckVorbisHeaders(Headers(file), &setup), SetupCheck::kOk) << name;
        EXPECT_EQ(setup.channels, e.channels) << name;
        EXPECT_EQ(setup.rate, e.rate) << name;
        EXPECT_GT(setup.books, 0) << name;
        EXPECT_LT(setup.entries * 4, kMaxStreamEntries) << name;
        EXPECT_LT(setup.lookup_values * 4, kMaxLookupValues) << name;
        EXPECT_LT(setup.residue_map_values * 4, kMaxResidueMapValues) << name;
    }
}

}  // namespace
