// OGG Vorbis set-ups are read by our own code before libvorbis sees them: a set-up that would
// make libvorbis build tables beyond the bounds (codebooks of millions of entries that crash it
// or cost hundreds of megabytes, value and partition tables) is refused before the library is
// opened, set-ups at the bounds and real encoders' files load, and a stream whose decoding work
// passes the budget is refused as soon as it does, whatever its length at the output rate.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "audio/compressed_decode.h"
#include "audio/decode_watch.h"
#include "audio/ogg_pages.h"
#include "audio/vorbis_encode.h"
#include "audio/vorbis_setup.h"
#include "audio/vorbis_writer.h"
#include "platform/audio/output.h"
#include "platform/audio/sound.h"
#include "platform/headless_host.h"

namespace {

using namespace platform;
using namespace platform::audio;
using audio_test::Book;
using audio_test::Books;
using audio_test::DecodeRecord;
using audio_test::VorbisBook;
using audio_test::VorbisResidue;
using audio_test::VorbisSetupShape;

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

// Stereo with `steps` couplings of its two channels in its mapping.
VorbisSetupShape Coupled(int steps) {
    VorbisSetupShape shape;
    shape.channels = 2;
    shape.coupling_steps = steps;
    return shape;
}

// 8 channels at 192 kHz whose floor is a floor 0 of `order` coefficients, read with a book of a
// single entry of 255 dimensions (one bit gives them all).
VorbisSetupShape Floor0Curves(int order) {
    VorbisSetupShape shape;
    shape.channels = 8;
    shape.rate = 192000;
    shape.long_bits = 13;
    shape.books.push_back(Book(1, 1, 255, 1));
    audio_test::VorbisFloor floor;
    floor.type = 0;
    floor.order = order;
    floor.books = {1};
    shape.floors = {floor};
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
        {"as many couplings as channels", Coupled(2), SetupCheck::kOk},
        {"more couplings than channels", Coupled(3), SetupCheck::kTooLarge},
        {"a floor 0 of the highest order", Floor0Curves(255), SetupCheck::kOk},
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
    struct Layout {
        int channels;
        int rate;
    };
    const std::vector<Layout> layouts = {{1, 8000}, {1, 22050}, {2, 44100}, {6, 48000}};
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
            ASSERT_EQ(CheckVorbisHeaders(Headers(file), &setup), SetupCheck::kOk) << name;
            EXPECT_EQ(setup.channels, l.channels) << name;
            EXPECT_EQ(setup.rate, l.rate) << name;
            EXPECT_GT(setup.books, 0) << name;
            EXPECT_EQ(WorkPerFrame(setup), static_cast<std::uint64_t>(l.channels)) << name;
            EXPECT_LE(setup.coupling_steps, l.channels) << name;
            most.largest_book = std::max(most.largest_book, setup.largest_book);
            most.entries = std::max(most.entries, setup.entries);
            most.lookup_values = std::max(most.lookup_values, setup.lookup_values);
            most.residue_map_values = std::max(most.residue_map_values, setup.residue_map_values);
        }
    }
    // every bound at least eight times what real encoders write
    EXPECT_LE(std::uint64_t{most.largest_book} * 8, kMaxBookEntries);
    EXPECT_LE(most.entries * 8, kMaxStreamEntries);
    EXPECT_LE(most.lookup_values * 8, kMaxLookupValues);
    EXPECT_LE(most.residue_map_values * 8, kMaxResidueMapValues);
}

class VorbisDecode : public ::testing::Test {
  protected:
    void SetUp() override {
        SetCurrentHost(&host_);
        SelectBackend(Backend::kSilent);
    }
    void TearDown() override {
        CloseOutput();
        SetCurrentHost(nullptr);
    }
    HeadlessHost host_;
};

TEST_F(VorbisDecode, SetUpsPastTheBoundsAreRefusedBeforeTheLibraryIsOpened) {
    for (const SetupCase& c : SetupCases()) {
        const std::vector<std::uint8_t> file = audio_test::VorbisStream(c.shape, 40);
        SoundPtr sound;
        DecodeRecord watch;
        const LoadStatus status = DecodeOggVorbis(file, &sound, &watch).status;
        if (c.expected == SetupCheck::kOk) {
            // 39 long blocks after the first, half a block each
            const std::uint64_t frames = 39u * (1u << c.shape.long_bits) / 2;
            ASSERT_EQ(status, LoadStatus::kOk) << c.name;
            EXPECT_TRUE(watch.opened) << c.name;
            EXPECT_EQ(watch.frames, frames) << c.name;
            ASSERT_NE(sound, nullptr) << c.name;
            EXPECT_NEAR(sound->Seconds(), static_cast<double>(frames) / c.shape.rate, 0.001)
                << c.name;
        } else {
            EXPECT_EQ(status, c.expected == SetupCheck::kTooLarge ? LoadStatus::kTooLarge
                                                                  : LoadStatus::kUndecodable)
                << c.name;
            EXPECT_FALSE(watch.opened) << c.name;
            EXPECT_EQ(sound, nullptr) << c.name;
        }
    }
}

