// Writes the sound files that sound_load measures: sound_shapes <dir> [--honest | --seeds].
// Vorbis streams whose set-ups would make libvorbis build huge tables, the largest set-ups the
// bounds allow, streams that spend the decoding budget with the fewest bytes, MP3 files that
// give the most sound for their bytes, and with --honest ten minutes of 44.1 kHz stereo as a
// real encoder writes them (OGG by libvorbisenc; a WAV file of the same sound for an MP3
// encoder). With --seeds, small streams of each Vorbis shape instead, for the sound fuzz
// targets' corpus.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "audio/tone.h"
#include "audio/vorbis_encode.h"
#include "audio/vorbis_writer.h"
#include "platform/audio/riff.h"

namespace {

using audio_test::Book;
using audio_test::Books;
using audio_test::VorbisBook;
using audio_test::VorbisFloor;
using audio_test::VorbisResidue;
using audio_test::VorbisSetupShape;

std::filesystem::path g_dir;

void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    audio_test::WriteFile(g_dir / name, bytes);
    std::printf("%-34s %9zu bytes\n", name.c_str(), bytes.size());
}

VorbisSetupShape EightChannels() {
    VorbisSetupShape shape;
    shape.channels = 8;
    shape.rate = 192000;
    shape.short_bits = 6;
    shape.long_bits = 13;
    return shape;
}

// Eight channels at 192 kHz drawing a floor 0 curve of the largest order on every channel of
// every block, each coefficient vector one bit (a single-entry book of 255 dimensions).
VorbisSetupShape FloorZeroCurves() {
    VorbisSetupShape shape = EightChannels();
    shape.books.push_back(Book(1, 1, 255, 1));
    VorbisFloor floor0;
    floor0.type = 0;
    floor0.order = 255;
    floor0.books = {1};
    shape.floors = {floor0};
    return shape;
}

// Eight channels at 192 kHz with the most coupling steps the bound allows in every block: as
// many as the channels.
VorbisSetupShape CoupledEightChannels() {
    VorbisSetupShape shape = EightChannels();
    shape.coupling_steps = 8;
    return shape;
}

// Layer III frames whose side information and main data are all zero: silence.
std::vector<std::uint8_t> SilentFrames(std::vector<std::uint8_t> header, std::size_t frame_bytes,
                                       std::size_t total) {
    std::vector<std::uint8_t> out;
    while (out.size() + frame_bytes <= total) {
        out.insert(out.end(), header.begin(), header.end());
        out.resize(out.size() + frame_bytes - header.size(), 0);
    }
    return out;
}

void WriteShapes() {
    // What was found: set-ups whose codebooks crash libvorbis or cost hundreds of megabytes, and
    // a stream whose work is eleven times the budget in 426 s of output.
    Write("shape1_book_2e22.ogg", audio_test::VorbisStream(Books(1, 22), 2));
    Write("shape2_64_books_2e19.ogg", audio_test::VorbisStream(Books(64, 19), 2));
    Write("shape2_256_books_2e17.ogg", audio_test::VorbisStream(Books(256, 17), 2));
    Write("shape3_8ch_192khz_20000_blocks.ogg",
          audio_test::VorbisStream(EightChannels(), 20000, 1, 250));
}

void WriteWorstCases() {
    constexpr std::size_t k64K = 64 * 1024;
    // Set-ups at the bounds.
    Write("worst_books_at_bounds.ogg", audio_test::VorbisStream(Books(4, 16), 2));
    VorbisSetupShape lookup;
    lookup.books.push_back(Book(65536, 16, 16, 1));
    Write("worst_lookup_at_bound.ogg", audio_test::VorbisStream(lookup, 2));
    // 32 residues of 256 partition patterns of 8 values, and 64 floors 1 of 63 posts read by
    // every block.
    VorbisSetupShape residues;
    residues.books.push_back(Book(256, 8, 8));
    VorbisResidue residue;
    residue.partitions = 2;
    residue.group_book = 1;
    residues.residues.assign(32, residue);
    Write("worst_residue_maps_at_bound.ogg", audio_test::VorbisStream(residues, 2));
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
    // The budget spent with the fewest bytes: silent long blocks of 8 channels at 192 kHz, as
    // many as 64 KB hold (past the budget), and short blocks.
    Write("worst_budget_long_blocks_64k.ogg",
          audio_test::VorbisStream(EightChannels(), 20000, 1, 250));
    Write("worst_short_blocks_64k.ogg", audio_test::VorbisStream(EightChannels(), 20000, 0, 250));
    VorbisSetupShape curves = FloorZeroCurves();
    curves.floors[0].bark_map = 65535;  // the largest map costs the most work a block
    Write("worst_floor0_curves_64k.ogg",
          audio_test::VorbisStream(curves, 6000, 1, 60, audio_test::Activity::kFloorCurves));
    Write("worst_coupling_64k.ogg",
          audio_test::VorbisStream(CoupledEightChannels(), 20000, 1, 250));
    VorbisSetupShape coupled_stereo;
    coupled_stereo.channels = 2;
    coupled_stereo.rate = 48000;
    coupled_stereo.long_bits = 13;
    coupled_stereo.coupling_steps = 2;
    Write("worst_coupling_stereo_64k.ogg", audio_test::VorbisStream(coupled_stereo, 20000, 1, 250));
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

// Ten minutes of 44.1 kHz stereo: a chord of three tones with a little noise.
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
}

// A few hundred bytes of each shape, and a real encoder's stereo stream.
void WriteSeeds() {
    Write("vorbis_book_2e22.ogg", audio_test::VorbisStream(Books(1, 22), 2));
    Write("vorbis_64_books_2e19.ogg", audio_test::VorbisStream(Books(64, 19), 2));
    Write("vorbis_books_at_bounds.ogg", audio_test::VorbisStream(Books(4, 16), 4));
    Write("vorbis_8ch_192khz_long_blocks.ogg",
          audio_test::VorbisStream(EightChannels(), 120, 1, 250));
    Write("vorbis_8ch_192khz_short_blocks.ogg",
          audio_test::VorbisStream(EightChannels(), 120, 0, 250));
    Write("vorbis_floor0_curves.ogg", audio_test::VorbisStream(FloorZeroCurves(), 20, 1, 60,
                                                               audio_test::Activity::kFloorCurves));
    Write("vorbis_coupled.ogg", audio_test::VorbisStream(CoupledEightChannels(), 40, 1, 250));
    Write("vorbis_q4_44khz_stereo.ogg", audio_test::EncodeVorbisTone(2, 44100, 0.05, 0.4f));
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
        return 0;
    }
    WriteShapes();
    WriteWorstCases();
    if (option == "--honest") {
        WriteHonest();
    }
    return 0;
}
