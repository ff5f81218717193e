#pragma once
// What the compressed readers share: the pieces they hand over and their size, and the watch a
// test may put on a decode.
#include <cstddef>
#include <cstdint>

namespace platform::audio {

// One step of a reader: a piece of 16-bit little-endian interleaved frames, the end, damage, or
// a bound that stopped the stream (the reader's Refusal() says which).
enum class Piece { kData, kEnd, kFailed, kRefused };

// Frames a reader asks of its decoder at a time.
inline constexpr std::size_t kPieceFrames = 4096;

// What a decode shows of its course: the library decoder opened on the stream (after our own
// checks of the file), and each piece of frames at the stream's own rate as it is decoded, with
// the work counted for them against the budget.
class DecodeWatch {
  public:
    virtual ~DecodeWatch() = default;
    virtual void LibraryOpened() = 0;
    virtual void Decoded(std::size_t frames, std::uint64_t work) = 0;
};

}  // namespace platform::audio