// 20,000 silent long blocks of 8 channels at 192 kHz: 426 s, under the ten minutes, in 62 KB,
// and eleven times the decoding work of ten minutes of 48 kHz stereo.
std::vector<std::uint8_t> EightChannelsAt192kHz(int packets) {
    VorbisSetupShape shape;
    shape.channels = 8;
    shape.rate = 192000;
    shape.long_bits = 13;
    return audio_test::VorbisStream(shape, packets);
}

TEST_F(VorbisDecode, WorkPastTheBudgetIsRefusedAsSoonAsItPassesIt) {
    const std::vector<std::uint8_t> file = EightChannelsAt192kHz(20000);
    EXPECT_LT(file.size(), 64u * 1024);
    SoundPtr sound;
    DecodeRecord watch;
    EXPECT_EQ(DecodeOggVorbis(file, &sound, &watch), LoadStatus::kTooLarge);
    EXPECT_EQ(sound, nullptr);
    EXPECT_TRUE(watch.opened);
    EXPECT_GT(watch.work, kMaxDecodeWork);
    EXPECT_LT(watch.work, kMaxDecodeWork * 101 / 100);
}

TEST_F(VorbisDecode, WorkWithinTheBudgetLoads) {
    // 1700 packets: 6.96 million frames of 8 channels, 97 % of the budget
    const std::vector<std::uint8_t> file = EightChannelsAt192kHz(1700);
    SoundPtr sound;
    DecodeRecord watch;
    ASSERT_EQ(DecodeOggVorbis(file, &sound, &watch), LoadStatus::kOk);
    EXPECT_EQ(watch.frames, 1699u * 4096);
    EXPECT_LT(watch.work, kMaxDecodeWork);
    ASSERT_NE(sound, nullptr);
    EXPECT_NEAR(sound->Seconds(), 1699 * 4096 / 192000.0, 0.001);
}

TEST_F(VorbisDecode, Floor0CurvesCountAsWorkInProportionToTheirOrder) {
    struct Case {
        int order;
        std::uint64_t work_per_frame;
    };
    for (const Case& c : {Case{1, 8}, Case{32, 8}, Case{33, 16}, Case{64, 16}, Case{255, 64}}) {
        // 100 long blocks whose floor curves are worked out on every channel
        SoundPtr sound;
        DecodeRecord watch;
        ASSERT_EQ(DecodeOggVorbis(audio_test::VorbisStream(Floor0Curves(c.order), 100, 1, 60, true),
                                  &sound, &watch),
                  LoadStatus::kOk)
            << c.order;
        EXPECT_EQ(watch.frames, 99u * 4096) << c.order;
        EXPECT_EQ(watch.work, watch.frames * c.work_per_frame) << c.order;
    }
    // 2000 blocks: 65 million frames of 8 channels, counted 8 times over, are refused when the
    // count passes the budget, after an eighth of them
    SoundPtr sound;
    DecodeRecord watch;
    EXPECT_EQ(DecodeOggVorbis(audio_test::VorbisStream(Floor0Curves(255), 2000, 1, 60, true),
                              &sound, &watch),
              LoadStatus::kTooLarge);
    EXPECT_EQ(sound, nullptr);
    EXPECT_GT(watch.work, kMaxDecodeWork);
    EXPECT_LT(watch.work, kMaxDecodeWork * 101 / 100);
}

// Only the first Vorbis stream of a file is read: a second one chained after it, whatever its
// set-up, is not decoded.
TEST_F(VorbisDecode, OnlyTheFirstLogicalStreamIsRead) {
    std::vector<std::uint8_t> file = audio_test::VorbisStream(VorbisSetupShape{}, 40);
    const std::vector<std::uint8_t> crash = audio_test::VorbisStream(Books(1, 22), 40);
    file.insert(file.end(), crash.begin(), crash.end());
    SoundPtr sound;
    DecodeRecord watch;
    ASSERT_EQ(DecodeOggVorbis(file, &sound, &watch), LoadStatus::kOk);
    EXPECT_EQ(watch.frames, 39u * 1024);
}

}  // namespace
