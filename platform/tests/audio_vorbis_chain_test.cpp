// A chained OGG Vorbis file plays every link whose headers pass the same checks as the first's
// and whose channels and rate are the first's; a link of another layout, with damaged headers, or
// opening the first's stream again, ends the sound there; the links' set-ups count together
// against the bounds, and a chain of more links than the bound is refused.
#include <gtest/gtest.h>

#include <vector>

#include "audio/compressed_decode.h"
#include "audio/decode_watch.h"
#include "audio/ogg_writer.h"
#include "audio/silent_output.h"
#include "audio/vorbis_chain.h"
#include "audio/vorbis_encode.h"
#include "audio/vorbis_shapes.h"
#include "audio/vorbis_writer.h"
#include "platform/audio/output.h"
#include "platform/audio/sound.h"
#include "platform/headless_host.h"

namespace {

using namespace platform;
using namespace platform::audio;
using audio_test::Activity;
using audio_test::Books;
using audio_test::Chain;
using audio_test::DecodeRecord;
using audio_test::VorbisSetupShape;

// A link: a whole stream of `packets` long blocks of sound (1024 frames each after the first).
std::vector<std::uint8_t> Link(const VorbisSetupShape& shape, int packets, std::uint32_t serial) {
    return audio_test::VorbisStream(shape, packets, 1, 25, Activity::kSound, serial);
}

class VorbisChainDecode : public audio_test::SilentOutput {
  protected:
    Decoded Decode(const std::vector<std::uint8_t>& file) {
        watch_ = {};
        sound_.reset();
        return DecodeOggVorbis(file, &sound_, &watch_);
    }

    DecodeRecord watch_;
    SoundPtr sound_;
};

TEST_F(VorbisChainDecode, EachLinkPlaysUntilOneThatCannotFollow) {
    const VorbisSetupShape mono;  // 8 kHz, blocks of 256 and 2048
    VorbisSetupShape more_books = Books(8, 4);
    VorbisSetupShape stereo;
    stereo.channels = 2;
    VorbisSetupShape faster;
    faster.rate = 16000;
    std::vector<std::uint8_t> headers_cut = Link(mono, 10, 9);
    {
        // the set-up's page dropped: the link's headers end with its first audio page
        OggPageSearch search(headers_cut);
        std::size_t at = 0;
        OggPage page;
        search.Next(&at, &page);
        const std::size_t second = at;
        search.Next(&at, &page);
        headers_cut.erase(headers_cut.begin() + static_cast<std::ptrdiff_t>(second),
                          headers_cut.begin() + static_cast<std::ptrdiff_t>(at));
    }
    struct Case {
        const char* name;
        std::vector<std::vector<std::uint8_t>> links;
        std::uint64_t frames;  // decoded
    };
    const std::vector<Case> cases = {
        {"three links alike",
         {Link(mono, 10, 1), Link(mono, 20, 2), Link(mono, 30, 3)},
         (9 + 19 + 29) * 1024},
        {"a link of another set-up, the same layout",
         {Link(mono, 10, 1), Link(more_books, 20, 2)},
         (9 + 19) * 1024},
        {"a link of two channels",
         {Link(mono, 10, 1), Link(stereo, 20, 2), Link(mono, 5, 3)},
         9 * 1024},
        {"a link at another rate", {Link(mono, 10, 1), Link(faster, 20, 2)}, 9 * 1024},
        {"a link with a damaged set-up",
         {Link(mono, 10, 1), headers_cut, Link(mono, 5, 3)},
         9 * 1024},
        {"the first stream opening again", {Link(mono, 10, 1), Link(mono, 20, 1)}, 9 * 1024},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Decode(Chain(c.links)), LoadStatus::kOk) << c.name;
        EXPECT_EQ(watch_.frames, c.frames) << c.name;
        ASSERT_NE(sound_, nullptr) << c.name;
        EXPECT_NEAR(sound_->Seconds(), static_cast<double>(c.frames) / 8000, 0.001) << c.name;
    }
}

TEST_F(VorbisChainDecode, RealEncodersLinksPlayWhole) {
    // two encodings of a tone joined, as a capture of two tracks is
    const std::vector<std::uint8_t> first = audio_test::EncodeVorbisTone(2, 44100, 1.0, 0.3f);
    std::vector<std::uint8_t> second = audio_test::EncodeVorbisTone(2, 44100, 1.5, 0.5f, 660);
    // a serial number of its own (the encoder gives each stream serial 1)
    {
        OggPageSearch search(second);
        OggPage page;
        for (std::size_t at = 0; search.Next(&at, &page);) {
            auto* bytes = const_cast<std::uint8_t*>(page.bytes.data());
            bytes[14] = 2;
            audio_test::SetOggChecksum(bytes, page.bytes.size());
        }
    }
    ASSERT_EQ(Decode(Chain({first, second})), LoadStatus::kOk);
    EXPECT_EQ(watch_.frames, 44100u + 66150u);
    EXPECT_NEAR(sound_->Seconds(), 2.5, 0.001);
}

