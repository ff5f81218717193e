/*
 * Decodes a RIFF/WAVE file into a sound in four steps, each able to stop it: ReadWaveFile splits
 * out the format record and the data, CodingOf turns the record into a sample coding, ValidLayout
 * checks channels and rate, and ResampleToOutput converts the data. Each refusal returns its own
 * Decoded value, and every check runs before ResampleToOutput, so no sample is converted for a
 * file that fails one.
 */
#include "audio/wave_decode.h"

#include <algorithm>
#include <array>
#include <optional>

#include "audio/pcm_stream.h"
#include "platform/audio/riff.h"

namespace platform::audio {
namespace {

constexpr std::uint16_t kWaveFormatFloat = 3;
constexpr std::uint16_t kWaveFormatALaw = 6;
constexpr std::uint16_t kWaveFormatMuLaw = 7;
constexpr std::uint16_t kWaveFormatExtensible = 0xFFFE;

// The extensible record's sub-format: a format tag in the first two bytes of a GUID whose
// other fourteen bytes are fixed.
constexpr std::array<std::uint8_t, 14> kSubFormatTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The extensible record's extra bytes hold valid bits at 0..1 and the channel mask at 2..5, so the
// sub-format GUID starts at 6. Its first two bytes are the tag, read little-endian: bytes 0x03,
// 0x00 give 3, the float tag. The other fourteen must equal kSubFormatTail, or there is no tag.
std::optional<std::uint16_t> EffectiveTag(const WaveFormat& f) {
    if (f.format_tag != kWaveFormatExtensible) {
        return f.format_tag;
    }
    // valid bits (2), channel mask (4), sub-format GUID (16)
    if (f.extra.size() < 22 ||
        !std::equal(kSubFormatTail.begin(), kSubFormatTail.end(), f.extra.begin() + 8)) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(f.extra[6] | (f.extra[7] << 8));
}

// Each tag accepts only its own widths. A 64-bit float or 16-bit A-law record gets no coding, so
// DecodeWave returns kUnreadCoding.
std::optional<SampleCoding> CodingOf(const WaveFormat& f) {
    const auto tag = EffectiveTag(f);
    if (!tag) {
        return std::nullopt;
    }
    switch (*tag) {
        case kWaveFormatPcm:
            switch (f.bits_per_sample) {
                case 8:
                    return SampleCoding::kU8;
                case 16:
                    return SampleCoding::kS16;
                case 24:
                    return SampleCoding::kS24;
                case 32:
                    return SampleCoding::kS32;
                default:
                    return std::nullopt;
            }
        case kWaveFormatFloat:
            return f.bits_per_sample == 32 ? std::optional(SampleCoding::kF32) : std::nullopt;
        case kWaveFormatALaw:
            return f.bits_per_sample == 8 ? std::optional(SampleCoding::kALaw) : std::nullopt;
        case kWaveFormatMuLaw:
            return f.bits_per_sample == 8 ? std::optional(SampleCoding::kMuLaw) : std::nullopt;
        default:
            return std::nullopt;
    }
}

}  // namespace

Decoded DecodeWave(std::span<const std::uint8_t> file, SoundPtr* out) {
    const auto wave = ReadWaveFile(file);
    if (!wave) {
        return kNotDecodable;
    }
    const WaveFormat& f = wave->format;
    const auto coding = CodingOf(f);
    if (!coding) {
        return kUnreadCoding;
    }
    // Checked after the coding, so a file of an unread coding reports that first even when its
    // layout is also outside.
    if (!ValidLayout(f.channels, static_cast<long>(f.samples_per_second))) {
        return kOutsideLayouts;
    }
    return ResampleToOutput({*coding, f.channels, static_cast<int>(f.samples_per_second)},
                            wave->data, out);
}

}  // namespace platform::audio
