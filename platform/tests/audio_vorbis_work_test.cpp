// Decoding work is counted packet by packet, by what the packet's mode makes libvorbis do at most
// and by the packet's bits, before the library sees the page that holds it: honest encoders'
// streams count within their share of the budget (ten minutes of 8 channels at 48 kHz in 16 MiB),
// and streams whose blocks cost far more than their bytes (floor 0 curves over a large bark map,
// residue 0 looping over books of many dimensions, couplings, many channels at 192 kHz) are
// refused when the count passes the budget, the library having decoded no packet past it.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "audio/compressed_decode.h"
#include "audio/decode_watch.h"
#include "audio/mp3_frames.h"
#include "audio/ogg_packets.h"
#include "audio/silent_output.h"
#include "audio/vorbis_chain.h"
#include "audio/vorbis_encode.h"
#include "audio/vorbis_reader.h"
#include "audio/vorbis_setup.h"
#include "audio/vorbis_shapes.h"
#include "audio/vorbis_work.h"
#include "audio/vorbis_writer.h"
#include "platform/audio/output.h"
#include "platform/audio/sound.h"
#include "platform/headless_host.h"

namespace {

using namespace platform;
using namespace platform::audio;
using audio_test::Activity;
using audio_test::Book;
using audio_test::DecodeRecord;
using audio_test::VorbisSetupShape;

using audio_test::EightChannels;

VorbisSetupShape Floor0(int order, int bark_map) {
    return audio_test::WithFloor0(EightChannels(), order, bark_map);
}

VorbisSetupShape Residue(int type, std::uint32_t size, std::uint32_t dim, int stages,
                         std::uint32_t group_dim) {
    return audio_test::WithResidue(EightChannels(), type, size, dim, stages, group_dim);
}

VorbisSetupShape Coupled() {
    return audio_test::WithCouplings(EightChannels(), 8);
}

// What the stream's audio packets count for, packet by packet as libogg gives them, and its set-up.
struct Counted {
    std::uint64_t work = 0;
    std::uint64_t packets = 0;
    VorbisSetup setup;
};

Counted CountPackets(const std::vector<std::uint8_t>& file) {
    const std::vector<std::vector<std::uint8_t>> packets = audio_test::LiboggPackets(file);
    Counted counted;
    if (packets.size() < 3) {
        ADD_FAILURE() << "no Vorbis headers";
        return counted;
    }
    EXPECT_TRUE(
        CheckVorbisHeaders({packets[0], packets[1], packets[2]}, VorbisTables{}, &counted.setup)
            .ok());
    const VorbisPacketWork work(counted.setup);
    for (std::size_t i = 3; i < packets.size(); ++i) {
        const std::vector<std::uint8_t>& packet = packets[i];
        counted.work += work.Start(packet.empty() ? nullptr : packet.data()) +
                        VorbisPacketWork::Bytes(packet.size());
        ++counted.packets;
    }
    return counted;
}

std::uint64_t ChainWork(const std::vector<std::uint8_t>& file) {
    VorbisChain chain(file, kMaxDecodeWork);
    EXPECT_TRUE(chain.Open().ok());
    std::span<const std::uint8_t> page;
    while (chain.NextPage(&page)) {
    }
    return chain.Work();
}

TEST(VorbisWork, EachAudioPacketCountsItsBlockAndItsBits) {
    // packets of about 3 KB, on pages of 250 packets: a page is closed at 255 segments inside a
    // packet, and the next goes on with it
    const VorbisSetupShape residues = Residue(1, 32, 1, 1, 1);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
    };
    const std::vector<Case> cases = {
        {"silent blocks", audio_test::VorbisStream(EightChannels(), 300, 1)},
        {"short blocks", audio_test::VorbisStream(EightChannels(), 300, 0, 7, Activity::kSound)},
        {"packets over pages", audio_test::VorbisStream(residues, 40, 1, 250, Activity::kSound)},
        {"floor 0 curves",
         audio_test::VorbisStream(Floor0(40, 1000), 20, 1, 3, Activity::kFloorCurves)},
        {"libvorbisenc", audio_test::EncodeVorbisTone(2, 44100, 2.0, 0.4f)},
    };
    for (const Case& c : cases) {
        const Counted counted = CountPackets(c.file);
        EXPECT_GT(counted.packets, 10u) << c.name;
        EXPECT_EQ(ChainWork(c.file), counted.work) << c.name;
    }
}

class VorbisWorkDecode : public audio_test::SilentOutput {};