TEST_F(VorbisChainDecode, LinksCountTogetherAgainstTheBounds) {
    const VorbisSetupShape mono;
    std::vector<std::vector<std::uint8_t>> links;
    for (int i = 0; i < kMaxVorbisLinks; ++i) {
        links.push_back(Link(mono, 2, static_cast<std::uint32_t>(i + 1)));
    }
    ASSERT_EQ(Decode(Chain(links)), LoadStatus::kOk);
    EXPECT_EQ(watch_.frames, std::uint64_t{kMaxVorbisLinks} * 1024);

    links.push_back(Link(mono, 2, 1000));
    EXPECT_EQ(Decode(Chain(links)).why, kLinksOverBound.why);
    EXPECT_EQ(sound_, nullptr);
    EXPECT_EQ(watch_.frames, std::uint64_t{kMaxVorbisLinks} * 1024);

    // books of 65,536 entries: three links of one each, then a fourth and fifth of one each
    const VorbisSetupShape large = Books(1, 16);
    EXPECT_EQ(Decode(Chain({Link(large, 2, 1), Link(large, 2, 2), Link(large, 2, 3)})),
              LoadStatus::kOk);
    EXPECT_EQ(Decode(Chain({Link(large, 2, 1), Link(large, 2, 2), Link(large, 2, 3),
                            Link(large, 2, 4), Link(large, 2, 5)}))
                  .why,
              kBooksOverBound.why);
    EXPECT_EQ(watch_.frames, 4u * 1024);  // the links before the one that passes the bound

    // a link whose own set-up passes a bound (a book the library crashes on) refuses the file
    EXPECT_EQ(Decode(Chain({Link(mono, 2, 1), Link(Books(1, 22), 2, 2)})).why, kBookOverBound.why);
}

TEST_F(VorbisChainDecode, AnotherStreamOfTheLinkIsPassedOver) {
    // a link of two logical streams, their first pages together at its start: the Vorbis
    // stream, and another whose pages come between the Vorbis stream's
    const VorbisSetupShape mono;
    const std::vector<std::uint8_t> vorbis = Link(mono, 40, 1);
    audio_test::OggStreamWriter other(7);
    other.Packet(std::vector<std::uint8_t>(30, 'x'));
    other.EndPage(0);
    for (int i = 0; i < 5; ++i) {
        other.Packet(std::vector<std::uint8_t>(100, 'y'));
        other.EndPage(i + 1, i == 4);
    }
    OggPageSearch vorbis_pages(vorbis);
    OggPageSearch other_pages(other.Bytes());
    std::size_t v = 0;
    std::size_t o = 0;
    OggPage page;
    std::vector<std::uint8_t> file;
    // both first pages, then the streams' pages in turn
    for (bool more = true; more;) {
        more = false;
        for (auto [search, at] : {std::pair{&vorbis_pages, &v}, std::pair{&other_pages, &o}}) {
            if (search->Next(at, &page)) {
                file.insert(file.end(), page.bytes.begin(), page.bytes.end());
                more = true;
            }
        }
    }
    ASSERT_EQ(Decode(file), LoadStatus::kOk);
    EXPECT_EQ(watch_.frames, 39u * 1024);
    // a link holding no Vorbis stream ends the sound, as the library ends it
    ASSERT_EQ(Decode(Chain({vorbis, other.Bytes(), Link(mono, 10, 3)})), LoadStatus::kOk);
    EXPECT_EQ(watch_.frames, 39u * 1024);
}

TEST(VorbisChain, PagesAreFoundInOnePass) {
    // each link's header pages are read twice (once to check them, once to hand them on), the
    // first page of a link after the first once more (where the link before ends), every other
    // page once
    const VorbisSetupShape mono;
    const std::vector<std::uint8_t> link = Link(mono, 200, 1);
    const std::vector<std::uint8_t> file = Chain({link, Link(mono, 200, 2)});
    OggPageSearch search(link);
    std::size_t first = 0;
    OggPage page;
    search.Next(&first, &page);  // the id header's page
    std::size_t headers = first;
    search.Next(&headers, &page);  // and the comment's and set-up's
    VorbisChain chain(file, kMaxDecodeWork);
    ASSERT_TRUE(chain.Open().ok());
    std::span<const std::uint8_t> served;
    std::size_t bytes = 0;
    while (chain.NextPage(&served)) {
        bytes += served.size();
    }
    EXPECT_EQ(bytes, file.size());
    EXPECT_EQ(chain.Links(), 2);
    EXPECT_EQ(chain.Checksummed(), file.size() + 2 * headers + first);
}

}  // namespace
