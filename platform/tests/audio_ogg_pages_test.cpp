// The Ogg page search finds pages as libogg finds them, at a cost bounded by the file's size: a
// file of pages is checksummed once, and a file of "OggS" candidates with wrong checksums (each
// declaring a page of tens of kilobytes, which a search moving one byte on would checksum again
// and again) costs no more than twice the file and one page before the search ends. Packets are
// joined across pages as libogg joins them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "audio/compressed_decode.h"
#include "audio/decode_watch.h"
#include "audio/ogg_pages.h"
#include "audio/ogg_writer.h"
#include "audio/vorbis_shapes.h"
#include "audio/vorbis_writer.h"

namespace {

using namespace platform::audio;
using audio_test::Candidates;

std::vector<OggPage> AllPages(OggPageSearch* search) {
    std::vector<OggPage> pages;
    OggPage page;
    for (std::size_t at = 0; search->Next(&at, &page);) {
        pages.push_back(page);
    }
    return pages;
}

TEST(OggPageSearch, CandidatesWithWrongChecksumsCostAtMostTwiceTheFile) {
    const std::vector<std::uint8_t> file = Candidates(1 << 20);
    // what checksumming every candidate's page would cost
    std::uint64_t declared = 0;
    for (std::size_t at = 0; at + 27 <= file.size(); at += 27) {
        std::size_t size = 27 + 255;
        for (std::size_t i = 0; i < 255 && at + 27 + i < file.size(); ++i) {
            size += file[at + 27 + i];
        }
        declared += at + size <= file.size() ? size : 0;
    }
    ASSERT_GT(declared, std::uint64_t{1000} << 20);
    OggPageSearch search(file);
    EXPECT_TRUE(AllPages(&search).empty());
    EXPECT_TRUE(search.Spent());
    EXPECT_LE(search.Checksummed(), 2 * file.size() + kMaxOggPageBytes);

    platform::audio::SoundPtr sound;
    audio_test::DecodeRecord watch;
    EXPECT_EQ(DecodeOggVorbis(file, &sound, &watch), platform::audio::LoadStatus::kUndecodable);
    EXPECT_FALSE(watch.opened);
}

TEST(OggPageSearch, AStreamsPagesAreEachChecksummedOnce) {
    audio_test::VorbisSetupShape shape;
    const std::vector<std::uint8_t> file = audio_test::VorbisStream(shape, 1000, 1, 100);
    OggPageSearch search(file);
    const std::vector<OggPage> pages = AllPages(&search);
    EXPECT_EQ(pages.size(), 2u + 10);  // the headers' two pages, and ten of audio
    EXPECT_EQ(search.Checksummed(), file.size());
    EXPECT_TRUE(pages.front().first);
    EXPECT_TRUE(pages.back().last);
    EXPECT_EQ(pages.back().granule, 999 * 1024);
}

TEST(OggPageSearch, BytesBetweenPagesAreSkippedAsLiboggSkipsThem) {
    audio_test::VorbisSetupShape shape;
    const std::vector<std::uint8_t> stream = audio_test::VorbisStream(shape, 40, 1, 10);
    OggPageSearch clean(stream);
    const std::vector<OggPage> expected = AllPages(&clean);
    // junk, and a capture with a wrong checksum, before every page
    std::vector<std::uint8_t> file;
    for (const OggPage& page : expected) {
        const std::uint8_t junk[] = {'x', 'O', 'g', 'g', 'S', 0, 2, 1, 2, 3};
        file.insert(file.end(), std::begin(junk), std::end(junk));
        file.insert(file.end(), page.bytes.begin(), page.bytes.end());
    }
    OggPageSearch search(file);
    const std::vector<OggPage> found = AllPages(&search);
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_TRUE(std::equal(found[i].bytes.begin(), found[i].bytes.end(),
                               expected[i].bytes.begin(), expected[i].bytes.end()))
            << i;
    }
}

TEST(OggPacketJoiner, PacketsAreJoinedAcrossPagesAsLiboggJoinsThem) {
    // packets of 300, 70,000 (over two pages: 255 segments close a page) and 10 bytes
    audio_test::OggStreamWriter writer;
    for (const std::size_t size : {std::size_t{300}, std::size_t{70000}, std::size_t{10}}) {
        writer.Packet(std::vector<std::uint8_t>(size, static_cast<std::uint8_t>(size)));
    }
    writer.EndPage(0, true);
    const std::vector<std::uint8_t> file = writer.Bytes();
    OggPageSearch search(file);
    const std::vector<OggPage> pages = AllPages(&search);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(pages[1].continued);

    std::vector<std::vector<std::uint8_t>> packets;
    OggPacketJoiner joiner;
    for (const OggPage& page : pages) {
        EXPECT_EQ(joiner.Add(page, &packets), OggPacketJoiner::Joined::kOk);
    }
    ASSERT_EQ(packets.size(), 3u);
    EXPECT_EQ(packets[0].size(), 300u);
    EXPECT_EQ(packets[1].size(), 70000u);
    EXPECT_EQ(packets[2].size(), 10u);

    // the second page alone: its leading segments go on with a packet no page began
    packets.clear();
    OggPacketJoiner from_second;
    from_second.Add(pages[1], &packets);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].size(), 10u);

    // a page missing between two: a gap
    packets.clear();
    OggPacketJoiner gap;
    OggPage later = pages[1];
    later.sequence += 1;
    EXPECT_EQ(gap.Add(pages[0], &packets), OggPacketJoiner::Joined::kOk);
    EXPECT_EQ(gap.Add(later, &packets), OggPacketJoiner::Joined::kGap);

    // a limit on the second packet stops the joining inside it
    packets.clear();
    OggPacketJoiner limited({300, 69999});
    EXPECT_EQ(limited.Add(pages[0], &packets), OggPacketJoiner::Joined::kOk);
    EXPECT_EQ(limited.Add(pages[1], &packets), OggPacketJoiner::Joined::kTooLong);
    EXPECT_EQ(packets.size(), 1u);
    EXPECT_LE(limited.Begun().size(), 69999u);
}

}  // namespace
