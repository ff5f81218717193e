#pragma once
// The three Vorbis header packets read by our own code before libvorbis sees them, bit for bit
// as libvorbis 1.3.7 reads them, for what they make it allocate: the codebooks' lookup tables
// (built for every declared entry when decoding starts, partly on the stack), their value
// tables, and the residues' partition maps. A stream that asks for more than the bounds below
// is refused before the library is opened.
#include <array>
#include <cstdint>
#include <vector>

namespace platform::audio {

// Entries of one codebook, and of all the codebooks of a stream. Real encoders write at most
// 6,561 and 19,413.
inline constexpr std::uint32_t kMaxBookEntries = 65536;
inline constexpr std::uint64_t kMaxStreamEntries = 262144;
// Values of the books with a value lookup (dimensions × used entries), all books together.
inline constexpr std::uint64_t kMaxLookupValues = 1u << 20;
// Values of the residues' partition maps (partition patterns × the group book's dimensions), all
// residues together.
inline constexpr std::uint64_t kMaxResidueMapValues = 1u << 16;
// Every block undoes each coupling of its mapping over the whole block: a mapping may couple no
// more pairs than the stream has channels (real encoders couple up to 4 pairs in 6 channels).
// A floor 0 curve costs the decoder work in proportion to its order: each frame of a stream whose
// floors 0 reach an order beyond this counts as that many times over (see WorkPerFrame). Real
// encoders wrote orders up to 32.
inline constexpr int kFloor0OrderPerFrame = 32;

struct VorbisSetup {
    int channels = 0;
    std::int64_t rate = 0;
    std::array<int, 2> blocksizes = {0, 0};
    int books = 0;
    std::uint32_t largest_book = 0;  // entries
    std::uint64_t entries = 0;
    std::uint64_t lookup_values = 0;
    std::uint64_t residue_map_values = 0;
    int coupling_steps = 0;  // the most in one mapping
    int floor0_order = 0;    // the highest, 0 without floors 0
};

// The work one decoded frame counts for: its channels, times the floor 0 order over
// kFloor0OrderPerFrame (rounded up) when that is more than one.
std::uint64_t WorkPerFrame(const VorbisSetup& setup);

enum class SetupCheck {
    kOk,
    kUndecodable,  // libvorbis would refuse the headers, or would loop forever on them
    kTooLarge,     // beyond a bound above
};

// headers: the identification, comment and set-up packets. The setup is filled as far as it
// was read.
SetupCheck CheckVorbisHeaders(const std::array<std::vector<std::uint8_t>, 3>& headers,
                              VorbisSetup* setup);

}  // namespace platform::audio
