// Writes the sound files that sound_load measures: sound_shapes <dir> [--honest | --seeds].
// The hostile shapes found (streams that declare no length, a WAV file of millions of empty
// chunks, a set-up that crashes libvorbis, tables it stores for unused
// entries, millions of comments, files of page captures that are not pages, floor 0 curves that
// cost far more than their bytes), the shapes found before, the largest set-ups the bounds allow,
// the costliest streams the decoding budget lets load, MP3 files that give the most sound for their
// bytes, and with --honest ten minutes of 44.1 kHz stereo and of 8 channels at 48 kHz as a real
// encoder writes them (OGG by libvorbisenc; a WAV file of the stereo sound for an MP3 encoder).
// With --seeds, small streams of each shape instead, their audio packets using their floors and
// residues, for the sound fuzz targets' corpus.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "audio/compressed_decode.h"
#include "audio/mp3_frames.h"
#include "audio/ogg_page_edit.h"
#include "audio/tone.h"
#include "audio/vorbis_encode.h"
#include "audio/vorbis_setup.h"
#include "audio/vorbis_shapes.h"
#include "audio/vorbis_work.h"
#include "audio/vorbis_writer.h"
#include "platform/audio/riff.h"

namespace {

using audio_test::Activity;
using audio_test::Book;
using audio_test::Books;
using audio_test::Chain;
using audio_test::EightChannels;
using audio_test::SilentMp3Frames;
using audio_test::VorbisBook;
using audio_test::VorbisFloor;
using audio_test::VorbisResidue;
using audio_test::VorbisSetupShape;

std::filesystem::path g_dir;

void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    audio_test::WriteFile(g_dir / name, bytes);
    std::printf("%-34s %9zu bytes\n", name.c_str(), bytes.size());
}

// Eight channels at 192 kHz drawing a floor 0 curve of the largest order on every channel of
// every block.
VorbisSetupShape FloorZeroCurves(int bark_map = 64) {
    return audio_test::WithFloor0(EightChannels(), 255, bark_map);
}

// Layer III frames filling `total` bytes.
std::vector<std::uint8_t> SilentFrames(const std::vector<std::uint8_t>& header,
                                       std::size_t frame_bytes, std::size_t total) {
    return SilentMp3Frames(header, frame_bytes, total / frame_bytes);
}

// The most packets of `shape` in `mode` whose work the decoding budget holds, each packet
// written with `activity`, within the ten minutes and 16 MiB.
int PacketsWithinTheBudget(const VorbisSetupShape& shape, int mode, Activity activity) {
    const std::array<std::vector<std::uint8_t>, 3> headers = {
        audio_test::IdentificationHeader(shape),
        audio_test::CommentHeader(shape.comments, shape.comment_bytes),
        audio_test::SetupHeader(shape)};
    platform::audio::VorbisSetup setup;
    platform::audio::CheckVorbisHeaders(headers, {}, &setup);
    const std::vector<std::uint8_t> packet = audio_test::AudioPacket(shape, mode, activity);
    const std::uint64_t work = platform::audio::VorbisPacketWork(setup).Start(packet.data()) +
                               platform::audio::VorbisPacketWork::Bytes(packet.size());
    const int block =
        1 << (shape.modes[static_cast<std::size_t>(mode)] ? shape.long_bits : shape.short_bits);
    const std::uint64_t by_work = platform::audio::kMaxDecodeWork * 99 / 100 / work;
    const std::uint64_t by_length = std::uint64_t{600} * shape.rate / (block / 2);
    const std::uint64_t by_bytes = (std::uint64_t{16} << 20) * 95 / 100 / (packet.size() + 1);
    return static_cast<int>(std::min({by_work, by_length, by_bytes}));
}

// A stream of `shape` holding as many packets as the budget allows.
std::vector<std::uint8_t> AtTheBudget(const VorbisSetupShape& shape, int mode, Activity activity,
                                      int per_page = 60) {
    return audio_test::VorbisStream(shape, PacketsWithinTheBudget(shape, mode, activity), mode,
                                    per_page, activity);
}

