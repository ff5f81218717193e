/*
 * Reads little-endian integers from a byte buffer with bounds checks, and scales mask-selected
 * channels and 5 or 6-bit fields to 8 bits. ByteReader's typed reads return 0 past the end instead
 * of failing, so a decoder checks Has for any span it relies on and may then take a raw pointer
 * from At. MaskChannel and the Expand helpers turn packed pixel fields into 0..255 values for the
 * codecs.
 */
#pragma once
// Bounds-checked little-endian reads from an untrusted buffer.
#include <cstddef>
#include <cstdint>

namespace platform::image {

class ByteReader {
  public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t Size() const { return size_; }
    // The test subtracts only after checking offset <= size_, so a huge offset or count cannot
    // wrap around.
    bool Has(std::size_t offset, std::size_t count) const {
        return offset <= size_ && count <= size_ - offset;
    }
    // Reads return 0 beyond the end; callers check Has first for what they rely on.
    std::uint8_t U8(std::size_t offset) const { return Has(offset, 1) ? data_[offset] : 0; }
    std::uint16_t U16(std::size_t offset) const {
        return Has(offset, 2) ? static_cast<std::uint16_t>(data_[offset] | (data_[offset + 1] << 8))
                              : 0;
    }
    std::uint32_t U32(std::size_t offset) const {
        if (!Has(offset, 4)) {
            return 0;
        }
        return static_cast<std::uint32_t>(data_[offset]) |
               (static_cast<std::uint32_t>(data_[offset + 1]) << 8) |
               (static_cast<std::uint32_t>(data_[offset + 2]) << 16) |
               (static_cast<std::uint32_t>(data_[offset + 3]) << 24);
    }
    std::int32_t I32(std::size_t offset) const { return static_cast<std::int32_t>(U32(offset)); }
    const std::uint8_t* At(std::size_t offset) const { return data_ + offset; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
};

// One channel described by a bit mask, scaled to 0..255.
struct MaskChannel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;  // largest value after shifting

    // shift is the position of the lowest set bit and max is the field's top value: mask 0x7C00
    // gives shift 10 and max 31.
    explicit MaskChannel(std::uint32_t m = 0) : mask(m) {
        if (mask != 0) {
            while (((mask >> shift) & 1u) == 0) {
                ++shift;
            }
            max = mask >> shift;
        }
    }
    bool Present() const { return mask != 0; }
    std::uint32_t Extract(std::uint32_t value) const {
        if (max == 0) {
            return 0;
        }
        const std::uint64_t v = (value & mask) >> shift;
        // Rounds to nearest: a 5-bit field of 16 gives (4080 + 15) / 31 = 132, and 31 gives 255.
        return static_cast<std::uint32_t>((v * 255 + max / 2) / max);
    }
};

// Copies the top bits into the low ones, so 31 maps to 255 and 0 to 0; Expand6 does the same for 6
// bits.
inline std::uint32_t Expand5(std::uint32_t v) {
    return (v << 3) | (v >> 2);
}
inline std::uint32_t Expand6(std::uint32_t v) {
    return (v << 2) | (v >> 4);
}

}  // namespace platform::image
