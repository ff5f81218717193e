#pragma once
// Picture decoding and encoding: PNG, JPEG, BMP and DDS to and from 32-bit ARGB pixels.
//
// Every decoder takes untrusted bytes: sizes and offsets are checked against the data, a
// truncated or hostile file makes the call return false and leaves *out empty.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/types.h"

namespace platform::image {

// Largest width or height accepted (the software device's largest texture side), and largest
// pixel count: 2 Mi pixels (2048 × 1024, 1600 × 1200 ...), 8 MB decoded. The largest picture a
// game reads is 640 × 480.
inline constexpr int kMaxDimension = 16384;
inline constexpr std::int64_t kMaxPixels = std::int64_t{2048} * 1024;

// Lowers the pixel-count cap (fuzzing keeps hostile headers from asking for huge buffers).
void SetPixelLimit(std::int64_t max_pixels);
std::int64_t PixelLimit();

enum class FileFormat { Unknown, Png, Jpeg, Bmp, Dds };

// How the file stored its pixels, as reported to the texture loader.
using SourceFormat = gfx::Format;

// A decoded picture: width × height pixels 0xAARRGGBB, rows top to bottom, no padding.
struct Image {
    int width = 0;
    int height = 0;
    bool has_alpha = false;  // false: every alpha byte is 0xFF
    SourceFormat source_format = SourceFormat::Unknown;
    std::uint32_t mip_levels = 1;  // as the file declares; only level 0 is decoded
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

FileFormat DetectFormat(const std::uint8_t* data, std::size_t size);

// Why picture data could not be decoded.
enum class LoadFailure {
    None,
    TooLarge,     // a picture beyond the size limits
    NotAPicture,  // none of the four formats
    Damaged,      // one of the four formats that its decoder does not read
};
// A few words for a message ("damaged or unsupported picture data", ...).
const char* Describe(LoadFailure failure);

bool DecodePng(const std::uint8_t* data, std::size_t size, Image* out);
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, Image* out);
bool DecodeBmp(const std::uint8_t* data, std::size_t size, Image* out);
bool DecodeDds(const std::uint8_t* data, std::size_t size, Image* out);
// Any of the four, chosen by the file's signature. On failure *why (when given) says why.
bool DecodeImage(const std::uint8_t* data, std::size_t size, Image* out,
                 LoadFailure* why = nullptr);

// A picture file (a game path) read (ReadDataFile with kPictureFileMaxBytes) and decoded. On
// failure *why (when given) says why: the reader's words, or the decoder's.
bool LoadImageFile(const std::string& path, Image* out, std::string* why = nullptr);

// Encoders take width × height pixels 0xAARRGGBB with a row pitch in pixels.
struct PixelsView {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

// PNG, 8 bits per channel; RGBA when with_alpha, else RGB.
bool EncodePng(const PixelsView& view, bool with_alpha, std::vector<std::uint8_t>* out);
// BMP, bottom-up, uncompressed. bits 24 or 32 (alpha kept); 8 builds a palette of the picture's
// colours and fails when there are more than 256.
bool EncodeBmp(const PixelsView& view, int bits, std::vector<std::uint8_t>* out);

enum class DdsFormat { A8R8G8B8, X8R8G8B8, R5G6B5, A1R5G5B5, A4R4G4B4, Dxt1, Dxt3, Dxt5 };
// DDS with one mip level.
bool EncodeDds(const PixelsView& view, DdsFormat format, std::vector<std::uint8_t>* out);

// Writes bytes to a file (a game path) through ReplaceFileAtomically (fs.h).
bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
bool WritePngFile(const std::string& path, const PixelsView& view, bool with_alpha);

}  // namespace platform::image