// The hostile shapes found.
void WriteShapes() {
    // 1: residue 0 whose stage book has no dimension: libvorbis divides by it.
    Write("shape1_residue0_book_of_no_dimension.ogg",
          audio_test::VorbisStream(audio_test::StageBook(0, 0), 4, 1, 250, Activity::kSound));
    // 2: seven books of 255 unused entries of 65,535 dimensions: 117 million stored values.
    VorbisSetupShape unused;
    unused.books.assign(8, VorbisBook{});
    for (std::size_t i = 1; i < 8; ++i) {
        unused.books[i] = audio_test::UnusedValues(255, 65535);
    }
    Write("shape2_7_unused_books_255x65535.ogg", audio_test::VorbisStream(unused, 2));
    // 3: 16 MiB of empty comments.
    std::uint32_t comments = 4170000;
    std::vector<std::uint8_t> commented;
    for (;; comments -= 10000) {
        commented =
            audio_test::VorbisStream(audio_test::WithComments(VorbisSetupShape{}, comments, 0), 2);
        if (commented.size() <= platform::audio::kMaxCompressedFileBytes) {
            break;
        }
    }
    Write("shape3_16m_of_empty_comments.ogg", commented);
    // 4: page captures whose checksums are wrong, each declaring a page of 58 KB.
    for (const auto& [name, bytes] :
         {std::pair{"64k", std::size_t{64} << 10}, std::pair{"1m", std::size_t{1} << 20},
          std::pair{"16m", std::size_t{16} << 20}}) {
        Write(std::string("shape4_page_candidates_") + name + ".ogg",
              audio_test::Candidates(bytes));
    }
    // 5: stereo 44.1 kHz of 599 s whose floor 0 of order 32 is drawn over a bark map of 65,535.
    VorbisSetupShape curves = audio_test::WithFloor0(VorbisSetupShape{}, 32, 65535);
    curves.channels = 2;
    curves.rate = 44100;
    Write("shape5_floor0_bark_map_65535_599s.ogg",
          audio_test::VorbisStream(curves, 25798, 1, 60, Activity::kFloorCurves));
    // Residue 0 looping over its stage books' 65,535 dimensions on partitions of one value: a few
    // hundred bytes whose every packet makes 17 billion steps of the loop.
    Write("shape_residue0_dimension_loop.ogg",
          audio_test::VorbisStream(audio_test::WithResidue(EightChannels(), 0, 1, 65535, 8, 4096),
                                   4, 1, 10, Activity::kSound));
}

// What was found before: set-ups whose codebooks crash libvorbis or cost hundreds of megabytes,
// and a stream whose work was eleven times the former budget.
void WriteShapesFoundBefore() {
    Write("found_book_2e22.ogg", audio_test::VorbisStream(Books(1, 22), 2));
    Write("found_64_books_2e19.ogg", audio_test::VorbisStream(Books(64, 19), 2));
    Write("found_256_books_2e17.ogg", audio_test::VorbisStream(Books(256, 17), 2));
    Write("found_8ch_192khz_20000_blocks.ogg",
          audio_test::VorbisStream(EightChannels(), 20000, 1, 250));
}

