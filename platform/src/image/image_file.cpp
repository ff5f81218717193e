
/*
 * Holds the shared pixel limit and a per-thread flag that records when a size was refused. It also
 * picks a decoder from a buffer's leading bytes and turns a failed decode into a reason.
 * DecodeImage clears the flag, dispatches on the signature, then reads the flag again. If a
 * decoder's DimensionsAllowed check refused the size, the failure is reported as TooLarge rather
 * than Damaged. LoadImageFile caps the file read before decoding, and WritePngFile encodes before
 * replacing the target file.
 */
#include <atomic>
#include <cstring>
#include <string>

#include "image/image_limits.h"
#include "platform/fs.h"

namespace platform::image {
namespace {

// SetPixelLimit can lower this below kMaxPixels but never store anything larger.
std::atomic<std::int64_t> g_pixel_limit{kMaxPixels};
// Kept per thread so that decodes running on other threads cannot mark or clear this thread's
// refusal.
thread_local bool t_size_refused = false;

}  // namespace

void SetPixelLimit(std::int64_t max_pixels) {
    g_pixel_limit.store(max_pixels < kMaxPixels ? max_pixels : kMaxPixels);
}

std::int64_t PixelLimit() {
    return g_pixel_limit.load();
}

bool DimensionsAllowed(std::int64_t w, std::int64_t h) {
    // Zero or negative sizes return before the flag is touched, so a decode failing only on them
    // reports Damaged, not TooLarge.
    if (w <= 0 || h <= 0) {
        return false;
    }
    const bool allowed = w <= kMaxDimension && h <= kMaxDimension && w * h <= PixelLimit();
    // The flag is sticky: a later allowed check in the same decode does not clear an earlier
    // refusal.
    t_size_refused = t_size_refused || !allowed;
    return allowed;
}

bool TakeSizeRefusal() {
    // Reading and clearing together means each refusal is reported once.
    const bool refused = t_size_refused;
    t_size_refused = false;
    return refused;
}

const char* Describe(LoadFailure failure) {
    switch (failure) {
        case LoadFailure::None:
            return "loaded";
        case LoadFailure::TooLarge:
            return "too large";
        case LoadFailure::NotAPicture:
            return "not a PNG, JPEG, BMP or DDS picture";
        case LoadFailure::Damaged:
            return "damaged or unsupported picture data";
    }
    return "unknown failure";
}

void PrepareImage(int w, int h, Image* out) {
    out->width = w;
    out->height = h;
    // The buffer is zero-filled, so pixels a decoder never writes stay 0.
    out->pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0u);
}

void ReserveImage(int w, int h, Image* out) {
    out->width = w;
    out->height = h;
    out->pixels.clear();
    out->pixels.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
}

std::uint32_t* AddRow(Image* out) {
    const std::size_t at = out->pixels.size();
    // Appends one zeroed row of width pixels after those already added and returns its start.
    out->pixels.resize(at + static_cast<std::size_t>(out->width), 0u);
    return out->pixels.data() + at;
}

FileFormat DetectFormat(const std::uint8_t* data, std::size_t size) {
    static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Each check tests size first, so inputs shorter than a signature are never read past their
    // end.
    if (size >= 8 && std::memcmp(data, kPng, 8) == 0) {
        return FileFormat::Png;
    }
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        return FileFormat::Jpeg;
    }
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
        return FileFormat::Bmp;
    }
    if (size >= 4 && std::memcmp(data, "DDS ", 4) == 0) {
        return FileFormat::Dds;
    }
    return FileFormat::Unknown;
}

bool DecodeImage(const std::uint8_t* data, std::size_t size, Image* out, LoadFailure* why) {
    // Clears any refusal left from earlier calls on this thread, so only this decode's size checks
    // count.
    TakeSizeRefusal();
    bool ok = false;
    const FileFormat format = DetectFormat(data, size);
    switch (format) {
        case FileFormat::Png:
            ok = DecodePng(data, size, out);
            break;
        case FileFormat::Jpeg:
            ok = DecodeJpeg(data, size, out);
            break;
        case FileFormat::Bmp:
            ok = DecodeBmp(data, size, out);
            break;
        case FileFormat::Dds:
            ok = DecodeDds(data, size, out);
            break;
        case FileFormat::Unknown:
            *out = Image{};
            break;
    }
    // Unknown format takes precedence, then a size refusal; any other decoder failure counts as
    // Damaged.
    const bool size_refused = TakeSizeRefusal();
    if (why != nullptr) {
        *why = ok                              ? LoadFailure::None
               : format == FileFormat::Unknown ? LoadFailure::NotAPicture
               : size_refused                  ? LoadFailure::TooLarge
                                               : LoadFailure::Damaged;
    }
    return ok;
}

bool LoadImageFile(const std::string& path, Image* out, std::string* why) {
    std::vector<std::uint8_t> bytes;
    // The read is limited to kPictureFileMaxBytes before any decoder sees the data.
    const FileRead read = ReadDataFile(path, kPictureFileMaxBytes, &bytes);
    if (!read.ok()) {
        *out = Image{};
        if (why != nullptr) {
            *why = read.why;
        }
        return false;
    }
    LoadFailure failure = LoadFailure::None;
    const bool ok = DecodeImage(bytes.data(), bytes.size(), out, &failure);
    if (!ok && why != nullptr) {
        *why = Describe(failure);
    }
    return ok;
}

bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    return ReplaceFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool WritePngFile(const std::string& path, const PixelsView& view, bool with_alpha) {
    std::vector<std::uint8_t> bytes;
    // The && short-circuits, so the file is left untouched when encoding fails.
    return EncodePng(view, with_alpha, &bytes) && WriteFileBytes(path, bytes);
}

}  // namespace platform::image
