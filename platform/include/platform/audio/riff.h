#pragma once
// RIFF files of form "WAVE": the chunk walk and the wave format record. Every size in the file
// is checked against the bytes there are; a file that lies about a size is refused, never read
// past its end.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace platform::audio {

struct RiffChunk {
    char id[4] = {};
    std::span<const std::uint8_t> body;  // exactly the size the chunk header gives
    bool Is(std::string_view four_cc) const;
};

// The chunks of a RIFF file of the given form ("WAVE"), one at a time in file order, keeping
// none: a file of millions of chunks costs no more than its bytes. The walk fails when the header
// is not RIFF/form, or a chunk size runs past the end of the file or of the RIFF size. Chunks are
// padded to even sizes; a missing final pad byte is tolerated.
class RiffChunkReader {
  public:
    RiffChunkReader(std::span<const std::uint8_t> file, std::string_view form);
    // The next chunk; false at the end of the chunks or where the walk fails (Failed()).
    bool Next(RiffChunk* chunk);
    bool Failed() const { return failed_; }

  private:
    std::span<const std::uint8_t> file_;
    std::size_t at_ = 0;
    std::size_t end_ = 0;
    bool failed_ = false;
};

inline constexpr std::uint16_t kWaveFormatPcm = 1;

// The "fmt " record as the multimedia reader hands it over: a PCM tag gives an 18-byte record
// with no extra bytes; any other tag carries a 16-bit extra size and that many bytes, which must
// lie inside the chunk.
struct WaveFormat {
    std::uint16_t format_tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samples_per_second = 0;
    std::uint32_t average_bytes_per_second = 0;
    std::uint16_t block_align = 0;
    std::uint16_t bits_per_sample = 0;
    std::vector<std::uint8_t> extra;
};

struct WaveFile {
    WaveFormat format;
    std::span<const std::uint8_t> data;  // the "data" chunk's bytes
};

// "fmt " (at least 16 bytes) and then "data", only they kept of the chunks walked. Nothing when
// either is missing or malformed, or the walk fails anywhere in the file.
std::optional<WaveFile> ReadWaveFile(std::span<const std::uint8_t> file);

// A PCM WAV file ("fmt " of 16 bytes, then "data") around interleaved little-endian samples.
std::vector<std::uint8_t> EncodeWaveFile(int channels, int sample_rate, int bits_per_sample,
                                         std::span<const std::uint8_t> pcm);

}  // namespace platform::audio