void WriteWorstCases() {
    constexpr std::size_t k64K = 64 * 1024;
    // Set-ups at the bounds.
    Write("worst_books_at_bounds.ogg", audio_test::VorbisStream(Books(4, 16), 2));
    VorbisSetupShape lookup;
    lookup.books.push_back(Book(65536, 16, 15, 1));
    lookup.books.push_back(audio_test::UnusedValues(1, 65534));
    Write("worst_lookup_at_bound.ogg", audio_test::VorbisStream(lookup, 2));
    // 32 residues of 256 partition patterns of 8 values.
    VorbisSetupShape residues;
    residues.books.push_back(Book(256, 8, 8));
    VorbisResidue residue;
    residue.partitions = 2;
    residue.group_book = 1;
    residues.residues.assign(32, residue);
    Write("worst_residue_maps_at_bound.ogg", audio_test::VorbisStream(residues, 2));
    Write("worst_comments_at_bound.ogg",
          audio_test::VorbisStream(
              audio_test::WithComments(VorbisSetupShape{}, platform::audio::kMaxComments, 0), 2));
    Write("worst_comment_bytes_at_bound.ogg",
          audio_test::VorbisStream(audio_test::WithComments(VorbisSetupShape{}, 1,
                                                            platform::audio::kMaxCommentBytes - 4),
                                   2));
    // The most floors, residues, mappings and modes the format allows, with the largest floor 0.
    VorbisSetupShape most = Books(3, 16);
    most.books.push_back(Book(256, 8, 8, 1));
    VorbisFloor floor0;
    floor0.type = 0;
    floor0.order = 255;
    floor0.bark_map = 65535;
    floor0.books = {3};
    most.floors.assign(64, floor0);
    most.residues.assign(64, VorbisResidue{});
    most.mappings = 64;
    most.modes.assign(64, true);
    Write("worst_most_of_everything.ogg", audio_test::VorbisStream(most, 2));
    // As many links as a chain may hold, each with a 64th of the entries a stream may have; and
    // four links each with a book of the most entries one may have: the links' set-ups together
    // are one stream's at its bounds.
    const auto chain = [](const VorbisSetupShape& shape, int links) {
        std::vector<std::vector<std::uint8_t>> all;
        for (int i = 0; i < links; ++i) {
            all.push_back(audio_test::VorbisStream(shape, 2, 1, 250, Activity::kSound,
                                                   static_cast<std::uint32_t>(i + 1)));
        }
        return Chain(all);
    };
    Write("worst_64_links.ogg", chain(Books(1, 12), 64));
    Write("worst_4_links_of_65536_entries.ogg", chain(Books(1, 16), 4));
    // The costliest streams the decoding budget lets load: each kind of costly block, as many as
    // the budget holds (within ten minutes and 16 MiB).
    const VorbisSetupShape eight = EightChannels();
    Write("worst_budget_silent_long_blocks.ogg", AtTheBudget(eight, 1, Activity::kSilent, 250));
    Write("worst_budget_floor0_order255_bark65535.ogg",
          AtTheBudget(FloorZeroCurves(65535), 1, Activity::kFloorCurves));
    Write("worst_budget_8_couplings.ogg",
          AtTheBudget(audio_test::WithCouplings(eight, 8), 1, Activity::kSound, 250));
    Write("worst_budget_floor1_posts_short_blocks.ogg",
          AtTheBudget(audio_test::WithFloor1Posts(eight), 0, Activity::kSound, 250));
    Write("worst_budget_short_blocks.ogg", AtTheBudget(eight, 0, Activity::kSound, 250));
    for (int type = 0; type <= 2; ++type) {
        const std::string t = std::to_string(type);
        Write(
            "worst_budget_residue" + t + "_8_passes_of_4096.ogg",
            AtTheBudget(audio_test::WithResidue(eight, type, 4096, 4096, 8), 1, Activity::kSound));
        Write("worst_budget_residue" + t + "_8_passes_of_1.ogg",
              AtTheBudget(audio_test::WithResidue(eight, type, 1, 1, 8, 4096), 1, Activity::kSound,
                          10));
    }
    Write(
        "worst_budget_residue0_dims_1024.ogg",
        AtTheBudget(audio_test::WithResidue(eight, 0, 1, 1024, 8, 4096), 1, Activity::kSound, 10));
    // MP3: the most frames that 64 KB hold. MPEG-1 at 48 kHz and 32 kbit/s (96-byte frames of
    // 1152), MPEG-2 at 24 kHz stereo and 8 kbit/s (24-byte frames of 576), MPEG-2.5 at 8 kHz
    // and 8 kbit/s (72-byte frames of 576).
    Write("worst_mp3_mpeg1_48k_64k.mp3", SilentFrames({0xFF, 0xFB, 0x14, 0x00}, 96, k64K));
    Write("worst_mp3_mpeg2_24k_64k.mp3", SilentFrames({0xFF, 0xF3, 0x14, 0x00}, 24, k64K));
    Write("worst_mp3_mpeg25_8k_64k.mp3", SilentFrames({0xFF, 0xE3, 0x18, 0xC4}, 72, k64K));
    // A tag declaring 256 MB before the frames.
    std::vector<std::uint8_t> tagged = {'I', 'D', '3', 3, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F};
    const std::vector<std::uint8_t> frames =
        SilentFrames({0xFF, 0xFB, 0x14, 0x00}, 96, k64K - tagged.size());
    tagged.insert(tagged.end(), frames.begin(), frames.end());
    Write("worst_mp3_tag_declaring_256m.mp3", tagged);
}

