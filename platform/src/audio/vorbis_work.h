#pragma once
// The decoding work of a Vorbis audio packet, in units that cost about the same time in any
// stream shape (measured by bench/vorbis_unit_cost): what libvorbis 1.3.7 does for a block of
// the packet's mode at most, as the set-up describes it, plus the packet's bits. Counted before
// the library sees the packet, so that a stream is stopped at the budget, not past it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "audio/vorbis_setup.h"

namespace platform::audio {

// The units a bit of a packet counts for: a codeword of one bit is an entry decoded.
inline constexpr double kBitWork = 8.5;

// What the decoder of one block does at most, each kind of step counted once.
struct VorbisWorkTerms {
    double packets = 0;       // setting up a packet and its block
    double transforms = 0;    // channels × half the block × log2 of the block: the inverse MDCT,
                              // and clearing, windowing, overlapping and output of the samples
    double couplings = 0;     // coupling steps × half the block
    double coefficients = 0;  // floor 0: its order, on each channel
    double curve_runs = 0;    // floor 0: runs of the block's frequencies on one value of the
                              // bark map (as many as the frequencies or the map's values)
    double curve_steps = 0;   // floor 0: a step of the order for each run
    double posts = 0;         // floor 1: posts predicted and drawn
    double partitions = 0;    // residue passes × partitions × vectors: each looked at
    double calls = 0;         // residue 0: a call of its stage book on a partition
    double values = 0;        // residues 0 and 1: values added, and residue 0's loops over
                              // book dimensions
    double interleaved = 0;   // residue 2: values added across the channels
    double bits = 0;          // the packet's bits: each codeword costs one at least

    VorbisWorkTerms& operator+=(const VorbisWorkTerms& t);
};

// The units one step of each kind counts for.
double WorkUnits(const VorbisWorkTerms& terms);

// The steps of a block of each mode (the packet's bits not included).
std::vector<VorbisWorkTerms> ModeWorkTerms(const VorbisSetup& setup);

// The units of an audio packet: its start (its block, by the mode its first byte names) and its
// bytes, counted as the pages that hold them come.
class VorbisPacketWork {
  public:
    VorbisPacketWork() = default;
    explicit VorbisPacketWork(const VorbisSetup& setup);
    // first: the packet's first byte (packet type and mode); null for an empty packet.
    std::uint64_t Start(const std::uint8_t* first) const;
    // The mode whose block the packet starting with `first` decodes; none for a packet libvorbis
    // turns away (empty, not an audio packet, or of a mode the set-up lacks).
    std::optional<std::size_t> ModeOf(const std::uint8_t* first) const;
    static std::uint64_t Bytes(std::size_t bytes);

  private:
    std::vector<std::uint64_t> modes_;  // a block of each mode
    std::uint64_t packet_ = 0;          // a packet libvorbis turns away
    int mode_bits_ = 0;
};

}  // namespace platform::audio
