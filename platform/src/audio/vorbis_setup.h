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

struct VorbisSetup {
    int channels = 0;
    std::int64_t rate = 0;
    std::array<int, 2> blocksizes = {0, 0};
    int books = 0;
    std::uint64_t entries = 0;
    std::uint64_t lookup_values = 0;
    std::uint64_t residue_map_values = 0;
};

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