TEST_F(VorbisWorkDecode, HonestStreamsCountWithinTheirShareOfTheBudget) {
    // ten minutes of 8 channels at 48 kHz in 16 MiB is the budget: an honest stream counts no
    // more than kHonestSampleWork a sample, and its bytes
    ASSERT_EQ(kMaxDecodeWork, std::uint64_t{600} * 8 * 48000 * kHonestSampleWork +
                                  VorbisPacketWork::Bytes(std::size_t{16} << 20));
    struct Layout {
        int channels;
        int rate;
    };
    const std::vector<Layout> layouts = {{1, 8000},  {2, 22050}, {2, 44100},  {6, 48000},
                                         {8, 48000}, {2, 96000}, {2, 192000}, {8, 192000}};
    for (const Layout& l : layouts) {
        for (const float quality : {-0.1f, 0.3f, 0.6f, 1.0f}) {
            for (const bool clicks : {false, true}) {
                const std::string name = std::to_string(l.channels) + " channels at " +
                                         std::to_string(l.rate) + " Hz, quality " +
                                         std::to_string(quality) + (clicks ? ", clicks" : "");
                // a chord with noise; with clicks, a burst every 2000 frames (short blocks)
                std::mt19937 random(3);
                std::uniform_real_distribution<float> noise(-1, 1);
                const std::vector<std::uint8_t> file = audio_test::EncodeVorbis(
                    l.channels, l.rate, l.rate / 3, quality, [&](long i, int c) {
                        const double t = static_cast<double>(i) / l.rate;
                        float v = 0.2f * static_cast<float>(std::sin(6.283 * (220 + 55 * c) * t)) +
                                  0.05f * noise(random);
                        return clicks && i % 2000 < 20 ? v + 0.7f * noise(random) : v;
                    });
                if (file.empty()) {
                    continue;  // a quality the encoder has no set-up for at this rate
                }
                SoundPtr sound;
                DecodeRecord watch;
                ASSERT_EQ(DecodeOggVorbis(file, &sound, &watch), LoadStatus::kOk) << name;
                const std::uint64_t samples = watch.frames * static_cast<std::uint64_t>(l.channels);
                EXPECT_LE(watch.work,
                          kHonestSampleWork * samples + VorbisPacketWork::Bytes(file.size()))
                    << name;
            }
        }
    }
}

TEST_F(VorbisWorkDecode, CostlyBlocksAreRefusedBeforeTheLibraryDecodesPastTheBudget) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
    };
    // a packet a page, so that the budget stops the stream between packets
    const auto stream = [](const VorbisSetupShape& shape, Activity activity) {
        return audio_test::VorbisStream(shape, 30, 1, 1, activity);
    };
    const std::vector<Case> cases = {
        {"silent long blocks of 8 channels at 192 kHz", stream(EightChannels(), Activity::kSilent)},
        {"8 couplings", stream(Coupled(), Activity::kSound)},
        {"floor 0 of order 255 over a bark map of 65535",
         stream(Floor0(255, 65535), Activity::kFloorCurves)},
        {"floor 0 of order 32 over a bark map of 65535",
         stream(Floor0(32, 65535), Activity::kFloorCurves)},
        {"residue 0 looping over books of 1024 dimensions",
         stream(Residue(0, 1, 1024, 8, 4096), Activity::kSound)},
        {"residue 2 of 8 passes over partitions of one value",
         stream(Residue(2, 1, 1, 8, 4096), Activity::kSound)},
    };
    for (const Case& c : cases) {
        // every packet of a case is alike: a budget of ten and a half
        const Counted counted = CountPackets(c.file);
        const std::uint64_t packet = counted.work / counted.packets;
        const std::uint64_t budget = packet * 21 / 2;
        OggVorbisReader reader(c.file, nullptr, budget);
        PcmLayout layout;
        ASSERT_TRUE(reader.Open(&layout).ok()) << c.name;
        std::span<const std::uint8_t> piece;
        std::uint64_t frames = 0;
        Piece result;
        while ((result = reader.Next(&piece)) == Piece::kData) {
            frames += piece.size() / (static_cast<std::size_t>(layout.channels) * 2);
        }
        EXPECT_EQ(result, Piece::kRefused) << c.name;
        EXPECT_EQ(reader.Refusal().why, kOverWorkBudget.why) << c.name;
        EXPECT_GT(reader.Work(), budget) << c.name;
        // the library decoded the ten packets whose work the budget held, and no more
        const auto half = static_cast<std::uint64_t>(counted.setup.blocksizes[1]) / 2;
        EXPECT_EQ(frames, 9 * half) << c.name;
    }
}

TEST_F(VorbisWorkDecode, AFewBytesOfBlocksCostlierThanTheBudgetAreRefusedUndecoded) {
    // residue 0 looping over books of 65,535 dimensions on partitions of one value: each packet
    // of a few bytes makes 17 billion steps of the loop
    const std::vector<std::uint8_t> file =
        audio_test::VorbisStream(Residue(0, 1, 65535, 8, 4096), 4, 1, 10, Activity::kSound);
    EXPECT_LT(file.size(), 1024u);
    SoundPtr sound;
    DecodeRecord watch;
    EXPECT_EQ(DecodeOggVorbis(file, &sound, &watch).why, kOverWorkBudget.why);
    EXPECT_EQ(sound, nullptr);
    EXPECT_EQ(watch.frames, 0u);
    EXPECT_GT(watch.work, kMaxDecodeWork);
}

TEST_F(VorbisWorkDecode, Mp3CountsItsSamplesAndItsBits) {
    // MPEG-1 layer III at 48 kHz, 32 kbit/s stereo: 300 silent frames of 1152 samples
    const std::vector<std::uint8_t> mp3 =
        audio_test::SilentMp3Frames({0xFF, 0xFB, 0x14, 0x00}, 96, 300);
    SoundPtr sound;
    DecodeRecord watch;
    ASSERT_EQ(DecodeMp3(mp3, &sound, &watch), LoadStatus::kOk);
    EXPECT_GT(watch.frames, 299u * 1152);
    EXPECT_EQ(watch.work, watch.frames * 2 * 5 + mp3.size() * 8 * 4);
}

}  // namespace
