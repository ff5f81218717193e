#include "audio/vorbis_work.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace platform::audio {
namespace {

// Units a step of each kind counts for, calibrated against honest libvorbisenc streams so that a
// unit is about a nanosecond of decoding on the machine measured.
constexpr VorbisWorkTerms kWeights = {
    .packets = 22,
    .transforms = 0.6,
    .couplings = 0.75,
    .coefficients = 50,
    .curve_runs = 24,
    .curve_steps = 0.6,
    .posts = 10,
    .partitions = 3.9,
    .calls = 6,
    .values = 0.5,
    .interleaved = 1.0,
    .bits = kBitWork,
};

constexpr std::array kTerms = {
    &VorbisWorkTerms::packets,      &VorbisWorkTerms::transforms,  &VorbisWorkTerms::couplings,
    &VorbisWorkTerms::coefficients, &VorbisWorkTerms::curve_runs,  &VorbisWorkTerms::curve_steps,
    &VorbisWorkTerms::posts,        &VorbisWorkTerms::partitions,  &VorbisWorkTerms::calls,
    &VorbisWorkTerms::values,       &VorbisWorkTerms::interleaved, &VorbisWorkTerms::bits,
};

// The runs of the block's frequencies that floor 0 maps to one value of its bark scale
// (floor0_map_lazy_init): its curve is worked out once a run, and there are as many as the
// frequencies or as the scale's values, whichever is fewer.
double BarkRuns(const VorbisFloorShape& floor, int blocksize) {
    return static_cast<double>(std::min<std::int64_t>(blocksize / 2, floor.bark_map));
}

// A residue over a submap's channels in a block (res0_inverse, res1_inverse, res2_inverse).
void AddResidue(const VorbisResidueShape& r, int channels, int blocksize, VorbisWorkTerms* t) {
    const std::int64_t half = blocksize / 2;
    const std::int64_t max = r.type == 2 ? half * channels : half;
    const std::int64_t n = std::min(r.end, max) - r.begin;
    if (n <= 0 || channels == 0) {
        return;
    }
    const auto partitions = static_cast<double>(n / r.partition_size);
    const double vectors = r.type == 2 ? 1 : channels;
    const auto size = static_cast<double>(r.partition_size);
    t->partitions += r.stages * partitions * vectors;
    for (const std::int64_t dims : r.stage_dims) {
        if (dims > 0) {
            // residue 0 loops over the book's dimensions whatever the partition's size
            const double per_partition = size + (r.type == 0 ? static_cast<double>(dims) : 0);
            (r.type == 2 ? t->interleaved : t->values) += partitions * vectors * per_partition;
            t->calls += r.type == 0 ? partitions * vectors : 0;
        }
    }
}

VorbisWorkTerms BlockTerms(const VorbisSetup& setup, const VorbisModeShape& mode) {
    const int blocksize = setup.blocksizes[mode.long_block ? 1 : 0];
    const double half = blocksize / 2.0;
    VorbisWorkTerms t;
    t.packets = 1;
    t.transforms = setup.channels * half * std::bit_width(static_cast<unsigned>(blocksize) - 1);
    const VorbisMappingShape& mapping = setup.mappings[static_cast<std::size_t>(mode.mapping)];
    t.couplings = mapping.coupling_steps * half;
    for (const VorbisMappingShape::Submap& submap : mapping.submaps) {
        const VorbisFloorShape& floor = setup.floors[static_cast<std::size_t>(submap.floor)];
        if (floor.type == 0) {
            const double runs = BarkRuns(floor, blocksize);
            t.coefficients += submap.channels * floor.order;
            t.curve_runs += submap.channels * runs;
            t.curve_steps += submap.channels * runs * floor.order;
        } else {
            t.posts += submap.channels * floor.posts;
        }
        AddResidue(setup.residues[static_cast<std::size_t>(submap.residue)], submap.channels,
                   blocksize, &t);
    }
    return t;
}

}  // namespace

VorbisWorkTerms& VorbisWorkTerms::operator+=(const VorbisWorkTerms& t) {
    for (const auto term : kTerms) {
        this->*term += t.*term;
    }
    return *this;
}

double WorkUnits(const VorbisWorkTerms& t) {
    double units = 0;
    for (const auto term : kTerms) {
        units += t.*term * kWeights.*term;
    }
    return units;
}

std::vector<VorbisWorkTerms> ModeWorkTerms(const VorbisSetup& setup) {
    std::vector<VorbisWorkTerms> terms;
    for (const VorbisModeShape& mode : setup.modes) {
        terms.push_back(BlockTerms(setup, mode));
    }
    return terms;
}

VorbisPacketWork::VorbisPacketWork(const VorbisSetup& setup)
    : mode_bits_(std::bit_width(setup.modes.size() - 1)) {
    for (const VorbisWorkTerms& t : ModeWorkTerms(setup)) {
        modes_.push_back(static_cast<std::uint64_t>(std::ceil(WorkUnits(t))));
    }
    VorbisWorkTerms packet;
    packet.packets = 1;
    packet_ = static_cast<std::uint64_t>(std::ceil(WorkUnits(packet)));
}

std::optional<std::size_t> VorbisPacketWork::ModeOf(const std::uint8_t* first) const {
    // libvorbis decodes an audio packet (type bit 0) whose mode the set-up has; any other packet
    // is turned away once its first bits are read.
    if (first == nullptr || (*first & 1) != 0) {
        return std::nullopt;
    }
    const std::size_t mode = (*first >> 1) & ((1u << mode_bits_) - 1);
    return mode < modes_.size() ? std::optional(mode) : std::nullopt;
}

std::uint64_t VorbisPacketWork::Start(const std::uint8_t* first) const {
    const std::optional<std::size_t> mode = ModeOf(first);
    return mode ? modes_[*mode] : packet_;
}

std::uint64_t VorbisPacketWork::Bytes(std::size_t bytes) {
    VorbisWorkTerms t;
    t.bits = static_cast<double>(bytes) * 8;
    return static_cast<std::uint64_t>(std::ceil(WorkUnits(t)));
}

}  // namespace platform::audio