// MPEG-1 layer III at 128 kbit/s, 44.1 kHz stereo, silent, with no info frame: frames of 417
// and 418 bytes, padded as a CBR encoder pads them to average 144 × 128,000 / 44,100 bytes, the
// first one unpadded.
std::vector<std::uint8_t> CbrSilence(std::uint64_t frames) {
    constexpr std::uint64_t kBytesTimesRate = 144 * 128000;
    std::vector<std::uint8_t> out;
    for (std::uint64_t i = 0; i < frames; ++i) {
        const std::uint64_t bytes = (i + 1) * kBytesTimesRate / 44100 - i * kBytesTimesRate / 44100;
        const std::vector<std::uint8_t> frame =
            SilentFrames({0xFF, 0xFB, static_cast<std::uint8_t>(bytes == 418 ? 0x92 : 0x90), 0x00},
                         bytes, bytes);
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

// A WAV file of `bytes` at most: `seconds` of tone, its "fmt " and "data" after as many empty
// chunks as fit before them.
std::vector<std::uint8_t> WaveOfEmptyChunks(std::size_t bytes, double seconds) {
    std::vector<std::uint8_t> wave = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    const std::vector<std::uint8_t> tone = audio_test::TonePcm(seconds);
    const std::size_t tail = 24 + 8 + tone.size();  // "fmt ", "data"
    while (wave.size() + 8 + tail <= bytes) {
        wave.insert(wave.end(), {'j', 'u', 'n', 'k', 0, 0, 0, 0});
    }
    const std::vector<std::uint8_t> chunks =
        platform::audio::EncodeWaveFile(1, 22050, 16, tone);  // its "fmt " and "data" after RIFF
    wave.insert(wave.end(), chunks.begin() + 12, chunks.end());
    const auto riff_size = static_cast<std::uint32_t>(wave.size() - 8);
    for (int i = 0; i < 4; ++i) {
        wave[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(riff_size >> (8 * i));
    }
    return wave;
}

// The output's memory and the RIFF walk: 599 s of stereo 44.1 kHz silence declaring no length
// (an OGG whose pages carry no granule position, and a CBR MP3 of 128 kbit/s with no info frame,
// whose length the decoder can only estimate), and a WAV file of 64 MiB that is almost all
// empty chunks before its "fmt " and "data". As seeds, a few seconds and kilobytes of each.
void WriteOutputShapes(bool seeds) {
    VorbisSetupShape stereo;
    stereo.channels = 2;
    stereo.rate = 44100;
    stereo.long_bits = 13;  // 4096 frames a block
    const std::string prefix = seeds ? "pcm_" : "shape6_";
    const int seconds = seeds ? 1 : 599;
    Write(prefix + std::to_string(seconds) + "s_no_granules.ogg",
          audio_test::WithoutGranules(
              audio_test::VorbisStream(stereo, seconds * 44100 / 4096 + 1, 1, seeds ? 10 : 250)));
    Write(prefix + std::to_string(seconds) + "s_cbr_no_info.mp3",
          CbrSilence(static_cast<std::uint64_t>(seconds) * 44100 / 1152));
    Write(seeds ? "pcm_empty_chunks.wav" : "shape7_8m_empty_chunks.wav",
          seeds ? WaveOfEmptyChunks(8 * 1024, 0.05)
                : WaveOfEmptyChunks(platform::audio::kMaxSoundFileBytes, 1.0));
}

// Ten minutes of 44.1 kHz stereo: a chord of three tones with a little noise; and ten minutes of
// 8 channels at 48 kHz, two tones on each.
void WriteHonest() {
    constexpr int kRate = 44100;
    constexpr long kFrames = 600L * kRate;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.05f, 0.05f);
    std::vector<std::uint8_t> pcm;
    pcm.reserve(static_cast<std::size_t>(kFrames) * 4);
    for (long i = 0; i < kFrames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        for (int c = 0; c < 2; ++c) {
            const double v = 0.2 * std::sin(2 * M_PI * (220 + 110 * c) * t) +
                             0.1 * std::sin(2 * M_PI * 277.2 * t) + noise(random);
            const auto s = static_cast<std::int16_t>(std::lround(v * 32767));
            pcm.push_back(static_cast<std::uint8_t>(s & 0xFF));
            pcm.push_back(static_cast<std::uint8_t>((s >> 8) & 0xFF));
        }
    }
    Write("honest_10min_44k_stereo.wav", platform::audio::EncodeWaveFile(2, kRate, 16, pcm));
    Write("honest_10min_44k_stereo.ogg",
          audio_test::EncodeVorbis(2, kRate, kFrames, 0.4f, [&](long frame, int channel) {
              const std::size_t at =
                  (static_cast<std::size_t>(frame) * 2 + static_cast<std::size_t>(channel)) * 2;
              return static_cast<float>(static_cast<std::int16_t>(pcm[at] | pcm[at + 1] << 8)) /
                     32768.0f;
          }));
    Write("honest_10min_48k_8ch.ogg",
          audio_test::EncodeVorbis(8, 48000, 600L * 48000, 0.0f, [&](long frame, int channel) {
              const double t = static_cast<double>(frame) / 48000;
              return static_cast<float>(0.2 * std::sin(2 * M_PI * (200 + 50 * channel) * t) +
                                        0.05 * std::sin(2 * M_PI * 1234.5 * t));
          }));
}

// Streams of a few hundred bytes to a few kilobytes: real encoders' and hand-built ones whose
// audio packets read their floors and residues, and each hostile shape, small.
void WriteSeeds() {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> noise(-0.1f, 0.1f);
    const auto tone_with_noise = [&](int channels, int rate, float quality) {
        return audio_test::EncodeVorbis(channels, rate, rate / 20, quality, [&](long i, int c) {
            return 0.3f * static_cast<float>(std::sin(0.05 * static_cast<double>(i) * (c + 1))) +
                   noise(random);
        });
    };
    Write("vorbis_q4_44khz_stereo.ogg", audio_test::EncodeVorbisTone(2, 44100, 0.05, 0.4f));
    Write("vorbis_noise_22khz_stereo.ogg", tone_with_noise(2, 22050, 0.2f));
    Write("vorbis_noise_8khz_mono.ogg", tone_with_noise(1, 8000, 0.0f));
    Write("vorbis_noise_48khz_6ch.ogg", tone_with_noise(6, 48000, -0.1f));
    // hand-built sound: every floor and residue read
    VorbisSetupShape stereo;
    stereo.channels = 2;
    // a residue of `type` whose values, scaled by the floor, make sound
    const auto sounding = [](const VorbisSetupShape& shape, int type) {
        return audio_test::WithResidue(shape, type, 16, 2, 2, 2, 0.5f);
    };
    for (int type = 0; type <= 2; ++type) {
        Write("vorbis_residue" + std::to_string(type) + "_sound.ogg",
              audio_test::VorbisStream(audio_test::WithResidue(stereo, type, 32, 2, 3, 2, 0.5f), 6,
                                       1, 250, Activity::kSound));
    }
    Write("vorbis_floor0_sound.ogg",
          audio_test::VorbisStream(audio_test::WithFloor0(stereo, 16, 256), 6, 1, 250,
                                   Activity::kSound));
    Write("vorbis_floor1_posts_sound.ogg",
          audio_test::VorbisStream(audio_test::WithFloor1Posts(sounding(stereo, 1)), 6, 0, 250,
                                   Activity::kSound));
    Write("vorbis_coupled_sound.ogg",
          audio_test::VorbisStream(audio_test::WithCouplings(sounding(stereo, 2), 2), 6, 1, 250,
                                   Activity::kSound));
    // the shapes, small
    Write("vorbis_book_2e22.ogg", audio_test::VorbisStream(Books(1, 22), 2));
    Write("vorbis_64_books_2e19.ogg", audio_test::VorbisStream(Books(64, 19), 2));
    Write("vorbis_books_at_bounds.ogg", audio_test::VorbisStream(Books(4, 16), 4));
    Write("vorbis_8ch_192khz_long_blocks.ogg",
          audio_test::VorbisStream(EightChannels(), 120, 1, 250));
    Write("vorbis_8ch_192khz_short_blocks.ogg",
          audio_test::VorbisStream(EightChannels(), 120, 0, 250));
    Write("vorbis_floor0_curves.ogg",
          audio_test::VorbisStream(FloorZeroCurves(), 20, 1, 60, Activity::kFloorCurves));
    Write("vorbis_coupled.ogg",
          audio_test::VorbisStream(audio_test::WithCouplings(EightChannels(), 8), 40, 1, 250));
    Write("vorbis_residue0_book_of_no_dimension.ogg",
          audio_test::VorbisStream(audio_test::StageBook(0, 0), 4, 1, 250, Activity::kSound));
    VorbisSetupShape unused;
    unused.books.push_back(audio_test::UnusedValues(15, 255));
    Write("vorbis_unused_lookup_book.ogg", audio_test::VorbisStream(unused, 3));
    Write("vorbis_comments.ogg",
          audio_test::VorbisStream(audio_test::WithComments(VorbisSetupShape{}, 300, 2), 3));
    std::vector<std::uint8_t> candidates = audio_test::Candidates(4096);
    Write("vorbis_page_candidates.ogg", candidates);
    Write("vorbis_floor0_bark_map_65535.ogg",
          audio_test::VorbisStream(FloorZeroCurves(65535), 8, 1, 4, Activity::kFloorCurves));
    Write("vorbis_residue0_dimension_loop.ogg",
          audio_test::VorbisStream(audio_test::WithResidue(EightChannels(), 0, 1, 65535, 8, 4096),
                                   2, 1, 10, Activity::kSound));
    const VorbisSetupShape mono;
    Write("vorbis_chain.ogg",
          Chain({audio_test::VorbisStream(sounding(mono, 1), 4, 1, 250, Activity::kSound, 1),
                 audio_test::VorbisStream(sounding(mono, 2), 4, 1, 250, Activity::kSound, 2),
                 audio_test::VorbisStream(sounding(stereo, 1), 4, 1, 250, Activity::kSound, 3)}));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: sound_shapes <dir> [--honest | --seeds]\n");
        return 2;
    }
    g_dir = argv[1];
    std::filesystem::create_directories(g_dir);
    const std::string option = argc > 2 ? argv[2] : "";
    if (option == "--seeds") {
        WriteSeeds();
        WriteOutputShapes(true);
        return 0;
    }
    WriteShapes();
    WriteShapesFoundBefore();
    WriteOutputShapes(false);
    WriteWorstCases();
    if (option == "--honest") {
        WriteHonest();
    }
    return 0;
}
