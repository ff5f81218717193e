// The seconds one unit of decoding work costs in each stream shape, next to honest libvorbisenc
// streams': vorbis_unit_cost [--terms] [FILE...]. Each shape is built in memory and decoded
// through our readers (libvorbisfile or libmpg123 under our page and set-up checks, without the
// conversion to the output), best of three; FILEs (OGG or MP3, e.g. from real encoders) are
// measured the same way. With --terms, the steps each stream counts (vorbis_work.h) are printed
// too, for fitting the weights.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "audio/compressed_decode.h"
#include "audio/mp3_frames.h"
#include "audio/mp3_reader.h"
#include "audio/ogg_packets.h"
#include "audio/vorbis_encode.h"
#include "audio/vorbis_reader.h"
#include "audio/vorbis_setup.h"
#include "audio/vorbis_shapes.h"
#include "audio/vorbis_work.h"
#include "audio/vorbis_writer.h"

namespace {

using namespace platform::audio;
using audio_test::Activity;
using audio_test::Book;
using audio_test::VorbisSetupShape;

// One measured stream: the name printed in the first column (a file's path as given) and its whole
// encoded bytes, held in memory so reading from disk is never timed.
struct Shape {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// The result of one decode: wall seconds from building the reader to its last piece, the reader's
// counted units, frames produced, and whether the stream was turned away.
struct Measured {
    double seconds = 0;
    std::uint64_t work = 0;
    std::uint64_t frames = 0;
    bool refused = false;
};

// Reader must take (bytes, nullptr) and offer Open, Next and Work. The clock starts before
// construction, so the header and set-up checks are timed along with the packets. A stream refused
// at Open returns with zero seconds and zero work.
template <typename Reader>
Measured DecodeOnce(const std::vector<std::uint8_t>& file) {
    Measured m;
    const auto start = std::chrono::steady_clock::now();
    Reader reader(file, nullptr);
    PcmLayout layout;
    if (!reader.Open(&layout).ok()) {
        m.refused = true;
        return m;
    }
    std::span<const std::uint8_t> piece;
    Piece result;
    while ((result = reader.Next(&piece)) == Piece::kData) {
        // Each piece holds whole frames of two bytes a channel: a 4096-byte piece in stereo adds
        // 4096 / (2 × 2) = 1024 frames.
        m.frames += piece.size() / (static_cast<std::size_t>(layout.channels) * 2);
    }
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.work = reader.Work();
    // A stream is refused when the reader ended on kRefused, or when its count went past
    // kMaxDecodeWork even if every piece was decoded; any other final result counts as accepted.
    m.refused = result == Piece::kRefused || m.work > kMaxDecodeWork;
    return m;
}

Measured Decode(const std::vector<std::uint8_t>& file) {
    // Anything IsOgg does not accept goes to the MP3 reader, whatever it holds.
    return IsOgg(file) ? DecodeOnce<OggVorbisReader>(file) : DecodeOnce<Mp3Reader>(file);
}

// The steps a Vorbis stream counts, packet by packet (its first link).
VorbisWorkTerms StreamTerms(const std::vector<std::uint8_t>& file) {
    const std::vector<std::vector<std::uint8_t>> packets = audio_test::LiboggPackets(file);
    VorbisWorkTerms terms;
    VorbisSetup setup;
    // The first three packets must pass the header and set-up checks; with fewer packets or a
    // failed check, the default-built terms are returned unchanged.
    if (packets.size() < 3 ||
        !CheckVorbisHeaders({packets[0], packets[1], packets[2]}, VorbisTables{}, &setup).ok()) {
        return terms;
    }
    // Terms are worked out once per mode from the set-up, then looked up for each audio packet
    // instead of being counted again.
    const std::vector<VorbisWorkTerms> modes = ModeWorkTerms(setup);
    const VorbisPacketWork work(setup);
    for (std::size_t i = 3; i < packets.size(); ++i) {
        const std::vector<std::uint8_t>& packet = packets[i];
        VorbisWorkTerms t;
        t.packets = 1;
        // An empty packet is passed as null; a packet whose mode cannot be read counts as one
        // packet with only its bits.
        if (const auto mode = work.ModeOf(packet.empty() ? nullptr : packet.data())) {
            t = modes[*mode];
        }
        // Bits are set after the mode's terms are copied, so each packet adds its own size: a
        // 125-byte packet adds 1000.
        t.bits = static_cast<double>(packet.size()) * 8;
        terms += t;
    }
    return terms;
}

// Honest content: a chord with a little noise, and with `clicks` a burst every 1000 frames that
// makes the encoder choose short blocks.
std::vector<std::uint8_t> Honest(int channels, int rate, double seconds, float quality,
                                 bool clicks = false) {
    // A fixed seed makes the noise the same on every run.
    std::mt19937 random(1);
    std::uniform_real_distribution<float> noise(-1, 1);
    return audio_test::EncodeVorbis(
        channels, rate, static_cast<long>(seconds * rate), quality, [&](long i, int c) {
            const double t = static_cast<double>(i) / rate;
            // Channel c plays 220 + 55c Hz at amplitude 0.2 (220 Hz, 275 Hz, ...), with uniform
            // noise up to 0.05 on top.
            float v = 0.2f * static_cast<float>(std::sin(2 * M_PI * (220 + 55 * c) * t)) +
                      0.05f * noise(random);
            // The first 20 frames of every 1000 get a loud noise burst. The same generator feeds
            // both noises, so clicks also change the background noise that follows them.
            if (clicks && i % 1000 < 20) {
                v += 0.9f * noise(random);
            }
            return v;
        });
}

// Only channels, rate and the two block sizes are set; every other field keeps VorbisSetupShape's
// defaults.
VorbisSetupShape Channels(int channels, int rate, int short_bits, int long_bits) {
    VorbisSetupShape s;
    s.channels = channels;
    s.rate = static_cast<std::uint32_t>(rate);
    s.short_bits = short_bits;
    s.long_bits = long_bits;
    return s;
}

// group_dim defaults to 1, and the last argument passed to WithResidue is fixed at 0.001 for every
// residue shape.
VorbisSetupShape Residue(const VorbisSetupShape& s, int type, std::uint32_t size, std::uint32_t dim,
                         int stages, std::uint32_t group_dim = 1) {
    return audio_test::WithResidue(s, type, size, dim, stages, group_dim, 0.001f);
}

std::vector<Shape> Shapes() {
    std::vector<Shape> shapes;
    // The table keeps the order of the add calls; entry 0, the first honest stream, is the
    // baseline that main divides every ratio by.
    const auto add = [&](std::string name, std::vector<std::uint8_t> bytes) {
        shapes.push_back({std::move(name), std::move(bytes)});
    };
    // Honest libvorbisenc streams.
    add("honest 2 ch 44.1 kHz q0.4", Honest(2, 44100, 20, 0.4f));
    add("honest 1 ch 8 kHz q-0.1", Honest(1, 8000, 60, -0.1f));
    add("honest 2 ch 22.05 kHz q0.2", Honest(2, 22050, 30, 0.2f));
    add("honest 2 ch 44.1 kHz q1.0", Honest(2, 44100, 10, 1.0f));
    add("honest 2 ch 44.1 kHz q0.4 clicks", Honest(2, 44100, 20, 0.4f, true));
    add("honest 6 ch 48 kHz q0.3", Honest(6, 48000, 8, 0.3f));
    add("honest 8 ch 48 kHz q-0.1", Honest(8, 48000, 8, -0.1f));
    add("honest 8 ch 48 kHz q0.5 clicks", Honest(8, 48000, 8, 0.5f, true));
    add("honest 2 ch 96 kHz q0.3", Honest(2, 96000, 10, 0.3f));
    add("honest 2 ch 192 kHz q0.1", Honest(2, 192000, 8, 0.1f));
    add("honest 8 ch 192 kHz q-0.1", Honest(8, 192000, 4, -0.1f));
    add("honest 1 ch 44.1 kHz q-0.1", Honest(1, 44100, 30, -0.1f));
    add("honest 2 ch 11.025 kHz q0.5", Honest(2, 11025, 60, 0.5f));
    add("honest 6 ch 48 kHz q1.0", Honest(6, 48000, 5, 1.0f));
    add("honest 2 ch 48 kHz q0.0 clicks", Honest(2, 48000, 20, 0.0f, true));
    // Built shapes: each stresses one kind of step.
    const VorbisSetupShape eight = Channels(8, 192000, 6, 13);
    // Every built shape below starts from eight: 8 channels at 192 kHz with block bit sizes 6 and
    // 13.
    add("silent long blocks, 8 ch 192 kHz", audio_test::VorbisStream(eight, 3000, 1));
    add("floors 1 of long blocks, 8 ch",
        audio_test::VorbisStream(eight, 3000, 1, 60, Activity::kSound));
    add("short blocks of 64, 8 ch",
        audio_test::VorbisStream(eight, 200000, 0, 250, Activity::kSound));
    VorbisSetupShape stereo_short = Channels(2, 48000, 6, 11);
    add("short blocks of 64, 2 ch",
        audio_test::VorbisStream(stereo_short, 200000, 0, 250, Activity::kSound));
    const VorbisSetupShape coupled = audio_test::WithCouplings(eight, 8);
    add("8 couplings, 8 ch", audio_test::VorbisStream(coupled, 3000, 1, 60, Activity::kSound));
    add("floor 0 order 255, bark map 65535",
        audio_test::VorbisStream(audio_test::WithFloor0(eight, 255, 65535), 300, 1, 60,
                                 Activity::kFloorCurves));
    add("floor 0 order 32, bark map 65535",
        audio_test::VorbisStream(audio_test::WithFloor0(eight, 32, 65535), 1000, 1, 60,
                                 Activity::kFloorCurves));
    const VorbisSetupShape posts = audio_test::WithFloor1Posts(eight);
    add("floor 1 of 65 posts, short blocks of 64, 8 ch",
        audio_test::VorbisStream(posts, 200000, 0, 250, Activity::kSound));
    add("floor 0 order 64, bark map 1024",
        audio_test::VorbisStream(audio_test::WithFloor0(eight, 64, 1024), 2000, 1, 60,
                                 Activity::kFloorCurves));
    add("floor 0 order 255, bark map 64",
        audio_test::VorbisStream(audio_test::WithFloor0(eight, 255, 64), 2000, 1, 60,
                                 Activity::kFloorCurves));
    // Residue types 0, 1 and 2 each get the same three shapes, nine entries in all, so the types
    // are compared on equal streams.
    for (int type = 0; type <= 2; ++type) {
        const std::string t = std::to_string(type);
        add("residue " + t + ", 8 passes of partitions of 4096",
            audio_test::VorbisStream(Residue(eight, type, 4096, 4096, 8), 400, 1, 60,
                                     Activity::kSound));
        add("residue " + t + ", 8 passes of partitions of 1",
            audio_test::VorbisStream(Residue(eight, type, 1, 1, 8, 4096), 200, 1, 10,
                                     Activity::kSound));
        add("residue " + t + ", 1 pass of partitions of 32, 1 bit a value",
            audio_test::VorbisStream(Residue(eight, type, 32, 1, 1), 300, 1, 10, Activity::kSound));
    }
    add("residue 0, books of 1024 dimensions over partitions of 1",
        audio_test::VorbisStream(Residue(eight, 0, 1, 1024, 8, 4096), 3, 1, 10, Activity::kSound));
    // MP3 frames of silence: MPEG-1 at 48 kHz, MPEG-2 at 24 kHz, MPEG-2.5 at 8 kHz, stereo and
    // mono.
    add("MP3 MPEG-1 48 kHz stereo",
        audio_test::SilentMp3Frames({0xFF, 0xFB, 0x14, 0x00}, 96, 20000));
    // This differs from the stereo entry above only in its header bytes, so any change in cost
    // comes from the header.
    add("MP3 MPEG-1 48 kHz mono", audio_test::SilentMp3Frames({0xFF, 0xFB, 0x14, 0xC0}, 96, 20000));
    add("MP3 MPEG-2 24 kHz stereo",
        audio_test::SilentMp3Frames({0xFF, 0xF3, 0x14, 0x00}, 24, 40000));
    add("MP3 MPEG-2.5 8 kHz mono",
        audio_test::SilentMp3Frames({0xFF, 0xE3, 0x18, 0xC4}, 72, 40000));
    return shapes;
}

// A path that cannot be opened reads as an empty vector, not an error, and is measured and printed
// like any other file.
std::vector<std::uint8_t> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// --terms may appear anywhere; every other argument is read at once as a file to measure, named by
// its path.
int main(int argc, char** argv) {
    bool terms = false;
    std::vector<Shape> shapes;
    std::vector<Shape> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--terms") == 0) {
            terms = true;
        } else {
            files.push_back({argv[i], ReadFile(argv[i])});
        }
    }
    shapes = Shapes();
    // Built shapes come first and files after them, so index 0 stays the first built shape and
    // files are given ratios against it.
    shapes.insert(shapes.end(), files.begin(), files.end());
    // Rounds over every shape, each shape's best taken: a busy machine slows them alike.
    constexpr int kRounds = 5;
    std::vector<Measured> best(shapes.size());
    for (int round = 0; round < kRounds; ++round) {
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            const Measured m = Decode(shapes[i].bytes);
            // Round 0 fills every entry; later rounds replace it only when strictly faster. The
            // whole Measured is taken, so work and refused come from the fastest run.
            if (round == 0 || m.seconds < best[i].seconds) {
                best[i] = m;
            }
        }
    }
    const auto per_unit = [&](std::size_t i) {
        // Zero work, as from a stream refused at Open, gives 0 rather than dividing by zero;
        // otherwise 0.02 s over 2,000,000 units is 1e-8 s, printed as 10 ns/unit.
        return best[i].work > 0 ? best[i].seconds / static_cast<double>(best[i].work) : 0;
    };
    std::printf("%-58s %9s %8s %13s %9s %6s\n", "shape", "bytes", "seconds", "units", "ns/unit",
                "ratio");
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const Shape& shape = shapes[i];
        const Measured& m = best[i];
        std::printf("%-58s %9zu %8.4f %13llu %9.3f %6.2f%s\n", shape.name.c_str(),
                    shape.bytes.size(), m.seconds, static_cast<unsigned long long>(m.work),
                    per_unit(i) * 1e9, per_unit(i) / per_unit(0), m.refused ? "  (refused)" : "");
        // Ogg streams print their terms rounded to whole numbers; other streams print only the
        // frame count from their fastest round.
        if (terms && IsOgg(shape.bytes)) {
            const VorbisWorkTerms t = StreamTerms(shape.bytes);
            std::printf("  terms");
            for (const double term :
                 {t.packets, t.transforms, t.couplings, t.coefficients, t.curve_runs, t.curve_steps,
                  t.posts, t.partitions, t.calls, t.values, t.interleaved, t.bits}) {
                std::printf(" %.0f", term);
            }
            std::printf("\n");
        } else if (terms) {
            std::printf("  mp3 %llu\n", static_cast<unsigned long long>(m.frames));
        }
    }
    return 0;
}
